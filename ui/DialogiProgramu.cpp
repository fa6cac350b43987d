/*
 * Each of the six DialogiWstawiania overrides hands its arguments unchanged to the matching free
 * dialog function and returns that function's result.
 */
#include "ui/DialogiProgramu.h"

bool DialogiProgramu::EdytujElement(TFormManager& manager, GF_DaneItem& item, bool show)
{
    return OtworzEdytorElementu(manager, item, show);
}

WynikUstawien DialogiProgramu::Ustawienia(TFormManager& manager, int tryb, int grupa)
{
    return PokazUstawienia(manager, tryb, grupa);
}

void DialogiProgramu::DopasujZdjecia(TFormManager& manager)
{
    PokazDopasowanieZdjec(manager);
}

QString DialogiProgramu::WybierzMotyw(QWidget* parent, const QString& current)
{
    return PokazWyborMotywu(parent, current);
}

WynikKreatora DialogiProgramu::WybierzSzablon(TFormManager& manager)
{
    // Wybor is reset to a default WyborKreatora before the chooser fills it by reference, so no
    // earlier choice carries over and the new one stays in Wybor after the call.
    Wybor = WyborKreatora();
    return PokazWyborSzablonu(manager, Wybor);
}

QList<int> DialogiProgramu::WybierzOsoby(TFormManager& manager, const QString& plikWT, bool multi)
{
    return PokazWyborOsob(manager, plikWT, multi);
}
