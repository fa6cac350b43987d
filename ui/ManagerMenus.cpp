// The main window's command surface: the tool bar, the main menu and the pop-up menus, each entry
// wired to its handler with its Tag.
#include "ui/Managerunit.h"

#include "model/Globalneunit.h"
#include "ui/PageWidget.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

// Expands to the two arguments handler and handlerName: H(WstawTekst) becomes
// &TFormManager::WstawTekst, "WstawTekst". The name is what Uruchom logs, stores in
// OstatniaKomenda and hands to PrzechwycKomende, and what the entries carry in their "Handler"
// property.
#define H(handler) &TFormManager::handler, #handler

namespace {

// Builds gPathProgram + "/icons/" + name + ".png". An empty name gives an empty QIcon without
// touching the disk.
QIcon ikona(const QString& name)
{
    if (name.isEmpty())
        return {};
    return QIcon(gPathProgram + QStringLiteral("/icons/") + name + QStringLiteral(".png"));
}

// The Tag goes into the dynamic property "Tag", which is what Tag() reads. Actions also carry it
// in data().
void ustawTag(QObject* object, int tag)
{
    object->setProperty("Tag", tag);
    if (auto* action = qobject_cast<QAction*>(object))
        action->setData(tag);
}

// Both the submenu and its menu action get the Tag, so either one as a sender reads the same
// value. The action is named objectName + "Item".
QMenu* podmenu(QMenu* parent, const QString& caption, const QString& objectName, int tag = 0)
{
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(objectName);
    ustawTag(menu, tag);
    ustawTag(menu->menuAction(), tag);
    menu->menuAction()->setObjectName(objectName + QStringLiteral("Item"));
    return menu;
}

// The kinds of person the "insert person" menus offer, each with its Tag; "-" is a separator.
const struct {
    const char* caption;
    int tag;
} kOsoby[] = { { "Kobietę", 0 }, { "Mężczyznę", 1 }, { "-", 0 }, { "Dziewczynkę", 2 }, { "Chłopca", 3 },
    { "-", 0 }, { "Osobę główną", 4 }, { "-", 0 }, { "Mamę", 5 }, { "Tatę", 6 }, { "-", 0 }, { "Babcię", 7 },
    { "Dziadka", 8 } };

// Fills a menu with the person kinds: separators in place, add(caption, tag) for each entry.
template <class Add>
void dodajOsoby(QMenu* menu, Add add)
{
    // A row is a separator only when its caption is exactly "-". Every other row becomes an entry
    // through add.
    for (const auto& o : kOsoby) {
        if (QLatin1String(o.caption) == QLatin1String("-"))
            menu->addSeparator();
        else
            add(QString::fromUtf8(o.caption), o.tag);
    }
}

} // namespace

// A null sender, or one without a "Tag" property, reads as 0. Menus made directly by
// menuBar()->addMenu never get the property, so their aboutToShow handlers see 0.
int TFormManager::Tag(const QObject* sender)
{
    if (!sender)
        return 0;
    const QVariant tag = sender->property("Tag");
    return tag.isValid() ? tag.toInt() : 0;
}

// Every entry, button and aboutToShow connection in this file runs its handler through here. The
// command name is recorded and logged first; then PrzechwycKomende, when set, can take the command
// and return true, in which case the handler is not called.
void TFormManager::Uruchom(void (TFormManager::*handler)(QObject*), const char* handlerName, QObject* sender)
{
    OstatniaKomenda = QString::fromLatin1(handlerName);
    qCDebug(lcManager).noquote() << "command" << OstatniaKomenda << "Tag" << Tag(sender);
    if (PrzechwycKomende && PrzechwycKomende(handlerName, sender))
        return;
    (this->*handler)(sender);
}

// The action is parented to its menu. With a null handler it gets no "Handler" property and no
// connection, so triggering it does nothing; the recent-files placeholders use this. The lambda
// passes the action itself as sender, so the handler reads this entry's Tag.
QAction* TFormManager::DodajAkcje(QMenu* menu, const QString& caption, int tag,
    void (TFormManager::*handler)(QObject*), const char* handlerName, const QString& objectName)
{
    auto* action = new QAction(caption, menu);
    if (!objectName.isEmpty())
        action->setObjectName(objectName);
    ustawTag(action, tag);
    if (handler) {
        action->setProperty("Handler", QString::fromLatin1(handlerName));
        connect(action, &QAction::triggered, this,
            [this, action, handler, handlerName] { Uruchom(handler, handlerName, action); });
    }
    menu->addAction(action);
    return action;
}

// The tool bar gives the button's text and tooltip: an empty caption falls back to the hint.
QToolButton* TFormManager::DodajPrzycisk(const QString& objectName, const QString& caption,
    const QString& hint, const QString& icon, int tag, void (TFormManager::*handler)(QObject*),
    const char* handlerName)
{
    auto* button = new QToolButton(AdvPanel1);
    button->setObjectName(objectName);
    button->setText(caption.isEmpty() ? hint : caption);
    button->setToolTip(hint);
    button->setIcon(ikona(icon));
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true); // flat speed button
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFocusPolicy(Qt::NoFocus);
    ustawTag(button, tag);
    button->setProperty("Handler", QString::fromLatin1(handlerName));
    connect(button, &QToolButton::clicked, this,
        [this, button, handler, handlerName] { Uruchom(handler, handlerName, button); });
    // addWidget returns the tool bar's action for the button. Its object name, objectName +
    // "Slot", is how UtworzPasekNarzedzi finds it to hide the button.
    QAction* slot = AdvPanel1->addWidget(button);
    slot->setObjectName(objectName + QStringLiteral("Slot"));
    return button;
}

