#pragma once
// The main window: the one window that stays open while the program runs and owns every command.
//
// The class is declared here whole; its definitions are split by command group:
//   ManagerStart.cpp   start-up, folders, cursors, first activation and resize, caption, view refresh,
//                      project open (OtworzProjekt), settings file glue, trace log
//   ManagerMenus.cpp   tool bar, main menu and pop-up menus, their wiring
//   ManagerView.cpp    show/hide, caption lines, settings dialog, help, quick start, about, version
//                      check, the opening of an item editor (EdytujObiekt), zoom label (PokazSkale)
//   ManagerMouse.cpp   mouse, wheel and keyboard editing on the page, zoom commands
//   ManagerInsert.cpp  insert modes and the insert dispatcher
//   ManagerProject.cpp project commands (new, open, save, templates, close question)
//   ManagerEdit.cpp    editing commands (delete, select, align, order, copy, paste, undo, clip regions)
//   ManagerExport.cpp  export and wallpaper commands
//
// Command handlers take the sender (the QAction or tool button that ran them) like the platform's
// handlers do; commands that share a handler read the sender's Tag (Tag()).

#include <QCursor>
#include <QList>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMap>
#include <QPoint>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;
class GF_WachlarzProjekt;
struct GF_DaneItem;
class PageWidget;
class PostepOtwierania;
struct WynikUstawien;

/// The main window's trace log (formerly a memo on a hidden panel): "tarnika.manager".
Q_DECLARE_LOGGING_CATEGORY(lcManager)

/// Screen cursor numbers of the program's own cursors.
enum KursorProgramu : int {
    crPrzesun = 20, ///< move / pan
    crWstawTekst = 21,
    crWstawOsobe = 22,
    crWstawObraz = 23,
    crWstawOsoby = 24,
    crWstawLinie = 25,
};

/// Export kind of the wallpaper picture (EksportujDoPliku).
inline constexpr int kEksportTapeta = 100;

