// The command surface: every menu entry, pop-up entry and tool button is present with its caption and
// Tag and reaches its handler with that Tag; menus that run a handler when they open do so.
#include "mainwin_support.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using mainwin::MainWinTest;

namespace {

// One expected entry of the main menu or of a pop-up, looked up by its chain of captions and
// checked in table order by EveryMenuEntryReachesItsHandlerWithItsTag.
struct Wpis {
    const char* path; ///< "Menu|Submenu|Entry" in the main menu, or "@PopupName|Entry"
    // Checked three ways: TFormManager::Tag of the action, the action's data() as an int, and the
    // Tag the intercepted command reports when it is triggered.
    int tag;
    const char* handler; ///< "" for a submenu checked only for its Tag
    // Only the entries that end in false expect a hidden action. A hidden entry with a handler is
    // still triggered and must still reach that handler.
    bool visible = true;
};

// Rows are found and triggered one after another in this order. Repeated captions under different
// parents, such as "Pokaż osoby" in "Pokaż/Ukryj" and in "@PopupMenuPokazUkryj", are separate rows
// because the path, not the caption, picks the action. Rows with an empty handler ("Ostatnie
// używane pliki", "Wyświetl w linii #1..#3", "Połącz z obszarem przycinania") check only caption,
// Tag and visibility.
const Wpis kWpisy[] = {
    { "Plik|Nowy", 0, "NowyProjekt" },
    { "Plik|Nowy z kreatora ...", 0, "NowyZKreatora1Click" },
    { "Plik|Nowy z własnego szablonu ...", 0, "Nowyzszablonu1Click" },
    { "Plik|Otwórz...", 0, "Otwrz1Click" },
    { "Plik|Zapisz", 0, "Zapisz1Click" },
    { "Plik|Zapisz jako...", 0, "Zapiszjako1Click" },
    { "Plik|Zapisz jako szablon...", 0, "Zapiszjakoszablon1Click" },
    { "Plik|Zapisz jako szablon [bez zdjęć] ...", 0, "Zapiszjakoszablonbezzdj1Click" },
    { "Plik|Wczytaj ustawienia z szablonu...", 0, "Wczytajustawieniazszablonu1Click", false },
    { "Plik|Układ strony...", 2, "Ustawienia" },
    { "Plik|Ustaw jako tło pulpitu", 0, "UstawjakotapetnaPulpicie1Click" },
    { "Plik|Eksportuj jako|PDF...", 1, "EksportdoPDF1Click" },
    { "Plik|Eksportuj jako|JPEG...", 3, "EksportdoPDF1Click" },
    { "Plik|Eksportuj jako|PNG...", 2, "EksportdoPDF1Click" },
    { "Plik|Eksportuj jako|JPEG [300 dpi] ...", 33, "EksportdoPDF1Click" },
    { "Plik|Eksportuj jako|PNG [300 dpi] ...", 22, "EksportdoPDF1Click" },
    { "Plik|Ostatnie używane pliki", 0, "", false },
    { "Plik|Zakończ", 0, "Zakoncz" },
    { "Plik|Konwert", 0, "Konert1Click", false },
    { "Edycja|Cofnij", 0, "Cofnij1Click" },
    { "Edycja|Edytuj", 0, "EdytujElement" },
    { "Edycja|Usuń", 0, "Usu1Click" },
    { "Edycja|Usuń z projektu|Wszystkie osoby", 1, "Usudanezprojektu1Click" },
    { "Edycja|Usuń z projektu|Wszystkie obrazy", 2, "Usudanezprojektu1Click" },
    { "Edycja|Usuń z projektu|Wszystkie teksty", 3, "Usudanezprojektu1Click" },
    { "Edycja|Usuń z projektu|Wszystkie linie", 4, "Usudanezprojektu1Click" },
    { "Edycja|Usuń z projektu|Wszystkie znaki (obszary przycinania)", 5, "Usudanezprojektu1Click" },
    { "Pokaż/Ukryj|Pokaż osoby", 2, "PokazPodpisyOsobClick" },
    { "Pokaż/Ukryj|Pokaż podpisy dla osób", 1, "PokazPodpisyOsobClick" },
    { "Pokaż/Ukryj|Wyświetl w linii #1", 100, "" },
    { "Pokaż/Ukryj|Wyświetl w linii #2", 200, "" },
    { "Pokaż/Ukryj|Wyświetl w linii #3", 300, "" },
    { "Pokaż/Ukryj|Pokaż obrazy", 3, "PokazPodpisyOsobClick" },
    { "Pokaż/Ukryj|Pokaż teksty", 4, "PokazPodpisyOsobClick" },
    { "Pokaż/Ukryj|Pokaż linie", 5, "PokazPodpisyOsobClick" },
    { "Wstaw|Osobę|Kobietę", 0, "WstawSinglePerson" },
    { "Wstaw|Osobę|Mężczyznę", 1, "WstawSinglePerson" },
    { "Wstaw|Osobę|Dziewczynkę", 2, "WstawSinglePerson" },
    { "Wstaw|Osobę|Chłopca", 3, "WstawSinglePerson" },
    { "Wstaw|Osobę|Osobę główną", 4, "WstawSinglePerson" },
    { "Wstaw|Osobę|Mamę", 5, "WstawSinglePerson" },
    { "Wstaw|Osobę|Tatę", 6, "WstawSinglePerson" },
    { "Wstaw|Osobę|Babcię", 7, "WstawSinglePerson" },
    { "Wstaw|Osobę|Dziadka", 8, "WstawSinglePerson" },
    { "Wstaw|Osobę|Z pliku WT", 100, "WstawSinglePerson" },
    { "Wstaw|Tekst", 0, "WstawTekst" },
    { "Wstaw|Obraz", 0, "WstawZdjecieInne" },
    { "Wstaw|Linię", 0, "WstawLinie" },
    { "Wstaw|Znak (obszar przycinania)...|0", 48, "Znakclipregion1Click" },
    { "Wstaw|Znak (obszar przycinania)...|1", 49, "Znakclipregion1Click" },
    { "Wstaw|Znak (obszar przycinania)...|2", 50, "Znakclipregion1Click" },
    { "Wstaw|Znak (obszar przycinania)...|3", 51, "Znakclipregion1Click" },
    { "Wstaw|Znak (obszar przycinania)...|4", 52, "Znakclipregion1Click" },
    { "Wstaw|Znak (obszar przycinania)...|5", 53, "Znakclipregion1Click" },
    { "Wstaw|Znak (obszar przycinania)...|6", 54, "Znakclipregion1Click" },
    { "Wstaw|Znak (obszar przycinania)...|7", 55, "Znakclipregion1Click" },
    { "Wstaw|Znak (obszar przycinania)...|8", 56, "Znakclipregion1Click" },
    { "Wstaw|Znak (obszar przycinania)...|9", 57, "Znakclipregion1Click" },
    { "Wstaw|Znak (obszar przycinania)...|Tree", 65, "Znakclipregion1Click", false },
    { "Wstaw|Znak (obszar przycinania)...|Poradnik filmowy", 0, "PoradnikifilmowenakanaleYouTube1Click" },
    { "Wstaw|Kreator ...", 0, "Kreator1Click", false },
    { "Wstaw|Współmałżonków i dzieci wybranej osoby", 0, "Wstawwspolmalonkowidzieci", false },
    { "Wstaw|Rodziców wybranej osoby", 0, "Dzieci1Click", false },
    { "Nawigacja|Powiększ", 0, "Powieksz" },
    { "Nawigacja|Pomniejsz", 0, "Pomiejsz" },
    { "Nawigacja|Dostosuj do rozmiaru strony", 0, "PowiekszDoStrony" },
    { "Ustawienia|Układ strony...", 2, "Ustawienia" },
    { "Ustawienia|Motyw graficzny...", 3, "Ustawienia" },
    { "Ustawienia|Elementy dekoracyjne...", 4, "Ustawienia" },
    { "Ustawienia|Preferencje...", 6, "Ustawienia" },
    { "Ustawienia|Domyślne wartości...", 7, "Ustawienia" },
    { "Pomoc|Pomoc do programu Tarnika", 0, "Wywietlpomoc1Click" },
    { "Pomoc|Poradniki filmowe na kanale YouTube", 0, "PoradnikifilmowenakanaleYouTube1Click" },
    { "Pomoc|Szybki start...", 0, "Szybkistart1Click" },
    { "Pomoc|Sprawdź, czy jest nowa wersja programu", 0, "Sprawdz" },
    { "Pomoc|Tarnika - informacje", 0, "Oprogramie1Click" },
    { "@PopupMenuWstawMulti|Kobiety", 0, "inne1Click" },
    { "@PopupMenuWstawMulti|Mężczyźni", 1, "inne1Click" },
    { "@PopupMenuWstawMulti|Dziewczynki", 2, "inne1Click" },
    { "@PopupMenuWstawMulti|Chłopcy", 3, "inne1Click" },
    { "@PopupMenuWstawMulti|Bez określenia grupy", 9, "inne1Click" },
    { "@PopupMenuWstawPersonSingle|Kobietę", 0, "WstawSinglePerson" },
    { "@PopupMenuWstawPersonSingle|Mężczyznę", 1, "WstawSinglePerson" },
    { "@PopupMenuWstawPersonSingle|Dziewczynkę", 2, "WstawSinglePerson" },
    { "@PopupMenuWstawPersonSingle|Chłopca", 3, "WstawSinglePerson" },
    { "@PopupMenuWstawPersonSingle|Osobę główną", 4, "WstawSinglePerson" },
    { "@PopupMenuWstawPersonSingle|Mamę", 5, "WstawSinglePerson" },
    { "@PopupMenuWstawPersonSingle|Tatę", 6, "WstawSinglePerson" },
    { "@PopupMenuWstawPersonSingle|Babcię", 7, "WstawSinglePerson" },
    { "@PopupMenuWstawPersonSingle|Dziadka", 8, "WstawSinglePerson" },
    { "@PopupMenuWstawPersonSingle|Osobę/Osoby z pliku WT", 100, "WstawSinglePerson" },
    { "@PopupMenuWstawOsoby|Wstaw współmałżonków i dzieci wybranej osoby", 0, "Wstawwspolmalonkowidzieci" },
    { "@PopupMenuWstawOsoby|Wstaw rodziców wybranej osoby", 0, "Dzieci1Click" },
    { "@PopupMenuPokazUkryj|Pokaż osoby", 2, "PokazPodpisyOsobClick" },
    { "@PopupMenuPokazUkryj|Pokaż podpisy dla osób", 1, "PokazPodpisyOsobClick" },
    { "@PopupMenuPokazUkryj|Wyświetl w linii #1", 100, "" },
    { "@PopupMenuPokazUkryj|Wyświetl w linii #2", 200, "" },
    { "@PopupMenuPokazUkryj|Wyświetl w linii #3", 300, "" },
    { "@PopupMenuPokazUkryj|Pokaż obrazy", 3, "PokazPodpisyOsobClick" },
    { "@PopupMenuPokazUkryj|Pokaż teksty", 4, "PokazPodpisyOsobClick" },
    { "@PopupMenuPokazUkryj|Pokaż linie", 5, "PokazPodpisyOsobClick" },
    { "@PopupMenuPodreczne|Wstaw osobę|Kobietę", 100, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw osobę|Mężczyznę", 101, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw osobę|Dziewczynkę", 102, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw osobę|Chłopca", 103, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw osobę|Osobę główną", 104, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw osobę|Mamę", 105, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw osobę|Tatę", 106, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw osobę|Babcię", 107, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw osobę|Dziadka", 108, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw osobę z pliku WT", 4, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw tekst", 1, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw obraz", 3, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Wstaw linię", 5, "Wstawtekst2Click" },
    { "@PopupMenuPodreczne|Edytuj", 0, "EdytujElement" },
    { "@PopupMenuPodreczne|Kopiuj", 0, "Kopiuj1Click" },
    { "@PopupMenuPodreczne|Wklej", 0, "Wklej1Click" },
    { "@PopupMenuPodreczne|Połącz z obszarem przycinania", 0, "" },
    { "@PopupMenuPodreczne|Usuń z obszarem przycinania", 0, "Usuclip1Click" },
    { "@PopupMenuPodreczne|Dostosuj wymiary zdjęć osób...", 0, "Dostosujwymiaryzdj1Click", false },
    { "@PopupMenuPodreczne|Zaznacz wszystkie|Osoby", 1, "ZaznaczoObiekty" },
    { "@PopupMenuPodreczne|Zaznacz wszystkie|Teksty", 3, "ZaznaczoObiekty" },
    { "@PopupMenuPodreczne|Zaznacz wszystkie|Obrazy", 2, "ZaznaczoObiekty" },
    { "@PopupMenuPodreczne|Zaznacz wszystkie|Linie", 4, "ZaznaczoObiekty" },
    { "@PopupMenuPodreczne|Zaznacz wszystkie|Odznacz wszystko", 10, "ZaznaczoObiekty" },
    { "@PopupMenuPodreczne|Wyrównaj|poziomo|do lewej", 1, "Wysrownajobiekty" },
    { "@PopupMenuPodreczne|Wyrównaj|poziomo|do środka", 3, "Wysrownajobiekty" },
    { "@PopupMenuPodreczne|Wyrównaj|poziomo|do prawej", 5, "Wysrownajobiekty" },
    { "@PopupMenuPodreczne|Wyrównaj|pionowo|do góry", 2, "Wysrownajobiekty" },
    { "@PopupMenuPodreczne|Wyrównaj|pionowo|do środka", 4, "Wysrownajobiekty" },
    { "@PopupMenuPodreczne|Wyrównaj|pionowo|do dołu", 6, "Wysrownajobiekty" },
    { "@PopupMenuPodreczne|Rozmieść|Przesuń na wierzch", 0, "Nagr1Click" },
    { "@PopupMenuPodreczne|Rozmieść|Przesuń na spód", 0, "Naspd1Click" },
    { "@PopupMenuPodreczne|Usuń", 0, "Usu1Click" },
};

// One expected tool button: found by object name, its tooltip compared exactly with hint, then its
// Tag, visibility and the handler its click reaches.
struct Przycisk {
    const char* name;
    const char* hint;
    int tag;
    const char* handler;
    bool visible = true;
};

// SpeedButton9 and SpeedButton2 share the same tooltip but must reach different handlers, so the
// object name, not the hint, tells them apart.
const Przycisk kPrzyciski[] = {
    { "SpeedButton5", "Nowy", 0, "NowyZKreatora1Click", false },
    { "SpeedButton4", "Otwórz", 0, "Otwrz1Click" },
    { "SpeedButton8", "Zapisz", 0, "Zapisz1Click" },
    { "SpeedButton6", "Eksportuj jako PDF", 10, "EksportdoPDF1Click" },
    { "SpeedButton7", "Pomniejsz", 0, "Pomiejsz" },
    { "SpeedButton3", "Powiększ", 0, "Powieksz" },
    { "SpeedButton9", "Dostosuj do rozmiaru strony", 0, "PowiekszDoStrony" },
    { "SpeedButton2", "Dostosuj do rozmiaru strony", 0, "Skala100procent" },
    { "SpeedButtonUsun", "Usuń zaznaczony element", 0, "Usu1Click" },
    { "SpeedButtonEdytuj", "Edytuj zaznaczony element", 0, "EdytujElement" },
    { "SpeedButtonWstawSinglePerson", "Wstaw osobę", 0, "WstawZdjecie" },
    { "SpeedButtonWstawPerson", "Wstaw wiele osób z wybranej grupy (wybierając zdjęcia)", 0,
        "SpeedButtonWstawPersonClick" },
    { "SpeedButton17", "Wstaw tekst", 0, "WstawTekst" },
    { "SpeedButton16", "Wstaw obraz", 0, "WstawZdjecieInne" },
    { "SpeedButton1", "Wstaw linię, strzałkę", 0, "WstawLinie" },
    { "SpeedButtonWstaw", "Pokaż/Ukryj elementy na widoku", 1, "Ustawienia" },
    { "SpeedButtonStrona", "Ustawienia: Układ strony", 2, "Ustawienia" },
    { "SpeedButtonMotyw", "Ustawienia: Motyw graficzny", 3, "Ustawienia" },
    { "SpeedButtonElementyDekoracyjne", "Ustawienia: Elementy dekoracyjne", 4, "Ustawienia" },
    { "SpeedButton13", "Preferencje", 6, "Ustawienia" },
};

/// The entry at a caption path, or null.
QAction* znajdz(TFormManager& w, const QString& path)
{
    // A path without '|' gives a single caption, searched among the menu bar's top-level entries.
    QStringList parts = path.split(u'|');
    QList<QAction*> actions;
    // An '@' first part names a QMenu child of the window by object name. takeFirst removes that
    // part, so the remaining parts are all captions inside that pop-up.
    if (parts[0].startsWith(u'@')) {
        QMenu* popup = w.findChild<QMenu*>(parts.takeFirst().mid(1));
        if (!popup)
            return nullptr;
        actions = popup->actions();
    } else {
        // Main-menu paths start from the menu bar's top-level actions, such as "Plik" or "Edycja".
        actions = w.menuBar()->actions();
    }
    QAction* found = nullptr;
    // Each caption is matched at the current level, and the walk then descends into the matched
    // action's submenu. For example, "Plik|Eksportuj jako|PDF..." matches "Plik" in the menu bar,
    // then "Eksportuj jako" in its menu, and returns "PDF..." from that submenu.
    for (const QString& caption : parts) {
        found = nullptr;
        // There is no break, so if two non-separator actions at one level share a caption, the
        // later one is kept.
        for (QAction* a : actions)
            if (!a->isSeparator() && a->text() == caption)
                found = a;
        // A caption that matches nothing at its level makes the whole path unresolved, and the
        // test's ASSERT_NE then stops at that row.
        if (!found)
            return nullptr;
        if (found->menu())
            actions = found->menu()->actions();
    }
    // The result can be a submenu's own action, as for "Plik|Ostatnie używane pliki", which is
    // checked only for its Tag and visibility.
    return found;
}

// The last command seen by the window's interception hook. tag -1 and count 0 form the reset
// state, so a trigger that reaches nothing shows up as an empty handler and a zero count.
struct Zapis {
    QString handler;
    int tag = -1;
    int count = 0;
};

// Installs the hook that records every command the window routes through PrzechwycKomende.
void przechwytuj(TFormManager& w, Zapis& last)
{
    // The lambda holds last by reference, so the caller's Zapis must stay alive for as long as
    // commands can still come through this hook.
    w.PrzechwycKomende = [&last](const char* handler, QObject* sender) {
        last.handler = QString::fromLatin1(handler);
        // The Tag is read from the sender, the same object a real handler would get, so a mismatch
        // shows which control carries the wrong Tag.
        last.tag = TFormManager::Tag(sender);
        ++last.count;
        return true;
    };
}

} // namespace