// Opens the menu under the button's bottom-left corner in global coordinates, or at the cursor
// when there is no button.
void TFormManager::PokazPopupPodPrzyciskiem(QMenu* menu, QToolButton* button)
{
    QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
    menu->popup(at);
}

// The buttons appear left to right in the order of the calls below. The bar can be neither moved
// nor floated.
void TFormManager::UtworzPasekNarzedzi()
{
    AdvPanel1 = new QToolBar(QStringLiteral("Narzędzia"), this);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    AdvPanel1->setMovable(false);
    AdvPanel1->setFloatable(false);
    AdvPanel1->setIconSize(QSize(32, 32));
    AdvPanel1->setMinimumHeight(41);
    // With PreventContextMenu the bar offers no context menu of its own on a right click.
    AdvPanel1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, AdvPanel1);

    SpeedButton5 = DodajPrzycisk(QStringLiteral("SpeedButton5"), {}, QStringLiteral("Nowy"),
        QStringLiteral("nowy"), 0, H(NowyZKreatora1Click));
    // The "Nowy" button is created and then hidden through its slot action, looked up by the name
    // set in DodajPrzycisk.
    AdvPanel1->findChild<QAction*>(QStringLiteral("SpeedButton5Slot"))->setVisible(false);
    SpeedButton4 = DodajPrzycisk(QStringLiteral("SpeedButton4"), {}, QStringLiteral("Otwórz"),
        QStringLiteral("otworz"), 0, H(Otwrz1Click));
    SpeedButton8 = DodajPrzycisk(QStringLiteral("SpeedButton8"), {}, QStringLiteral("Zapisz"),
        QStringLiteral("zapisz"), 0, H(Zapisz1Click));
    // Tag 10 is not one of the 300-dpi Tags (22, 33) that EksportdoPDF1Click remaps, so it is
    // passed on unchanged as the export kind at 144 dpi.
    SpeedButton6 = DodajPrzycisk(QStringLiteral("SpeedButton6"), {}, QStringLiteral("Eksportuj jako PDF"),
        QStringLiteral("eksportuj_pdf"), 10, H(EksportdoPDF1Click));
    AdvPanel1->addSeparator();
    SpeedButton7 = DodajPrzycisk(QStringLiteral("SpeedButton7"), {}, QStringLiteral("Pomniejsz"),
        QStringLiteral("pomniejsz"), 0, H(Pomiejsz));
    SpeedButton3 = DodajPrzycisk(QStringLiteral("SpeedButton3"), {}, QStringLiteral("Powiększ"),
        QStringLiteral("powieksz"), 0, H(Powieksz));
    // The scale label sits between the zoom buttons and starts as "1:100".
    LabelSkala = new QLabel(QStringLiteral("1:100"), AdvPanel1);
    LabelSkala->setObjectName(QStringLiteral("LabelSkala"));
    LabelSkala->setMinimumWidth(54);
    LabelSkala->setAlignment(Qt::AlignCenter);
    AdvPanel1->addWidget(LabelSkala);
    SpeedButton9
        = DodajPrzycisk(QStringLiteral("SpeedButton9"), {}, QStringLiteral("Dostosuj do rozmiaru strony"),
            QStringLiteral("dostosuj_do_strony"), 0, H(PowiekszDoStrony));
    SpeedButton2 = DodajPrzycisk(QStringLiteral("SpeedButton2"), QStringLiteral("100%"),
        QStringLiteral("Dostosuj do rozmiaru strony"), QStringLiteral("skala_100"), 0, H(Skala100procent));
    AdvPanel1->addSeparator();
    SpeedButtonUsun = DodajPrzycisk(QStringLiteral("SpeedButtonUsun"), {},
        QStringLiteral("Usuń zaznaczony element"), QStringLiteral("usun"), 0, H(Usu1Click));
    SpeedButtonEdytuj = DodajPrzycisk(QStringLiteral("SpeedButtonEdytuj"), {},
        QStringLiteral("Edytuj zaznaczony element"), QStringLiteral("edytuj"), 0, H(EdytujElement));
    SpeedButtonUsun->setEnabled(false);
    SpeedButtonEdytuj->setEnabled(false);
    AdvPanel1->addSeparator();
    // The clicked lambda passes this button as sender. WstawZdjecie compares it with
    // SpeedButtonWstawSinglePerson, which holds the same pointer once this assignment is done, and
    // only then shows the single-person pop-up.
    SpeedButtonWstawSinglePerson = DodajPrzycisk(QStringLiteral("SpeedButtonWstawSinglePerson"), {},
        QStringLiteral("Wstaw osobę"), QStringLiteral("wstaw_osobe"), 0, H(WstawZdjecie));
    SpeedButtonWstawPerson = DodajPrzycisk(QStringLiteral("SpeedButtonWstawPerson"), {},
        QStringLiteral("Wstaw wiele osób z wybranej grupy (wybierając zdjęcia)"),
        QStringLiteral("wstaw_wiele_osob"), 0, H(SpeedButtonWstawPersonClick));
    SpeedButton17 = DodajPrzycisk(QStringLiteral("SpeedButton17"), {}, QStringLiteral("Wstaw tekst"),
        QStringLiteral("wstaw_tekst"), 0, H(WstawTekst));
    SpeedButton16 = DodajPrzycisk(QStringLiteral("SpeedButton16"), {}, QStringLiteral("Wstaw obraz"),
        QStringLiteral("wstaw_obraz"), 0, H(WstawZdjecieInne));
    SpeedButton1 = DodajPrzycisk(QStringLiteral("SpeedButton1"), {}, QStringLiteral("Wstaw linię, strzałkę"),
        QStringLiteral("wstaw_linie"), 0, H(WstawLinie));
    AdvPanel1->addSeparator();
    // All five settings buttons call Ustawienia, which tells them apart by Tag (1, 2, 3, 4, 6).
    // The menus below reuse 2, 3, 4, 6 and add 7.
    SpeedButtonWstaw = DodajPrzycisk(QStringLiteral("SpeedButtonWstaw"), {},
        QStringLiteral("Pokaż/Ukryj elementy na widoku"), QStringLiteral("pokaz_ukryj"), 1, H(Ustawienia));
    SpeedButtonStrona = DodajPrzycisk(QStringLiteral("SpeedButtonStrona"), {},
        QStringLiteral("Ustawienia: Układ strony"), QStringLiteral("uklad_strony"), 2, H(Ustawienia));
    SpeedButtonMotyw = DodajPrzycisk(QStringLiteral("SpeedButtonMotyw"), {},
        QStringLiteral("Ustawienia: Motyw graficzny"), QStringLiteral("motyw_graficzny"), 3, H(Ustawienia));
    SpeedButtonElementyDekoracyjne = DodajPrzycisk(QStringLiteral("SpeedButtonElementyDekoracyjne"), {},
        QStringLiteral("Ustawienia: Elementy dekoracyjne"), QStringLiteral("elementy_dekoracyjne"), 4,
        H(Ustawienia));
    SpeedButton13 = DodajPrzycisk(QStringLiteral("SpeedButton13"), {}, QStringLiteral("Preferencje"),
        QStringLiteral("preferencje"), 6, H(Ustawienia));
}

