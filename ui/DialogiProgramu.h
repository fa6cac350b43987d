#pragma once
// The program's own dialog interface: the item editors, the settings dialog, the photo-size dialog,
// the theme and template choosers and the person picker, over the genealogy entries of
// DialogiWstawiania. Installed by the program entry; each entry calls the dialog's own function.

#include "ui/Kreator.h"

class TFormManager;

/// Opens the editor of the item's kind (shown modally when show is set); true when "Zapisz" was used.
bool OtworzEdytorElementu(TFormManager& manager, GF_DaneItem& item, bool show);
/// The settings dialog in a mode, modally; group: the person group to show, -1 none.
WynikUstawien PokazUstawienia(TFormManager& manager, int tryb, int grupa);
/// The photo-size dialog, modally.
void PokazDopasowanieZdjec(TFormManager& manager);
/// The theme chooser, modally: the chosen theme's name, empty when cancelled.
QString PokazWyborMotywu(QWidget* parent, const QString& current);
/// The template chooser with the wizard, modally; fills the whole choice into wybor.
WynikKreatora PokazWyborSzablonu(TFormManager& manager, WyborKreatora& wybor);
/// The person picker, modally: the chosen ids, empty when cancelled.
QList<int> PokazWyborOsob(TFormManager& manager, const QString& plikWT, bool multi);

class DialogiProgramu : public DialogiWstawiania {
public:
    bool EdytujElement(TFormManager& manager, GF_DaneItem& item, bool show) override;
    WynikUstawien Ustawienia(TFormManager& manager, int tryb, int grupa) override;
    void DopasujZdjecia(TFormManager& manager) override;
    QString WybierzMotyw(QWidget* parent, const QString& current) override;
    WynikKreatora WybierzSzablon(TFormManager& manager) override;
    QList<int> WybierzOsoby(TFormManager& manager, const QString& plikWT, bool multi) override;
};
