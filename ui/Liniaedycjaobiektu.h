#pragma once
// The line editor "Właściwości linii": colour, fill of a block arrow, width, dash style, visibility and
// the two arrow ends of a line item; applied to the line, to every line, or stored as the project's
// default for new lines.

#include "ui/EdytorWspolny.h"

class QCheckBox;
class QComboBox;
class EdycjaLiczby;

/// Where the line editor writes its style.
enum ZakresLinii : int {
    ZakresDomyslnaLinia = -1, ///< the project's default style for new lines (and this line)
    ZakresTaLinia = 0, ///< this line
    ZakresStylWszystkich = 1, ///< the style of every line, each keeping its arrow ends
    ZakresKoncowkiWszystkich = 2, ///< the arrow ends of every line
};

class TFormEdycjaLinii : public TEdytorElementu {
    Q_OBJECT
public:
    explicit TFormEdycjaLinii(TFormManager& manager);

    PanelKoloru* PanelTekstKolor = nullptr; ///< "Kolor"
    QCheckBox* CheckBoxWypelnienie = nullptr; ///< "Wypełnienie"
    PanelKoloru* PanelBrushFrom = nullptr;
    PanelKoloru* PanelBrushTo = nullptr;
    EdycjaLiczby* AdvComboBoxLineSize = nullptr; ///< "Grubość", mm
    QComboBox* AdvComboBoxLineStyle = nullptr; ///< "Styl"
    EdycjaLiczby* AdvEditTransparancy = nullptr; ///< "Widoczność", %
    QComboBox* AdvComboBoxBegin = nullptr; ///< "Początek"
    QComboBox* AdvComboBoxEnd = nullptr; ///< "Zakończenie"
    QPushButton* AdvGlowButtonZastosujAll = nullptr; ///< style to every line
    QPushButton* AdvGlowButton1 = nullptr; ///< arrow ends to every line
    QPushButton* AdvGlowButton2 = nullptr; ///< default for new lines

    void PokazObiekt() override;
    /// Writes the controls for a scope (ZakresLinii).
    void Zastosuj(int zakres);
    void CheckBoxWypelnienieClick();
    void AdvComboBoxLineSizeExit();
    void AdvEditTransparancyExit();

protected:
    void UstawSufiksy() override;
    void ZastosujZapis() override { Zastosuj(ZakresTaLinia); }

private:
    void ZastosujDoWszystkich(int zakres);
};

/// The line editor form of the main window (made on first use).
TFormEdycjaLinii& FormEdycjaLinii(TFormManager& manager);