// Builds the main menu. Widok1 is only created here and is filled by UtworzPopupy, so this must
// run first.
void TFormManager::UtworzMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    // --- Plik ---
    Plik1 = MainMenu1->addMenu(QStringLiteral("Plik"));
    Plik1->setObjectName(QStringLiteral("Plik1"));
    DodajAkcje(Plik1, QStringLiteral("Nowy"), 0, H(NowyProjekt), QStringLiteral("Nowy1"))
        ->setIcon(ikona(QStringLiteral("nowy")));
    DodajAkcje(Plik1, QStringLiteral("Nowy z kreatora ..."), 0, H(NowyZKreatora1Click),
        QStringLiteral("NowyZKreatora1"));
    DodajAkcje(Plik1, QStringLiteral("Nowy z własnego szablonu ..."), 0, H(Nowyzszablonu1Click),
        QStringLiteral("Nowyzszablonu1"));
    Plik1->addSeparator();
    DodajAkcje(Plik1, QStringLiteral("Otwórz..."), 0, H(Otwrz1Click), QStringLiteral("Otwrz1"))
        ->setIcon(ikona(QStringLiteral("otworz")));
    Plik1->addSeparator();
    DodajAkcje(Plik1, QStringLiteral("Zapisz"), 0, H(Zapisz1Click), QStringLiteral("Zapisz1"))
        ->setIcon(ikona(QStringLiteral("zapisz")));
    DodajAkcje(
        Plik1, QStringLiteral("Zapisz jako..."), 0, H(Zapiszjako1Click), QStringLiteral("Zapiszjako1"));
    DodajAkcje(Plik1, QStringLiteral("Zapisz jako szablon..."), 0, H(Zapiszjakoszablon1Click),
        QStringLiteral("Zapiszjakoszablon1"));
    DodajAkcje(Plik1, QStringLiteral("Zapisz jako szablon [bez zdjęć] ..."), 0,
        H(Zapiszjakoszablonbezzdj1Click), QStringLiteral("Zapiszjakoszablonbezzdj1"));
    Plik1->addSeparator();
    // This entry is created hidden; its handler is still connected.
    DodajAkcje(Plik1, QStringLiteral("Wczytaj ustawienia z szablonu..."), 0,
        H(Wczytajustawieniazszablonu1Click), QStringLiteral("Wczytajustawieniazszablonu1"))
        ->setVisible(false);
    Plik1->addSeparator();
    DodajAkcje(Plik1, QStringLiteral("Układ strony..."), 2, H(Ustawienia), QStringLiteral("Ukladstrony1"))
        ->setIcon(ikona(QStringLiteral("uklad_strony")));
    Plik1->addSeparator();
    DodajAkcje(Plik1, QStringLiteral("Ustaw jako tło pulpitu"), 0, H(UstawjakotapetnaPulpicie1Click),
        QStringLiteral("UstawjakotapetnaPulpicie1"))
        ->setIcon(ikona(QStringLiteral("tlo_pulpitu")));
    Plik1->addSeparator();
    // EksportdoPDF1Click takes Tags 1 (PDF), 3 (JPEG) and 2 (PNG) unchanged at 144 dpi. It maps 33
    // to JPEG and 22 to PNG at 300 dpi.
    Eksportujjako1 = podmenu(Plik1, QStringLiteral("Eksportuj jako"), QStringLiteral("Eksportujjako1"));
    DodajAkcje(
        Eksportujjako1, QStringLiteral("PDF..."), 1, H(EksportdoPDF1Click), QStringLiteral("EksportdoPDF1"))
        ->setIcon(ikona(QStringLiteral("eksportuj_pdf")));
    Eksportujjako1->addSeparator();
    DodajAkcje(
        Eksportujjako1, QStringLiteral("JPEG..."), 3, H(EksportdoPDF1Click), QStringLiteral("EksportJPEG1"))
        ->setIcon(ikona(QStringLiteral("eksportuj_jpeg")));
    DodajAkcje(
        Eksportujjako1, QStringLiteral("PNG..."), 2, H(EksportdoPDF1Click), QStringLiteral("EksportPNG1"))
        ->setIcon(ikona(QStringLiteral("eksportuj_png")));
    Eksportujjako1->addSeparator();
    DodajAkcje(Eksportujjako1, QStringLiteral("JPEG [300 dpi] ..."), 33, H(EksportdoPDF1Click),
        QStringLiteral("EksportJPEG300"));
    DodajAkcje(Eksportujjako1, QStringLiteral("PNG [300 dpi] ..."), 22, H(EksportdoPDF1Click),
        QStringLiteral("EksportPNG300"));
    Plik1->addSeparator();
    // The recent-files entries have no handler, and the whole submenu is hidden.
    Ostatnieuzywanepliki1
        = podmenu(Plik1, QStringLiteral("Ostatnie używane pliki"), QStringLiteral("Ostatnieuzywanepliki1"));
    DodajAkcje(Ostatnieuzywanepliki1, QStringLiteral("Plik 1"), 0, nullptr, "", QStringLiteral("Plik11"));
    DodajAkcje(Ostatnieuzywanepliki1, QStringLiteral("Plik 2"), 0, nullptr, "", QStringLiteral("Plik21"));
    Ostatnieuzywanepliki1->addSeparator();
    DodajAkcje(
        Ostatnieuzywanepliki1, QStringLiteral("Czyść listę"), 0, nullptr, "", QStringLiteral("Czysclisty1"));
    Ostatnieuzywanepliki1->menuAction()->setVisible(false);
    Plik1->addSeparator();
    DodajAkcje(Plik1, QStringLiteral("Zakończ"), 0, H(Zakoncz), QStringLiteral("Zakoncz1"));
    Plik1->addSeparator();
    DodajAkcje(Plik1, QStringLiteral("Konwert"), 0, H(Konert1Click), QStringLiteral("Konert1"))
        ->setVisible(false);

    // --- Edycja ---
    Edycja1 = MainMenu1->addMenu(QStringLiteral("Edycja"));
    Edycja1->setObjectName(QStringLiteral("Edycja1"));
    // Edycja1Click runs each time the menu opens, before its entries are shown, with Edycja1 as
    // sender and Tag 0.
    connect(Edycja1, &QMenu::aboutToShow, this, [this] { Uruchom(H(Edycja1Click), Edycja1); });
    Cofnij1 = DodajAkcje(Edycja1, QStringLiteral("Cofnij"), 0, H(Cofnij1Click), QStringLiteral("Cofnij1"));
    Cofnij1->setIcon(ikona(QStringLiteral("cofnij")));
    Cofnij1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Edycja1->addSeparator();
    Edytuj1 = DodajAkcje(Edycja1, QStringLiteral("Edytuj"), 0, H(EdytujElement), QStringLiteral("Edytuj1"));
    Edytuj1->setIcon(ikona(QStringLiteral("edytuj")));
    Edycja1->addSeparator();
    Usu1 = DodajAkcje(Edycja1, QStringLiteral("Usuń"), 0, H(Usu1Click), QStringLiteral("Usu1"));
    Usu1->setIcon(ikona(QStringLiteral("usun")));
    Edycja1->addSeparator();
    Usuzprojektu1 = podmenu(Edycja1, QStringLiteral("Usuń z projektu"), QStringLiteral("Usuzprojektu1"));
    connect(
        Usuzprojektu1, &QMenu::aboutToShow, this, [this] { Uruchom(H(Usuzprojektu1Click), Usuzprojektu1); });
    // The five "remove all" entries get Tags 1 to 5 in caption order: persons, pictures, texts,
    // lines, marks. UsunWszystkie[0] to [4] keep them.
    const QString usun[5] = { QStringLiteral("Wszystkie osoby"), QStringLiteral("Wszystkie obrazy"),
        QStringLiteral("Wszystkie teksty"), QStringLiteral("Wszystkie linie"),
        QStringLiteral("Wszystkie znaki (obszary przycinania)") };
    for (int i = 0; i < 5; ++i)
        UsunWszystkie[i] = DodajAkcje(Usuzprojektu1, usun[i], i + 1, H(Usudanezprojektu1Click),
            QStringLiteral("Usudanezprojektu%1").arg(i + 1));

    // --- Pokaż/Ukryj ---
    Widok1 = MainMenu1->addMenu(QStringLiteral("Pokaż/Ukryj"));
    Widok1->setObjectName(QStringLiteral("Widok1"));
    // Runs Widok1Click each time the show/hide menu opens.
    connect(Widok1, &QMenu::aboutToShow, this, [this] { Uruchom(H(Widok1Click), Widok1); });

    // --- Wstaw ---
    Wstaw1 = MainMenu1->addMenu(QStringLiteral("Wstaw"));
    Wstaw1->setObjectName(QStringLiteral("Wstaw1"));
    Osobe1 = podmenu(Wstaw1, QStringLiteral("Osobę"), QStringLiteral("Osobe1"));
    Osobe1->menuAction()->setIcon(ikona(QStringLiteral("wstaw_osobe")));
    // WstawZdjecie also runs when this submenu opens. With Osobe1 as sender it only clears the
    // modes and the group, and no pop-up appears.
    connect(Osobe1, &QMenu::aboutToShow, this, [this] { Uruchom(H(WstawZdjecie), Osobe1); });
    dodajOsoby(Osobe1,
        [this](const QString& caption, int tag) { DodajAkcje(Osobe1, caption, tag, H(WstawSinglePerson)); });
    Osobe1->addSeparator();
    // Tag 100 matches kGrupaZDanych in the insert code, so WstawSinglePerson arms the mode that
    // picks persons from the genealogical data.
    DodajAkcje(Osobe1, QStringLiteral("Z pliku WT"), 100, H(WstawSinglePerson), QStringLiteral("ZplikuWT1"));
    DodajAkcje(Wstaw1, QStringLiteral("Tekst"), 0, H(WstawTekst), QStringLiteral("Tekst1"))
        ->setIcon(ikona(QStringLiteral("wstaw_tekst")));
    DodajAkcje(Wstaw1, QStringLiteral("Obraz"), 0, H(WstawZdjecieInne), QStringLiteral("Obraz1"))
        ->setIcon(ikona(QStringLiteral("wstaw_obraz")));
    DodajAkcje(Wstaw1, QStringLiteral("Linię"), 0, H(WstawLinie), QStringLiteral("Linie1"))
        ->setIcon(ikona(QStringLiteral("wstaw_linie")));
    Wstaw1->addSeparator();
    Znakclipregion1
        = podmenu(Wstaw1, QStringLiteral("Znak (obszar przycinania)..."), QStringLiteral("Znakclipregion1"));
    Znakclipregion1->menuAction()->setIcon(ikona(QStringLiteral("znak")));
    // Each mark's Tag is the character code of its digit caption. For example, "0" gets 48 and "7"
    // gets 55.
    for (int digit = 0; digit <= 9; ++digit)
        DodajAkcje(Znakclipregion1, QString::number(digit), 48 + digit, H(Znakclipregion1Click),
            QStringLiteral("Znak%1").arg(digit));
    DodajAkcje(
        Znakclipregion1, QStringLiteral("Tree"), 65, H(Znakclipregion1Click), QStringLiteral("ZnakTree"))
        ->setVisible(false);
    Znakclipregion1->addSeparator();
    // The tutorial entry in this submenu calls its own handler, not Znakclipregion1Click.
    DodajAkcje(Znakclipregion1, QStringLiteral("Poradnik filmowy"), 0,
        H(PoradnikifilmowenakanaleYouTube1Click), QStringLiteral("Poradnikfilmowy1"));
    Wstaw1->addSeparator();
    DodajAkcje(Wstaw1, QStringLiteral("Kreator ..."), 0, H(Kreator1Click), QStringLiteral("Kreator1"))
        ->setVisible(false);
    Wstaw1->addSeparator();
    DodajAkcje(Wstaw1, QStringLiteral("Współmałżonków i dzieci wybranej osoby"), 0,
        H(Wstawwspolmalonkowidzieci), QStringLiteral("Wstawwspolmalonkowidzieci1"))
        ->setVisible(false);
    DodajAkcje(
        Wstaw1, QStringLiteral("Rodziców wybranej osoby"), 0, H(Dzieci1Click), QStringLiteral("Dzieci1"))
        ->setVisible(false);

    // --- Nawigacja ---
    Nawigacja1 = MainMenu1->addMenu(QStringLiteral("Nawigacja"));
    Nawigacja1->setObjectName(QStringLiteral("Nawigacja1"));
    DodajAkcje(Nawigacja1, QStringLiteral("Powiększ"), 0, H(Powieksz), QStringLiteral("Powieksz1"))
        ->setIcon(ikona(QStringLiteral("powieksz")));
    DodajAkcje(Nawigacja1, QStringLiteral("Pomniejsz"), 0, H(Pomiejsz), QStringLiteral("Pomniejsz1"))
        ->setIcon(ikona(QStringLiteral("pomniejsz")));
    DodajAkcje(Nawigacja1, QStringLiteral("Dostosuj do rozmiaru strony"), 0, H(PowiekszDoStrony),
        QStringLiteral("Dostosujdorozmiarustrony1"))
        ->setIcon(ikona(QStringLiteral("dostosuj_do_strony")));

    // --- Ustawienia ---
    Ustawienia1 = MainMenu1->addMenu(QStringLiteral("Ustawienia"));
    Ustawienia1->setObjectName(QStringLiteral("Ustawienia1"));
    DodajAkcje(
        Ustawienia1, QStringLiteral("Układ strony..."), 2, H(Ustawienia), QStringLiteral("Ukladstrony2"))
        ->setIcon(ikona(QStringLiteral("uklad_strony")));
    DodajAkcje(Ustawienia1, QStringLiteral("Motyw graficzny..."), 3, H(Ustawienia), QStringLiteral("Motyw1"))
        ->setIcon(ikona(QStringLiteral("motyw_graficzny")));
    DodajAkcje(Ustawienia1, QStringLiteral("Elementy dekoracyjne..."), 4, H(Ustawienia),
        QStringLiteral("Elementydekoracyjne1"))
        ->setIcon(ikona(QStringLiteral("elementy_dekoracyjne")));
    Ustawienia1->addSeparator();
    DodajAkcje(
        Ustawienia1, QStringLiteral("Preferencje..."), 6, H(Ustawienia), QStringLiteral("Preferencje1"))
        ->setIcon(ikona(QStringLiteral("preferencje")));
    DodajAkcje(Ustawienia1, QStringLiteral("Domyślne wartości..."), 7, H(Ustawienia),
        QStringLiteral("Domyslnewartosci1"));

    // --- Pomoc ---
    Pomoc1 = MainMenu1->addMenu(QStringLiteral("Pomoc"));
    Pomoc1->setObjectName(QStringLiteral("Pomoc1"));
    DodajAkcje(Pomoc1, QStringLiteral("Pomoc do programu Tarnika"), 0, H(Wywietlpomoc1Click),
        QStringLiteral("Wywietlpomoc1"))
        ->setIcon(ikona(QStringLiteral("pomoc")));
    DodajAkcje(Pomoc1, QStringLiteral("Poradniki filmowe na kanale YouTube"), 0,
        H(PoradnikifilmowenakanaleYouTube1Click), QStringLiteral("PoradnikifilmowenakanaleYouTube1"));
    Pomoc1->addSeparator();
    DodajAkcje(
        Pomoc1, QStringLiteral("Szybki start..."), 0, H(Szybkistart1Click), QStringLiteral("Szybkistart1"));
    Pomoc1->addSeparator();
    DodajAkcje(Pomoc1, QStringLiteral("Sprawdź, czy jest nowa wersja programu"), 0, H(Sprawdz),
        QStringLiteral("Sprawdczyjestnowawersjaprogramu1"));
    Pomoc1->addSeparator();
    DodajAkcje(Pomoc1, QStringLiteral("Tarnika - informacje"), 0, H(Oprogramie1Click),
        QStringLiteral("Oprogramie1"));
}