// Every entry of the main menu and the pop-ups: caption, Tag, visibility, and its handler reached with it.
TEST_F(MainWinTest, EveryMenuEntryReachesItsHandlerWithItsTag)
{
    // start() without activation is enough here: only the actions and their connections are
    // checked, not the page or the dialogs.
    TFormManager& w = start();
    Zapis last;
    przechwytuj(w, last);
    for (const Wpis& e : kWpisy) {
        const QString path = QString::fromUtf8(e.path);
        // Failures inside the loop are labelled with the entry's path, so one broken row among
        // many can be found.
        SCOPED_TRACE(path.toStdString());
        QAction* a = znajdz(w, path);
        // ASSERT ends the whole test at the first entry that cannot be found, because the later
        // checks would dereference null.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(TFormManager::Tag(a), e.tag);
        // The Tag helper and the action's data() are compared separately, so a disagreement
        // between the two is caught.
        EXPECT_EQ(a->data().toInt(), e.tag);
        EXPECT_EQ(a->isVisible(), e.visible);
        // An empty handler string marks a row checked only for its state, such as a submenu or a
        // check item without a command.
        if (!*e.handler)
            continue;
        // QAction::trigger does nothing on a disabled action, so without this line the disabled
        // entries would record no command and fail on count.
        a->setEnabled(true); // "Edytuj" and "Usuń" of the context menu start disabled
        // Resetting before each trigger means count, handler and tag describe only this entry's
        // trigger, never a leftover from the row before.
        last = {};
        a->trigger();
        // Exactly one: zero means the entry is not connected, and two means it is connected twice
        // or also fires another action.
        EXPECT_EQ(last.count, 1);
        EXPECT_EQ(last.handler, QString::fromLatin1(e.handler));
        EXPECT_EQ(last.tag, e.tag);
    }
}

