// Empty definitions of the main window's handlers that are not written yet. Each is removed from
// here when its real definition lands in its command group's file.
#include "ui/Managerunit.h"

#include "model/GfDaneItem.h"

#include <QPoint>

void TFormManager::PaintBoxDrawDblClick() { }
void TFormManager::Powieksz(QObject*) { }
void TFormManager::Pomiejsz(QObject*) { }
void TFormManager::PowiekszDoStrony(QObject*) { }
void TFormManager::Skala100procent(QObject*) { }
void TFormManager::UstawPrzyciskiZaznaczenia() { }
void TFormManager::ZakonczZaznaczenie() { }
void TFormManager::UstawDomyslnyTekst(GF_DaneItem&) { }
void TFormManager::WstawTekst(QObject*) { }
void TFormManager::WstawZdjecieInne(QObject*) { }
void TFormManager::WstawLinie(QObject*) { }
void TFormManager::WstawZdjecie(QObject*) { }
void TFormManager::WstawSinglePerson(QObject*) { }
void TFormManager::SpeedButtonWstawPersonClick(QObject*) { }
void TFormManager::inne1Click(QObject*) { }
void TFormManager::Wstawtekst2Click(QObject*) { }
void TFormManager::KreatorSzablonu() { }
void TFormManager::NowyProjekt(QObject*) { }
void TFormManager::NowyZKreatora1Click(QObject*) { }
void TFormManager::Nowyzszablonu1Click(QObject*) { }
void TFormManager::Otwrz1Click(QObject*) { }
void TFormManager::Zapisz1Click(QObject*) { }
void TFormManager::Zapiszjako1Click(QObject*) { }
void TFormManager::Zapiszjakoszablon1Click(QObject*) { }
void TFormManager::Zapiszjakoszablonbezzdj1Click(QObject*) { }
void TFormManager::Wczytajustawieniazszablonu1Click(QObject*) { }
void TFormManager::Kreator1Click(QObject*) { }
void TFormManager::Usu1Click(QObject*) { }
void TFormManager::Edycja1Click(QObject*) { }
void TFormManager::EdytujElement(QObject*) { }
void TFormManager::Usuzprojektu1Click(QObject*) { }
void TFormManager::Usudanezprojektu1Click(QObject*) { }
void TFormManager::ZaznaczoObiekty(QObject*) { }
void TFormManager::Wysrownajobiekty(QObject*) { }
void TFormManager::Nagr1Click(QObject*) { }
void TFormManager::Naspd1Click(QObject*) { }
void TFormManager::Kopiuj1Click(QObject*) { }
void TFormManager::Wklej1Click(QObject*) { }
void TFormManager::Cofnij1Click(QObject*) { }
void TFormManager::PopupMenuPodrecznePopup(QObject*) { }
void TFormManager::MakeClip1Click(QObject*) { }
void TFormManager::Usuclip1Click(QObject*) { }
void TFormManager::Znakclipregion1Click(QObject*) { }
void TFormManager::Dzieci1Click(QObject*) { }
void TFormManager::Wstawwspolmalonkowidzieci(QObject*) { }
void TFormManager::EksportdoPDF1Click(QObject*) { }
void TFormManager::UstawjakotapetnaPulpicie1Click(QObject*) { }
void TFormManager::ustawtapete1Click(QObject*) { }
void TFormManager::PaintBoxDrawMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int, bool) { }
void TFormManager::PaintBoxDrawMouseMove(Qt::KeyboardModifiers, int, int) { }
void TFormManager::PaintBoxDrawMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { }
void TFormManager::FormKeyDown(int, Qt::KeyboardModifiers) { }

bool TFormManager::FormClose()
{
    return true;
}

bool TFormManager::FormMouseWheel(Qt::KeyboardModifiers, int, const QPoint&)
{
    return false;
}

bool TFormManager::FormShortCut(int, Qt::KeyboardModifiers)
{
    return false;
}

bool TFormManager::PunktNaStronie(int, int, int&, int&) const
{
    return false;
}

bool TFormManager::WstawWPunkcie(int, int, bool)
{
    return false;
}

bool TFormManager::WstawZPliku(bool, const QString&, double, double, double&, double&, bool)
{
    return true;
}

bool TFormManager::JestTrybWstawiania() const
{
    return false;
}

bool TFormManager::PytajOZapis()
{
    return true;
}

bool TFormManager::ZapiszProjekt(const QString&, bool, bool, QString*)
{
    return false;
}

int TFormManager::UsunZaznaczone()
{
    return 0;
}

bool TFormManager::EksportujDoPliku(int, int, const QString&)
{
    return false;
}

bool TFormManager::UstawTapete(const QString&, QString*)
{
    return false;
}