class TFormManager : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormManager(QWidget* parent = nullptr);
    ~TFormManager() override;

    // ----- fields (in the order of the form) -----
    int KursorPrzesun = 0; ///< cursor numbers of the move/pan cursor and of the insert modes
    int KursorTekst = 0;
    int KursorOsoba = 0;
    int KursorOsoby = 0;
    int KursorObraz = 0;
    int KursorLinia = 0;
    GF_WachlarzProjekt* Projekt = nullptr; ///< the current project (gProjekt); never replaced
    QString PlikProjektu; ///< file of the open project; empty for a new, unnamed project
    bool PierwszaAktywacja = true; ///< the next activation is the first one
    bool PierwszaZmianaRozmiaru = false; ///< the next resize is the first one after the first activation
    bool PokazKreatorPoStarcie = false; ///< the first resize queues the template chooser
    bool Zmodyfikowany = false; ///< the project has unsaved changes
    bool PodwojneKlikniecie = false; ///< the current press is the second press of a double click
    bool TrybTekst = false; ///< insert modes
    bool TrybObraz = false;
    bool TrybLinia = false;
    bool WstawianieTrwa = false; ///< an insert started by the current press runs; the release is ignored
    bool TrybOsoba = false;
    bool TrybOsobyZPlikow = false;
    int BuforKopii = -1; ///< id of the copied item, -1 none
    void* SlotyWachlarza = nullptr; ///< ancestor-fan slot table, owned by the fan builder
    int GrupaWstawiania = -1; ///< group of the pending person insert (0..9), 100 data file, -1 none
    QPoint PunktMyszy; ///< client point of the last press on the drawing surface
    bool PrawyPrzycisk = false; ///< the last press was the right button
    bool LiniaZMenu = false; ///< the pending line insert comes from the context menu
    /// The last project that could not be read at start-up (its message is queued), else empty.
    QString NieudanyOstatniProjekt;
    /// The last project whose opening at start-up the user cancelled: the settings keep naming it
    /// while the window holds no project of a file (until a project is opened or saved).
    QString ZachowanyOstatniProjekt;
    /// A project is being opened: resizes and paints of the window wait for its end.
    bool Otwieranie = false;

    // ----- controls (objectName = the field's name) -----
    QToolBar* AdvPanel1 = nullptr; ///< the tool bar
    QToolButton* SpeedButton5 = nullptr; ///< "Nowy" (hidden)
    QToolButton* SpeedButton4 = nullptr; ///< "Otwórz"
    QToolButton* SpeedButton8 = nullptr; ///< "Zapisz"
    QToolButton* SpeedButton6 = nullptr; ///< "Eksportuj jako PDF" (Tag 10)
    QToolButton* SpeedButton7 = nullptr; ///< "Pomniejsz"
    QToolButton* SpeedButton3 = nullptr; ///< "Powiększ"
    QLabel* LabelSkala = nullptr; ///< zoom label "1:NN"
    QToolButton* SpeedButton9 = nullptr; ///< "Dostosuj do rozmiaru strony"
    QToolButton* SpeedButton2 = nullptr; ///< "100%"
    QToolButton* SpeedButtonUsun = nullptr;
    QToolButton* SpeedButtonEdytuj = nullptr;
    QToolButton* SpeedButtonWstawSinglePerson = nullptr;
    QToolButton* SpeedButtonWstawPerson = nullptr;
    QToolButton* SpeedButton17 = nullptr; ///< "Wstaw tekst"
    QToolButton* SpeedButton16 = nullptr; ///< "Wstaw obraz"
    QToolButton* SpeedButton1 = nullptr; ///< "Wstaw linię, strzałkę"
    QToolButton* SpeedButtonWstaw = nullptr; ///< "Pokaż/Ukryj elementy na widoku" (Tag 1)
    QToolButton* SpeedButtonStrona = nullptr; ///< Tag 2
    QToolButton* SpeedButtonMotyw = nullptr; ///< Tag 3
    QToolButton* SpeedButtonElementyDekoracyjne = nullptr; ///< Tag 4
    QToolButton* SpeedButton13 = nullptr; ///< "Preferencje" (Tag 6)
    QWidget* AdvPanel3 = nullptr; ///< client panel
    QWidget* PanelBack = nullptr; ///< holds the drawing surface
    PageWidget* PaintBoxDraw = nullptr; ///< the drawing surface
    QWidget* AdvPanel2 = nullptr; ///< hidden side panel with "+" and "-"
    QPushButton* Button5 = nullptr; ///< "+"
    QPushButton* Button6 = nullptr; ///< "-"
    QWidget* Panel1 = nullptr; ///< bottom panel
    QLabel* HTMLabel1 = nullptr; ///< link to the video tutorials

    // ----- menus -----
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Plik1 = nullptr;
    QMenu* Eksportujjako1 = nullptr;
    QMenu* Ostatnieuzywanepliki1 = nullptr;
    QMenu* Edycja1 = nullptr;
    QMenu* Usuzprojektu1 = nullptr;
    QMenu* Widok1 = nullptr; ///< "Pokaż/Ukryj"
    QMenu* Wstaw1 = nullptr;
    QMenu* Osobe1 = nullptr;
    QMenu* Znakclipregion1 = nullptr;
    QMenu* Nawigacja1 = nullptr;
    QMenu* Ustawienia1 = nullptr;
    QMenu* Pomoc1 = nullptr;
    QMenu* PopupMenuWstawMulti = nullptr;
    QMenu* PopupMenuWstawPersonSingle = nullptr;
    QMenu* PopupMenuWstawOsoby = nullptr;
    QMenu* PopupMenuPokazUkryj = nullptr;
    QMenu* PopupMenuPodreczne = nullptr;
    QMenu* Polaczzobszarem1 = nullptr; ///< context "Połącz z obszarem przycinania" (built at opening)
    // entries read or changed by the commands
    QAction* Cofnij1 = nullptr; ///< "Cofnij"
    QAction* Edytuj1 = nullptr; ///< menu "Edytuj"
    QAction* Usu1 = nullptr; ///< menu "Usuń"
    QAction* Edytuj2 = nullptr; ///< context "Edytuj"
    QAction* Usu2 = nullptr; ///< context "Usuń"
    QAction* Kopiuj1 = nullptr;
    QAction* Wklej1 = nullptr;
    QAction* Usuclip1 = nullptr; ///< "Usuń z obszarem przycinania"
    QMenu* Wyrownaj1 = nullptr; ///< "Wyrównaj"
    QMenu* Rozmiesc1 = nullptr; ///< "Rozmieść"
    QMenu* Wstawosobe2 = nullptr; ///< context "Wstaw osobę"
    QAction* WstawosobezplikuWT1 = nullptr;
    QAction* Wstawtekst2 = nullptr;
    QAction* Wstawobraz2 = nullptr;
    QAction* Wstawlinie2 = nullptr;
    /// Entries of "Usuń z projektu" in the order of the Tags 1 to 5.
    QAction* UsunWszystkie[5] = {};
    /// The show/hide entries of the menu "Pokaż/Ukryj" and of the pop-up, indexed by Tag (1..5).
    QAction* PokazMenu[6] = {};
    QAction* PokazPopup[6] = {};
    /// The three caption-line submenus of the menu and of the pop-up (line 1..3 at 0..2).
    QMenu* LinieMenu[3] = {};
    QMenu* LiniePopup[3] = {};

    // ----- start-up, caption, view refresh (ManagerStart.cpp) -----
    /// Loads a cursor file into the cursor table under number; fallback (a stock cursor number) when
    /// it cannot be loaded. A ".cur" that the image readers refuse is tried as the ".png" beside it with
    /// the hot spot of "cursors.txt".
    int WczytajKursor(const QString& file, int number, int fallback);
    /// The cursor of a cursor number: a table entry, a stock cursor (KursorStandardowy) or the arrow.
    QCursor Kursor(int number) const;
    /// The cursor number that stands for a stock cursor shape (negative numbers).
    static int KursorStandardowy(Qt::CursorShape shape);
    /// True when the cursor table holds the number (its file was loaded).
    bool MaKursor(int number) const;
    /// Shows the cursor of a number on the drawing surface (0: the default arrow).
    void UstawKursor(int number);
    /// Folders, theme catalog, caption-line list, settings load.
    void UstawSciezki();
    /// Sets the modified flag and rebuilds the caption.
    void UstawModyfikacje(bool modified);
    /// "Tarnika v. <version> | <file or Nowy projekt>[ *]".
    QString Tytul() const;
    /// Brings the view in line with the current project (picture reload, page size, fit, paint). With
    /// an open's progress, each pass reports to it and stops when the user cancels: false then, with
    /// the view to be put back by the caller.
    bool OdswiezWidok(PostepOtwierania* postep = nullptr);
    /// Trace log line (logging category lcManager).
    void DodajLog(const QString& where, const QString& what);
    /// Loads a project or template file into the current project. On success: copy buffer and undo
    /// emptied, delete/edit disabled, the window's path set (asNew: emptied, with the project's),
    /// the view refreshed when asked, caption not modified. On failure nothing of the current
    /// project, path, undo, view or caption changes and error receives a message naming the file.
    /// The whole open (the read, the pictures, the first paint) shows its progress after half a second
    /// and can be cancelled at any point: then cancelled is set, error receives the text that tells
    /// the cancel, and everything stays as it was. An exception (no memory) puts everything back
    /// before it leaves.
    bool OtworzProjekt(const QString& fileName, bool asNew, bool refresh, QString* error = nullptr,
        bool* cancelled = nullptr);
    /// Tells the outcome of an open that did not succeed: a cancel as information, a failure as an
    /// error.
    void ZglosNieotwarty(bool cancelled, const QString& text);
    /// Settings file: load = true reads it into the program-wide variables (PlikProjektu := LastProject),
    /// false writes them (LastProject := PlikProjektu).
    void UstawieniaProgramu(bool load);
    /// Path of the empty template of the program folder.
    static QString PustySzablon();
    /// The program folder to use instead of the executable's (tests); empty: the executable's.
    static QString FolderProgramu;
    /// Sizes the drawing surface's canvas and hands it to the view at the fit zoom.
    void PrzygotujPowierzchnie();

    // ----- event handlers of the form -----
    void FormActivate();
    void FormResize();
    void PanelBackResize();
    void PaintBoxDrawPaint();
    /// Close question and settings save; true when the window may close (ManagerProject.cpp).
    bool FormClose();
    void Zakoncz(QObject* sender = nullptr);

    // ----- mouse, wheel, keys and zoom (ManagerMouse.cpp) -----
    void PaintBoxDrawMouseDown(
        Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y, bool doubleClick = false);
    void PaintBoxDrawMouseMove(Qt::KeyboardModifiers shift, int X, int Y);
    void PaintBoxDrawMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void PaintBoxDrawDblClick();
    /// screenPos in global coordinates; returns whether the wheel was handled.
    bool FormMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta, const QPoint& screenPos);
    /// key is a Qt::Key; keypad keys carry Qt::KeypadModifier in shift.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    /// Runs before the key reaches FormKeyDown; true when the key was handled.
    bool FormShortCut(int key, Qt::KeyboardModifiers shift);
    void Powieksz(QObject* sender = nullptr);
    void Pomiejsz(QObject* sender = nullptr);
    void PowiekszDoStrony(QObject* sender = nullptr);
    void Skala100procent(QObject* sender = nullptr);
    /// Zoom step about a view point (-2, -2: the centre) unless labelOnly; then the label "1:" + zoom %.
    void PokazSkale(bool zoomIn, int x, int y, bool labelOnly); // ManagerView.cpp
    /// Client point of the drawing surface to page-area point (truncated); false off the page.
    bool PunktNaStronie(int X, int Y, int& x, int& y) const;
    /// Enables delete (one or more selected) and edit (exactly one) on the tool bar and context menu.
    void UstawPrzyciskiZaznaczenia();

    // ----- insert modes (ManagerInsert.cpp) -----
    bool WstawWPunkcie(int x, int y, bool duringPress);
    /// Places a picture (or a person with the photo) from a file. A picture that cannot be read adds
    /// nothing: false, with the message for the user in `error`.
    bool WstawZPliku(bool asPicture, const QString& fileName, double pageX, double pageY, double& width,
        double& height, bool select, QString* error = nullptr);
    void ZakonczZaznaczenie();
    bool JestTrybWstawiania() const;
    /// Disarms all five insert modes (ManagerView.cpp).
    void WylaczTrybyWstawiania();
    void UstawDomyslnyTekst(GF_DaneItem& item);
    void WstawTekst(QObject* sender = nullptr);
    void WstawZdjecieInne(QObject* sender = nullptr);
    void WstawLinie(QObject* sender = nullptr);
    void WstawZdjecie(QObject* sender = nullptr);
    void WstawSinglePerson(QObject* sender = nullptr);
    void SpeedButtonWstawPersonClick(QObject* sender = nullptr);
    void inne1Click(QObject* sender = nullptr);
    void Wstawtekst2Click(QObject* sender = nullptr);

    // ----- project commands (ManagerProject.cpp) -----
    bool PytajOZapis();
    bool ZapiszProjekt(
        const QString& fileName, bool asTemplate, bool withoutPhotos, QString* error = nullptr);
    /// The wizard sequence: template chooser, open the chosen template as new, expand it.
    void KreatorSzablonu();
    void NowyProjekt(QObject* sender = nullptr);
    void NowyZKreatora1Click(QObject* sender = nullptr);
    void Nowyzszablonu1Click(QObject* sender = nullptr);
    void Otwrz1Click(QObject* sender = nullptr);
    void Zapisz1Click(QObject* sender = nullptr);
    void Zapiszjako1Click(QObject* sender = nullptr);
    void Zapiszjakoszablon1Click(QObject* sender = nullptr);
    void Zapiszjakoszablonbezzdj1Click(QObject* sender = nullptr);
    void Wczytajustawieniazszablonu1Click(QObject* sender = nullptr);
    /// Hidden menu "Wstaw" > "Kreator ..." (the wizard expansion on the open project).
    void Kreator1Click(QObject* sender = nullptr);

    // ----- editing commands (ManagerEdit.cpp) -----
    int UsunZaznaczone();
    void Usu1Click(QObject* sender = nullptr);
    void Edycja1Click(QObject* sender = nullptr);
    void EdytujElement(QObject* sender = nullptr);
    void Usuzprojektu1Click(QObject* sender = nullptr);
    void Usudanezprojektu1Click(QObject* sender = nullptr);
    void ZaznaczoObiekty(QObject* sender = nullptr);
    void Wysrownajobiekty(QObject* sender = nullptr);
    void Nagr1Click(QObject* sender = nullptr);
    void Naspd1Click(QObject* sender = nullptr);
    void Kopiuj1Click(QObject* sender = nullptr);
    void Wklej1Click(QObject* sender = nullptr);
    void Cofnij1Click(QObject* sender = nullptr);
    void PopupMenuPodrecznePopup(QObject* sender = nullptr);
    void MakeClip1Click(QObject* sender = nullptr);
    void Usuclip1Click(QObject* sender = nullptr);
    void Znakclipregion1Click(QObject* sender = nullptr);
    void Dzieci1Click(QObject* sender = nullptr);
    void Wstawwspolmalonkowidzieci(QObject* sender = nullptr);

    // ----- export and wallpaper (ManagerExport.cpp) -----
    void EksportdoPDF1Click(QObject* sender = nullptr);
    /// kind 1, 2, 3, 10 or kEksportTapeta; fileName only for the wallpaper picture. True when written.
    bool EksportujDoPliku(int kind, int dpi, const QString& fileName);
    void UstawjakotapetnaPulpicie1Click(QObject* sender = nullptr);
    bool UstawTapete(const QString& path, QString* error = nullptr);
    void ustawtapete1Click(QObject* sender = nullptr);

    // ----- view, settings, help (ManagerView.cpp) -----
    /// Opens the editor of the first selected item (show) and records one undo step when it applied.
    int EdytujObiekt(bool show);
    void Ustawienia(QObject* sender = nullptr);
    /// The settings dialog by mode (2, 3, 4, 6, 7); what Ustawienia does for Tags other than 1.
    void OtworzUstawienia(int tryb);
    /// Applies the outcome of the settings dialog (also called by its "Zastosuj" and delete-all).
    void ZastosujUstawienia(bool pageLayout, const WynikUstawien& wynik);
    void PokazPodpisyOsobClick(QObject* sender = nullptr);
    void Widok1Click(QObject* sender = nullptr);
    void PopupMenuPokazUkryjPopup(QObject* sender = nullptr);
    void ZmienZakresDanych(QObject* sender = nullptr);
    void Dostosujwymiaryzdj1Click(QObject* sender = nullptr);
    void Wywietlpomoc1Click(QObject* sender = nullptr);
    void Szybkistart1Click(QObject* sender = nullptr);
    void Oprogramie1Click(QObject* sender = nullptr);
    void PoradnikifilmowenakanaleYouTube1Click(QObject* sender = nullptr);
    void Button5Click(QObject* sender = nullptr);
    void Button6Click(QObject* sender = nullptr);
    void Konert1Click(QObject* sender = nullptr);
    /// New-version check (with a sender: the automatic one of the first activation; without: the
    /// update page), the menu command, and the service question.
    void Sprawdczyjestnowawersjaprogramu1Click(QObject* sender = nullptr);
    void Sprawdz(QObject* sender = nullptr);
    bool SprawdzNowaWersje();

    // ----- menus (ManagerMenus.cpp) -----
    /// The Tag of a sender (property "Tag"), 0 when it has none.
    static int Tag(const QObject* sender);
    /// Tests: when set, a command run from a control calls this with the handler's name and the
    /// sender instead of running the handler (true) or before it (false).
    std::function<bool(const char* handler, QObject* sender)> PrzechwycKomende;
    /// Name of the last handler a control ran, and its sender (for tests and the trace log).
    QString OstatniaKomenda;

    /// Address of the video tutorials (link label and help menu).
    static QString AdresPoradnikow();
    /// Opens a pop-up menu at the left edge and below the bottom edge of a tool button (not modal).
    void PokazPopupPodPrzyciskiem(QMenu* menu, QToolButton* button);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void UtworzKontrolki();
    void UtworzMenu();
    void UtworzPasekNarzedzi();
    void UtworzPopupy();
    QAction* DodajAkcje(QMenu* menu, const QString& caption, int tag, void (TFormManager::*handler)(QObject*),
        const char* handlerName, const QString& objectName = QString());
    QToolButton* DodajPrzycisk(const QString& objectName, const QString& caption, const QString& hint,
        const QString& icon, int tag, void (TFormManager::*handler)(QObject*), const char* handlerName);
    void Uruchom(void (TFormManager::*handler)(QObject*), const char* handlerName, QObject* sender);
    void OdswiezMenuPokaz(QAction* const* items, QMenu* const* lines);
    void PierwszaAktywacjaZakolejkowana();
    /// After the first resize: the start-up messages (about the last project) above the main window,
    /// then the version check, the quick-start window and the template chooser, in that order.
    void PoStarcie();

    /// At start-up: opens the remembered project, or the empty template when there is none or it
    /// cannot be opened (a cancel keeps it remembered).
    void OtworzPrzyStarcie();
    /// The path the settings file remembers as the last project.
    QString OstatniProjektDoUstawien() const;
    /// Messages of the start-up, shown by PoStarcie before any other window opens.
    QList<std::function<void()>> KomunikatyStartu;
    bool Uruchamianie = false; ///< from the first activation till PoStarcie: messages wait for it
    QMap<int, QCursor> Kursory; ///< the program's cursor table (numbers 20 to 25)
    bool Zamykanie = false; ///< closing: resizes do nothing
    bool PominietaZmianaRozmiaru = false; ///< a resize came while a project was being opened
};

/// The program's main window (null until created).
extern TFormManager* FormManager;