// The show/hide entries: the same nine entries in the menu "Pokaż/Ukryj" and in its pop-up.
static void dodajPozycjePokaz(TFormManager* self, QMenu* menu, QAction** items, QMenu** lines,
    const QString& prefix, const std::function<QAction*(QMenu*, const QString&, int, const QString&)>& add,
    const std::function<QMenu*(QMenu*, const QString&, int, const QString&)>& sub)
{
    items[2] = add(menu, QStringLiteral("Pokaż osoby"), 2, prefix + QStringLiteral("Pokazosoby"));
    items[1]
        = add(menu, QStringLiteral("Pokaż podpisy dla osób"), 1, prefix + QStringLiteral("PokazPodpisyOsob"));
    for (int i = 0; i < 3; ++i)
        lines[i] = sub(menu, QStringLiteral("Wyświetl w linii #%1").arg(i + 1), (i + 1) * 100,
            prefix + QStringLiteral("Linia%1").arg(i + 1));
    menu->addSeparator();
    items[3] = add(menu, QStringLiteral("Pokaż obrazy"), 3, prefix + QStringLiteral("Pokazobrazy"));
    items[4] = add(menu, QStringLiteral("Pokaż teksty"), 4, prefix + QStringLiteral("Pokazteksty"));
    items[5] = add(menu, QStringLiteral("Pokaż linie"), 5, prefix + QStringLiteral("Pokazlinie"));
    // All five show/hide entries are checkable and start checked.
    for (int tag = 1; tag <= 5; ++tag) {
        items[tag]->setCheckable(true);
        items[tag]->setChecked(true);
    }
    Q_UNUSED(self);
}

