#pragma once
// The sign editor: whether the sign's outline edge is drawn, its colour and thickness, whether its area
// is filled, the fill colour and the fill's visibility. No preview: "Zapisz" writes the live sign and
// repaints the page.

#include "ui/EdytorWspolny.h"

class QComboBox;
class EdycjaLiczby;

class TFormEdycjaSign : public TEdytorElementu {
    Q_OBJECT
public:
    explicit TFormEdycjaSign(TFormManager& manager);

    QComboBox* ComboBoxTypRamki = nullptr; ///< "Krawędź": "nie", "tak"
    QLabel* LabelKolor = nullptr; ///< "Kolor"
    PanelKoloru* PanelPersonBorderIn = nullptr; ///< edge colour
    QLabel* LabelGrubosc = nullptr; ///< "Grubość"
    EdycjaLiczby* AdvEditGrubosc = nullptr; ///< edge thickness, mm (up-down UpDownGrubosc)
    QComboBox* AdvComboBoxPodpisRamka = nullptr; ///< "Wypełnienie": "nie", "tak"
    PanelKoloru* AdvComboBoxPodpisRamkaFill = nullptr; ///< fill colour
    QLabel* LabelWidocznosc = nullptr; ///< "Widoczność"
    EdycjaLiczby* AdvEditTransparancy = nullptr; ///< fill visibility, % (up-down UpDownWidocznosc)

    void PokazObiekt() override;
    /// Controls into Obiekt (apply) or Kopia (preview); nothing before the first activation.
    void Zastosuj(bool podglad);
    /// Edge controls shown while "Krawędź" is "tak", fill controls while "Wypełnienie" is "tak".
    void UstawWidocznosc();

protected:
    void UstawSufiksy() override;
    void ZastosujZapis() override { Zastosuj(false); }
};

/// The sign editor form of the main window (made on first use).
TFormEdycjaSign& FormEdycjaSign(TFormManager& manager);
