#pragma once
// The picture editor "Edycja obrazu": the picture file, its automatic placement on the page and its
// frame, with a scaled preview drawn by the page renderer.

#include "ui/EdytorWspolny.h"

class QCheckBox;
class QComboBox;
class EdycjaLiczby;

class TFormEdycjaPicture : public TEdytorElementu {
    Q_OBJECT
public:
    explicit TFormEdycjaPicture(TFormManager& manager);

    PoleNazwyPliku* AdvFileNameEditFile = nullptr; ///< "Plik"
    EdycjaLiczby* AdvEditZdjecieSzerokosc = nullptr; ///< width, cm (hidden)
    EdycjaLiczby* AdvEditZdjecieWysokosc = nullptr; ///< height, cm (hidden)
    QComboBox* AdvComboBoxPictureAlign = nullptr; ///< "Względem punktu wstawienia"
    QComboBox* AdvComboBoxPictureHAlign = nullptr; ///< "Względem strony w poziomie"
    EdycjaLiczby* AdvComboBoxPictureHAlignMargin = nullptr; ///< "Margines", cm (UpDownMarginH)
    QComboBox* AdvComboBoxPictureVAlign = nullptr; ///< "Względem strony w pionie"
    EdycjaLiczby* AdvComboBoxPictureVAlignMargin = nullptr; ///< "Margines", cm (UpDownMarginV)
    QLabel* LabelZH = nullptr; ///< U+2194
    QLabel* LabelZV = nullptr; ///< U+2195
    QLabel* LabelMarginH = nullptr;
    QLabel* LabelMarginV = nullptr;
    QComboBox* AdvComboBoxZdjecieRamka = nullptr; ///< "Ramka"
    PanelKoloru* PanelBorderIn = nullptr; ///< "Kolor"
    QCheckBox* AdvOfficeCheckBoxOutShow = nullptr; ///< "Pokaż obwódkę"
    QLabel* LabelRamkaFill = nullptr;
    PanelKoloru* PanelRamkaFill = nullptr; ///< "Kolor"
    QLabel* LabelBorderOut = nullptr;
    PanelKoloru* PanelBorderOut = nullptr; ///< "Krawędź"
    QGroupBox* GroupBoxPodglad = nullptr; ///< " Podgląd (50%)", then "Skala: N%"
    PodgladObrazu* PaintBoxPicture = nullptr; ///< the preview

    void UstawObiekt(GF_DaneItem& item) override;
    void PokazObiekt() override;
    /// Controls into Kopia (preview) or Obiekt (apply).
    void Zastosuj(bool podglad);
    /// The preview of Kopia.
    void RysujPodglad();
    /// Margins shown for "z lewej"/"z prawej" and "u góry"/"na dole"; frame rule; preview.
    void AdvComboBoxPictureHAlignChange();
    /// "Pokaż obwódkę" shown for a frame; its colour panels while it is checked. Previews when raised
    /// by the box itself.
    void AdvOfficeCheckBoxKrawedzWewnetrznaClick(bool zPola);
    void AdvFileNameEditFileChange();
    /// Sizes above 20 cm are cut to 20 cm; preview.
    void AdvEditZdjecieSzerokoscChange();

protected:
    void UstawSufiksy() override;
    void PoPierwszejAktywacji() override { RysujPodglad(); }
    /// As Zastosuj(false); a new picture file that cannot be read is refused with its reason and
    /// nothing is applied.
    void ZastosujZapis() override;
};

/// The picture editor form of the main window (made on first use).
TFormEdycjaPicture& FormEdycjaPicture(TFormManager& manager);