void TFormManager::UtworzPopupy()
{
    // Every show/hide entry in both menus runs PokazPodpisyOsobClick, which tells them apart by
    // Tag.
    auto add = [this](QMenu* menu, const QString& caption, int tag, const QString& name) {
        return DodajAkcje(menu, caption, tag, H(PokazPodpisyOsobClick), name);
    };
    auto sub = [](QMenu* menu, const QString& caption, int tag, const QString& name) {
        return podmenu(menu, caption, name, tag);
    };
    // The main menu's copy uses Widok1 from UtworzMenu, with the prefix "Menu" in the object
    // names. The pop-up's copy below uses "Popup", so the two sets have distinct names.
    dodajPozycjePokaz(this, Widok1, PokazMenu, LinieMenu, QStringLiteral("Menu"), add, sub);

    // Each pop-up is parented to the main window.
    PopupMenuPokazUkryj = new QMenu(this);
    PopupMenuPokazUkryj->setObjectName(QStringLiteral("PopupMenuPokazUkryj"));
    connect(PopupMenuPokazUkryj, &QMenu::aboutToShow, this,
        [this] { Uruchom(H(PopupMenuPokazUkryjPopup), PopupMenuPokazUkryj); });
    dodajPozycjePokaz(this, PopupMenuPokazUkryj, PokazPopup, LiniePopup, QStringLiteral("Popup"), add, sub);

    PopupMenuWstawMulti = new QMenu(this);
    PopupMenuWstawMulti->setObjectName(QStringLiteral("PopupMenuWstawMulti"));
    // The multi-person Tags are 0 to 3 and 9. inne1Click passes them as the group, and WstawZPliku
    // turns any out-of-range group into group 4.
    DodajAkcje(PopupMenuWstawMulti, QStringLiteral("Kobiety"), 0, H(inne1Click));
    DodajAkcje(PopupMenuWstawMulti, QStringLiteral("Mężczyźni"), 1, H(inne1Click));
    PopupMenuWstawMulti->addSeparator();
    DodajAkcje(PopupMenuWstawMulti, QStringLiteral("Dziewczynki"), 2, H(inne1Click));
    DodajAkcje(PopupMenuWstawMulti, QStringLiteral("Chłopcy"), 3, H(inne1Click));
    PopupMenuWstawMulti->addSeparator();
    DodajAkcje(PopupMenuWstawMulti, QStringLiteral("Bez określenia grupy"), 9, H(inne1Click));

    PopupMenuWstawPersonSingle = new QMenu(this);
    PopupMenuWstawPersonSingle->setObjectName(QStringLiteral("PopupMenuWstawPersonSingle"));
    // The same kOsoby list as the "Wstaw > Osobę" submenu, with group Tags 0 to 8, feeding
    // WstawSinglePerson.
    dodajOsoby(PopupMenuWstawPersonSingle, [this](const QString& caption, int tag) {
        DodajAkcje(PopupMenuWstawPersonSingle, caption, tag, H(WstawSinglePerson));
    });
    PopupMenuWstawPersonSingle->addSeparator();
    DodajAkcje(
        PopupMenuWstawPersonSingle, QStringLiteral("Osobę/Osoby z pliku WT"), 100, H(WstawSinglePerson));
    PopupMenuWstawPersonSingle->addSeparator();

    PopupMenuWstawOsoby = new QMenu(this);
    PopupMenuWstawOsoby->setObjectName(QStringLiteral("PopupMenuWstawOsoby"));
    DodajAkcje(PopupMenuWstawOsoby, QStringLiteral("Wstaw współmałżonków i dzieci wybranej osoby"), 0,
        H(Wstawwspolmalonkowidzieci));
    DodajAkcje(PopupMenuWstawOsoby, QStringLiteral("Wstaw rodziców wybranej osoby"), 0, H(Dzieci1Click));

    // --- the page's context menu ---
    PopupMenuPodreczne = new QMenu(this);
    PopupMenuPodreczne->setObjectName(QStringLiteral("PopupMenuPodreczne"));
    // PopupMenuPodrecznePopup runs each time the page's context menu opens.
    connect(PopupMenuPodreczne, &QMenu::aboutToShow, this,
        [this] { Uruchom(H(PopupMenuPodrecznePopup), PopupMenuPodreczne); });
    Wstawosobe2 = podmenu(PopupMenuPodreczne, QStringLiteral("Wstaw osobę"), QStringLiteral("Wstawosobe2"));
    Wstawosobe2->menuAction()->setIcon(ikona(QStringLiteral("wstaw_osobe")));
    // The context menu's persons get 100 + group, so Wstawtekst2Click reads them in its 100 to 108
    // range; for example, "Mamę" (5) gets 105.
    dodajOsoby(Wstawosobe2, [this](const QString& caption, int tag) {
        DodajAkcje(Wstawosobe2, caption, 100 + tag, H(Wstawtekst2Click));
    });
    // Tags 4, 1, 3 and 5 are the person-from-WT, text, picture and line inserts that
    // Wstawtekst2Click switches on.
    WstawosobezplikuWT1 = DodajAkcje(PopupMenuPodreczne, QStringLiteral("Wstaw osobę z pliku WT"), 4,
        H(Wstawtekst2Click), QStringLiteral("WstawosobezplikuWT1"));
    Wstawtekst2 = DodajAkcje(PopupMenuPodreczne, QStringLiteral("Wstaw tekst"), 1, H(Wstawtekst2Click),
        QStringLiteral("Wstawtekst2"));
    Wstawtekst2->setIcon(ikona(QStringLiteral("wstaw_tekst")));
    Wstawobraz2 = DodajAkcje(PopupMenuPodreczne, QStringLiteral("Wstaw obraz"), 3, H(Wstawtekst2Click),
        QStringLiteral("Wstawobraz2"));
    Wstawobraz2->setIcon(ikona(QStringLiteral("wstaw_obraz")));
    Wstawlinie2 = DodajAkcje(PopupMenuPodreczne, QStringLiteral("Wstaw linię"), 5, H(Wstawtekst2Click),
        QStringLiteral("Wstawlinie2"));
    Wstawlinie2->setIcon(ikona(QStringLiteral("wstaw_linie")));
    PopupMenuPodreczne->addSeparator();
    Edytuj2 = DodajAkcje(
        PopupMenuPodreczne, QStringLiteral("Edytuj"), 0, H(EdytujElement), QStringLiteral("Edytuj2"));
    Edytuj2->setIcon(ikona(QStringLiteral("edytuj")));
    // Edit starts disabled.
    Edytuj2->setEnabled(false);
    PopupMenuPodreczne->addSeparator();
    Kopiuj1 = DodajAkcje(
        PopupMenuPodreczne, QStringLiteral("Kopiuj"), 0, H(Kopiuj1Click), QStringLiteral("Kopiuj1"));
    Kopiuj1->setIcon(ikona(QStringLiteral("kopiuj")));
    Wklej1 = DodajAkcje(
        PopupMenuPodreczne, QStringLiteral("Wklej"), 0, H(Wklej1Click), QStringLiteral("Wklej1"));
    Wklej1->setIcon(ikona(QStringLiteral("wklej")));
    PopupMenuPodreczne->addSeparator();
    // The "connect with clipping area" submenu is created empty.
    Polaczzobszarem1 = podmenu(PopupMenuPodreczne, QStringLiteral("Połącz z obszarem przycinania"),
        QStringLiteral("Polaczzobszarem1"));
    Usuclip1 = DodajAkcje(PopupMenuPodreczne, QStringLiteral("Usuń z obszarem przycinania"), 0,
        H(Usuclip1Click), QStringLiteral("Usuclip1"));
    PopupMenuPodreczne->addSeparator();
    DodajAkcje(PopupMenuPodreczne, QStringLiteral("Dostosuj wymiary zdjęć osób..."), 0,
        H(Dostosujwymiaryzdj1Click), QStringLiteral("Dostosujwymiaryzdj1"))
        ->setVisible(false);
    PopupMenuPodreczne->addSeparator();
    QMenu* zaznacz = podmenu(
        PopupMenuPodreczne, QStringLiteral("Zaznacz wszystkie"), QStringLiteral("Zaznaczwszystkie1"));
    zaznacz->menuAction()->setIcon(ikona(QStringLiteral("zaznacz")));
    // ZaznaczoObiekty Tags: 1 persons, 3 texts, 2 pictures, 4 lines, 10 deselect all. The menu
    // order differs from the numeric order.
    DodajAkcje(zaznacz, QStringLiteral("Osoby"), 1, H(ZaznaczoObiekty));
    DodajAkcje(zaznacz, QStringLiteral("Teksty"), 3, H(ZaznaczoObiekty));
    DodajAkcje(zaznacz, QStringLiteral("Obrazy"), 2, H(ZaznaczoObiekty));
    DodajAkcje(zaznacz, QStringLiteral("Linie"), 4, H(ZaznaczoObiekty));
    zaznacz->addSeparator();
    DodajAkcje(zaznacz, QStringLiteral("Odznacz wszystko"), 10, H(ZaznaczoObiekty));
    PopupMenuPodreczne->addSeparator();
    Wyrownaj1 = podmenu(PopupMenuPodreczne, QStringLiteral("Wyrównaj"), QStringLiteral("Wyrownaj1"));
    QMenu* poziomo = podmenu(Wyrownaj1, QStringLiteral("poziomo"), QStringLiteral("Poziomo1"));
    // Wysrownajobiekty receives odd Tags for horizontal alignment (1 left, 3 centre, 5 right). The
    // vertical entries below use even Tags (2 top, 4 centre, 6 bottom).
    DodajAkcje(poziomo, QStringLiteral("do lewej"), 1, H(Wysrownajobiekty));
    DodajAkcje(poziomo, QStringLiteral("do środka"), 3, H(Wysrownajobiekty));
    DodajAkcje(poziomo, QStringLiteral("do prawej"), 5, H(Wysrownajobiekty));
    QMenu* pionowo = podmenu(Wyrownaj1, QStringLiteral("pionowo"), QStringLiteral("Pionowo1"));
    DodajAkcje(pionowo, QStringLiteral("do góry"), 2, H(Wysrownajobiekty));
    DodajAkcje(pionowo, QStringLiteral("do środka"), 4, H(Wysrownajobiekty));
    DodajAkcje(pionowo, QStringLiteral("do dołu"), 6, H(Wysrownajobiekty));
    PopupMenuPodreczne->addSeparator();
    Rozmiesc1 = podmenu(PopupMenuPodreczne, QStringLiteral("Rozmieść"), QStringLiteral("Rozmiesc1"));
    // Both "arrange" entries have Tag 0 and call their own handlers.
    DodajAkcje(Rozmiesc1, QStringLiteral("Przesuń na wierzch"), 0, H(Nagr1Click), QStringLiteral("Nagr1"));
    DodajAkcje(Rozmiesc1, QStringLiteral("Przesuń na spód"), 0, H(Naspd1Click), QStringLiteral("Naspd1"));
    PopupMenuPodreczne->addSeparator();
    Usu2 = DodajAkcje(PopupMenuPodreczne, QStringLiteral("Usuń"), 0, H(Usu1Click), QStringLiteral("Usu2"));
    Usu2->setIcon(ikona(QStringLiteral("usun")));
    // Delete starts disabled.
    Usu2->setEnabled(false);
}
