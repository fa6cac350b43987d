#pragma once
// The text editor dialog "Edytor tekstu": rich text, font, size, colour, shadow, paragraph alignment,
// placement on the page and the decorative frame of a text item, with a live preview.
//
// The item keeps three forms of its text: TextR, the rich text as RTF (what the dialog edits, see
// ui/Rtf.h); TextD, the drawn markup made straight from the editor's document; and Text, the legacy
// plain text, emptied on every apply (it is read only when TextR is empty).

#include "ui/EdytorWspolny.h"

#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTextEdit;
class QToolButton;
class EdycjaLiczby;
struct RtfDokument;

class TFormEdycjaText : public TEdytorElementu {
    Q_OBJECT
public:
    explicit TFormEdycjaText(TFormManager& manager);

    // ----- controls (objectName = the field's name) -----
    QTextEdit* RichViewEdit1 = nullptr; ///< "Tekst": the rich text
    QComboBox* AdvComboBoxFont = nullptr; ///< "Czcionka"
    EdycjaLiczby* AdvComboBoxFontSize = nullptr; ///< "Rozmiar", integer 6..9999
    PanelKoloru* PanelTekstKolor = nullptr; ///< "Kolor"
    QCheckBox* CheckBoxCien = nullptr; ///< "Cień"
    PanelKoloru* PanelCienKolor = nullptr; ///< "Kolor cienia"
    QToolButton* SpeedButton2 = nullptr; ///< "A": normal (conversion 0)
    QToolButton* btnBold = nullptr; ///< bold (conversion 1)
    QToolButton* btnItalic = nullptr; ///< italic (conversion 2)
    QToolButton* SpeedButtonAlignLeft = nullptr; ///< paragraph alignment, tags 0, 1, 2
    QToolButton* SpeedButtonAlignCenter = nullptr;
    QToolButton* SpeedButtonAlignRight = nullptr;
    QComboBox* AdvComboBoxTextAlign = nullptr; ///< "Punkt wstawienia"
    QComboBox* AdvComboBoxTextHAlign = nullptr; ///< "W poziomie"
    EdycjaLiczby* AdvComboBoxTextHAlignMargin = nullptr; ///< "Margines" (cm)
    QComboBox* AdvComboBoxTextVAlign = nullptr; ///< "W pionie"
    EdycjaLiczby* AdvComboBoxTextVAlignMargin = nullptr; ///< "Margines" (cm)
    QLabel* LabelMargines = nullptr; ///< "Margines", above both margin edits
    QLabel* LabelTH = nullptr; ///< ↔
    QLabel* LabelTV = nullptr; ///< ↕
    QComboBox* AdvComboBoxZdjecieRamka = nullptr; ///< frame "Styl"
    PanelKoloru* PanelBorderOut = nullptr; ///< "Krawędź zewnętrzna"
    PanelKoloru* PanelRamkaFill = nullptr; ///< "Wypełnienie"
    PanelKoloru* PanelBorderIn = nullptr; ///< "Krawędź wewnętrzna"
    QCheckBox* CheckBoxLiniaZakrzywiona = nullptr; ///< "Linia górna/dolna zakrzywiona"
    QCheckBox* CheckBoxLiniaGronaWciecia = nullptr; ///< "Linia górna z wcięciami"
    QComboBox* AdvComboTloType = nullptr; ///< "Wypełnienie" of the frame background
    QLabel* LabelKolor1 = nullptr; ///< "Kolor #1"
    PanelKoloru* PanelRamkaBackKolor1 = nullptr;
    QLabel* LabelKolor2 = nullptr; ///< "Kolor #2"
    PanelKoloru* PanelRamkaBackKolor2 = nullptr;
    QToolButton* SpeedButtonChangeColors = nullptr; ///< "Zamień kolory"
    QLabel* LabelWidocznosc = nullptr; ///< "Widoczność"
    EdycjaLiczby* AdvEditTransparancy = nullptr; ///< visibility 10..100
    QGroupBox* GroupBoxPodglad = nullptr; ///< " Podgląd "
    PodgladObrazu* PaintBoxPicture = nullptr; ///< the preview
    QPlainTextEdit* AdvEditText = nullptr; ///< hidden: the markup of the last export

    void PokazObiekt() override;
    /// Controls into an item; quiet: no modification mark, no repaint, the size edit left as typed.
    void Zastosuj(GF_DaneItem& item, bool quiet);
    /// The markup export: the document's markup into the hidden edit.
    void Button1Click();
    /// The same for the document already read.
    void Button1Click(const RtfDokument& dokument);
    /// Preview of the working copy.
    void RysujPodglad();
    /// Style conversion of the selection (0 normal, 1 bold added, 2 italic added), then preview.
    void KonwersjaStylu(int kod);
    /// Aligns the whole text (0 left, 1 centre, 2 right), then preview.
    void WyrownajAkapity(int tag);
    /// Alignment of the pressed paragraph button: 0, 1 or 2.
    int WyrownanieTekstu() const;

protected:
    void UstawSufiksy() override;
    void ZastosujZapis() override;
    void showEvent(QShowEvent* event) override;

private:
    void ramkaZmieniona(bool podglad);
    void tloZmienione(bool podglad);
    void polozenieZmienione();
    void rozmiarOpuszczony();
    void zmiana();

    QButtonGroup* akapity_ = nullptr;
    QList<QWidget*> ikonyBorderOut_, ikonyFill_, ikonyBorderIn_;
    QLabel* etykietaTla_ = nullptr;
    QString znaczniki_; ///< the markup of the last export, line breaks as CR LF
};

/// The text editor of the main window (made on first use).
TFormEdycjaText& FormEdycjaText(TFormManager& manager);