// Every tool button: hint, Tag, visibility, and its handler reached with its Tag.
TEST_F(MainWinTest, EveryToolButtonReachesItsHandlerWithItsTag)
{
    TFormManager& w = start();
    // The window is shown so that isVisible() reports each button's own visibility. Under a hidden
    // window every child reports false, and the rows that expect visible buttons would fail.
    w.show();
    Zapis last;
    przechwytuj(w, last);
    for (const Przycisk& p : kPrzyciski) {
        SCOPED_TRACE(p.name);
        auto* b = w.findChild<QToolButton*>(QString::fromLatin1(p.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(p.hint));
        EXPECT_EQ(TFormManager::Tag(b), p.tag);
        EXPECT_EQ(b->isVisible(), p.visible);
        EXPECT_FALSE(b->icon().isNull());
        // QAbstractButton::click does nothing on a disabled button; SpeedButtonUsun and
        // SpeedButtonEdytuj start disabled.
        b->setEnabled(true);
        last = {};
        b->click();
        // Unlike the menu test, the number of calls is not checked here, only which handler
        // received the click and with which Tag.
        EXPECT_EQ(last.handler, QString::fromLatin1(p.handler));
        EXPECT_EQ(last.tag, p.tag);
    }
    // The button's own text is "100%" even though its tooltip is the fit-to-page one it shares
    // with SpeedButton9.
    EXPECT_EQ(w.SpeedButton2->text(), QStringLiteral("100%"));
}

// Menus that run a handler when they open.
TEST_F(MainWinTest, OpeningMenusRunsTheirHandlers)
{
    TFormManager& w = start();
    Zapis last;
    przechwytuj(w, last);
    const struct {
        QMenu* menu;
        const char* handler;
    } cases[] = { { w.Edycja1, "Edycja1Click" }, { w.Usuzprojektu1, "Usuzprojektu1Click" },
        { w.Widok1, "Widok1Click" }, { w.Osobe1, "WstawZdjecie" },
        { w.PopupMenuPokazUkryj, "PopupMenuPokazUkryjPopup" },
        { w.PopupMenuPodreczne, "PopupMenuPodrecznePopup" } };
    for (const auto& c : cases) {
        last = {};
        // aboutToShow is emitted directly, so no pop-up has to open and no event loop is needed to
        // run the opening handlers.
        emit c.menu->aboutToShow();
        // Only the last recorded command is compared, so if opening a menu runs several handlers,
        // the one named here must be the last.
        EXPECT_EQ(last.handler, QString::fromLatin1(c.handler));
    }
}

// The context menu's "Edytuj" and "Usuń" and the tool bar's delete and edit start disabled; "Cofnij"
// carries Ctrl+Z; the pop-up PopupMenuWstawOsoby is opened by no control.
TEST_F(MainWinTest, StartStatesAndShortcuts)
{
    TFormManager& w = start();
    // These context-menu actions and the tool buttons at 615–616 are the same ones the command
    // tests must enable before they can trigger them.
    EXPECT_FALSE(w.Edytuj2->isEnabled());
    EXPECT_FALSE(w.Usu2->isEnabled());
    EXPECT_FALSE(w.SpeedButtonUsun->isEnabled());
    EXPECT_FALSE(w.SpeedButtonEdytuj->isEnabled());
    EXPECT_EQ(w.Cofnij1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Index 1 is read as it is, from both the menu array and the pop-up array, with no meaning
    // assumed for it beyond this test.
    EXPECT_TRUE(w.PokazMenu[1]->isChecked());
    EXPECT_TRUE(w.PokazPopup[1]->isChecked());
    // Every tool button of the window is checked, so no button may carry PopupMenuWstawOsoby as
    // its drop-down menu.
    for (QToolButton* b : w.findChildren<QToolButton*>())
        EXPECT_NE(b->menu(), w.PopupMenuWstawOsoby);
}
