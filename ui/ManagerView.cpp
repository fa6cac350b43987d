// Commands that do not edit items: show and hide kinds and person captions, the caption-line choices,
// the settings dialog and the application of its outcome, help, quick start, about box, video
// tutorials, the new-version check; the opening of an item editor; the zoom label.
#include "ui/Managerunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "ui/Aktualizacja.h"
#include "ui/Aplikacja.h"
#include "ui/Dialogi.h"
#include "ui/Hooks.h"
#include "ui/Oprogramieunit.h"
#include "ui/PageWidget.h"
#include "ui/Startformunit.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

void TFormManager::PokazSkale(bool zoomIn, int x, int y, bool labelOnly)
{
    if (!labelOnly)
        gView.ZoomStep(zoomIn, x, y);
    if (LabelSkala)
        LabelSkala->setText(QStringLiteral("1:") + QString::number(int(gView.Zoom * 100)));
}

void TFormManager::WylaczTrybyWstawiania()
{
    TrybTekst = TrybObraz = TrybLinia = TrybOsoba = TrybOsobyZPlikow = false;
    UstawKursor(0);
}

// ----- item editors -----

int TFormManager::EdytujObiekt(bool show)
{
    GF_DaneItem* item = Projekt->Dane.PierwszyZaznaczony();
    if (!item)
        return 0;
    const GF_DaneItem snapshot = *item;
    bool applied = false;
    if (item->TypeItem != GF_TypPusty)
        applied = dialogi().EdytujElement(*this, *item, show);
    if (show && applied)
        ZapamietajCofniecie(Projekt->Dane, -1, GF_CofnijZawartosc, snapshot);
    return show ? 1 : 0;
}

// ----- settings dialog -----

void TFormManager::Ustawienia(QObject* sender)
{
    const int tag = Tag(sender);
    if (tag == 1) {
        WylaczTrybyWstawiania();
        GrupaWstawiania = -1;
        PokazPopupPodPrzyciskiem(PopupMenuPokazUkryj, SpeedButtonWstaw);
        return;
    }
    OtworzUstawienia(tag);
}

void TFormManager::OtworzUstawienia(int tryb)
{
    Projekt->ZapamietajRozmiarStrony();
    const WynikUstawien wynik = dialogi().Ustawienia(*this, tryb, -1);
    ZastosujUstawienia(tryb == TrybUkladStrony, wynik);
}

void TFormManager::ZastosujUstawienia(bool pageLayout, const WynikUstawien& wynik)
{
    if (!wynik.Zmieniono && !wynik.Przerysuj)
        return;
    UstawModyfikacje(true);
    if (pageLayout && Projekt->ZmienionoRozmiarStrony()) {
        const double oldWidth = gView.PageWidth;
        const double oldHeight = gView.PageHeight;
        gView.SetPageSize(Projekt->Width, Projekt->Height);
        PrzygotujPowierzchnie();
        if (oldWidth > 0 && oldHeight > 0)
            gView.ScaleItemsToPage(oldWidth, oldHeight);
        Projekt->ZapamietajRozmiarStrony();
        PokazSkale(false, 0, 0, true);
    }
    gView.PaintView();
}

// ----- show and hide, caption lines -----

void TFormManager::PokazPodpisyOsobClick(QObject* sender)
{
    switch (Tag(sender)) {
    case 1:
        Projekt->ShowCaptions = !Projekt->ShowCaptions;
        break;
    case 2:
        Projekt->ShowPersons = !Projekt->ShowPersons;
        break;
    case 3:
        Projekt->ShowPictures = !Projekt->ShowPictures;
        break;
    case 4:
        Projekt->ShowTexts = !Projekt->ShowTexts;
        break;
    case 5:
        Projekt->ShowLines = !Projekt->ShowLines;
        break;
    default:
        return;
    }
    UstawModyfikacje(true);
    gView.PaintView();
}

void TFormManager::OdswiezMenuPokaz(QAction* const* items, QMenu* const* lines)
{
    const bool flags[6] = { false, Projekt->ShowCaptions, Projekt->ShowPersons, Projekt->ShowPictures,
        Projekt->ShowTexts, Projekt->ShowLines };
    for (int tag = 1; tag <= 5; ++tag)
        items[tag]->setChecked(flags[tag]);
    items[1]->setEnabled(items[2]->isChecked());
    const bool linesEnabled = items[1]->isEnabled() && items[1]->isChecked();
    const int values[3] = { Projekt->Line1Type, Projekt->Line2Type, Projekt->Line3Type };
    for (int i = 0; i < 3; ++i) {
        QMenu* menu = lines[i];
        menu->menuAction()->setEnabled(linesEnabled);
        menu->setEnabled(linesEnabled);
        menu->clear(); // deletes the entries the menu owns
        qDeleteAll(menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
        auto* group = new QActionGroup(menu);
        group->setExclusive(true);
        for (const GF_DisplayType& type : Projekt->GF_DisplaysTypes) {
            auto* action = new QAction(type.Nazwa, menu);
            action->setProperty("Tag", type.Kod);
            action->setData(type.Kod);
            action->setProperty("ParentTag", (i + 1) * 100);
            action->setCheckable(true);
            action->setChecked(values[i] == type.Kod);
            action->setActionGroup(group);
            connect(action, &QAction::triggered, this,
                [this, action] { Uruchom(&TFormManager::ZmienZakresDanych, "ZmienZakresDanych", action); });
            menu->addAction(action);
        }
    }
}

void TFormManager::Widok1Click(QObject*)
{
    OdswiezMenuPokaz(PokazMenu, LinieMenu);
}

void TFormManager::PopupMenuPokazUkryjPopup(QObject*)
{
    OdswiezMenuPokaz(PokazPopup, LiniePopup);
}

void TFormManager::ZmienZakresDanych(QObject* sender)
{
    if (!sender)
        return;
    int parentTag = sender->property("ParentTag").toInt();
    if (parentTag == 0)
        if (auto* menu = qobject_cast<QMenu*>(sender->parent()))
            parentTag = Tag(menu);
    int* line = nullptr;
    switch (parentTag) {
    case 100:
        line = &Projekt->Line1Type;
        break;
    case 200:
        line = &Projekt->Line2Type;
        break;
    case 300:
        line = &Projekt->Line3Type;
        break;
    default:
        return;
    }
    const int value = Tag(sender);
    if (*line == value)
        return;
    *line = value;
    UstawModyfikacje(true);
    gView.PaintView();
}

// ----- other windows and documents -----

void TFormManager::Dostosujwymiaryzdj1Click(QObject*)
{
    dialogi().DopasujZdjecia(*this);
}

void TFormManager::Wywietlpomoc1Click(QObject*)
{
    OtworzWPowloce(this, QUrl::fromLocalFile(gPathProgram + QStringLiteral("/help.pdf")));
}

void TFormManager::Szybkistart1Click(QObject*)
{
    if (!FormStartProgram)
        FormStartProgram = new TFormStartProgram(this);
    if (!FormStartProgram->isVisible())
        WysrodkujOkno(FormStartProgram, this);
    FormStartProgram->show();
    FormStartProgram->raise();
}

void TFormManager::Oprogramie1Click(QObject*)
{
    if (!FormOProgramie)
        FormOProgramie = new TFormOProgramie(this);
    FormOProgramie->exec();
}

void TFormManager::PoradnikifilmowenakanaleYouTube1Click(QObject*)
{
    OtworzWPowloce(this, QUrl(AdresPoradnikow()));
}

namespace {
void zmienProgWariantow(TFormManager& window, int step)
{
    GFTloSVG* theme = gView.CurrentTheme;
    if (!theme)
        return;
    theme->VariantThreshold += step;
    window.DodajLog(QStringLiteral("VariantThreshold"), QString::number(theme->VariantThreshold));
    gView.PaintView();
}
} // namespace

void TFormManager::Button5Click(QObject*)
{
    zmienProgWariantow(*this, 1);
}

void TFormManager::Button6Click(QObject*)
{
    zmienProgWariantow(*this, -1);
}

void TFormManager::Konert1Click(QObject*) { }

// ----- new-version check -----

void TFormManager::Sprawdczyjestnowawersjaprogramu1Click(QObject* sender)
{
    Aktualizacja update(gPlikIni, gWersja);
    if (sender)
        update.SprawdzAutomatycznie(this);
    else
        update.OtworzStroneAktualizacji(this);
}

void TFormManager::Sprawdz(QObject*)
{
    Sprawdczyjestnowawersjaprogramu1Click(nullptr);
}

bool TFormManager::SprawdzNowaWersje()
{
    return Aktualizacja(gPlikIni, gWersja).SprawdzNowaWersje();
}
