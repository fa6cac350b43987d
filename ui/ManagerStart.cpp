// Start-up of the main window: controls, cursors, folders, theme catalog, caption-line list, settings,
// the first activation and the first resize that bring the first project on screen, the caption with
// the modified mark, the view refresh after a load, and the project open routine.
#include "ui/Managerunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Aplikacja.h"
#include "ui/Hooks.h"
#include "ui/Oprogramieunit.h"
#include "ui/PageWidget.h"
#include "ui/PostepOtwierania.h"
#include "ui/Startformunit.h"
#include "ui/TWaitCursor.h"
#include "ui/Ustawienia.h"
#include "ui/WczytywanieZdjec.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtEndian>

#include <algorithm>
#include <iterator>
#include <utility>

Q_LOGGING_CATEGORY(lcManager, "tarnika.manager", QtWarningMsg)

TFormManager* FormManager = nullptr;
QString TFormManager::FolderProgramu;

namespace {

/// Milliseconds a window manager is given to maximise the main window before the first resize is run
/// without it.
constexpr int kCzasNaMaksymalizacje = 300;

/// Hot spot of a Windows cursor file (the first image's directory entry), or (-1, -1).
QPoint hotSpotKursora(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return { -1, -1 };
    const QByteArray head = f.read(22);
    if (head.size() < 22)
        return { -1, -1 };
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    if (qFromLittleEndian<quint16>(p) != 0 || qFromLittleEndian<quint16>(p + 2) != 2
        || qFromLittleEndian<quint16>(p + 4) == 0)
        return { -1, -1 };
    return { qFromLittleEndian<quint16>(p + 10), qFromLittleEndian<quint16>(p + 12) };
}

/// The picture of a cursor file: the file itself when an image reader takes it, else the ".png" beside it.
QImage obrazKursora(const QString& file)
{
    QImage image(file);
    if (image.isNull()) {
        const QFileInfo info(file);
        image = QImage(info.path() + u'/' + info.completeBaseName() + QStringLiteral(".png"));
    }
    return image;
}

/// Hot spot named in "cursors.txt" beside the cursor file ("Name x y" lines), or (-1, -1).
QPoint hotSpotZListy(const QString& file)
{
    const QFileInfo info(file);
    QFile list(info.path() + QStringLiteral("/cursors.txt"));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return { -1, -1 };
    while (!list.atEnd()) {
        const QStringList parts = QString::fromUtf8(list.readLine()).simplified().split(u' ');
        if (parts.size() == 3 && parts[0] == info.completeBaseName()) {
            bool okX = false, okY = false;
            const int x = parts[1].toInt(&okX), y = parts[2].toInt(&okY);
            if (okX && okY)
                return { x, y };
        }
    }
    return { -1, -1 };
}

} // namespace

TFormManager::TFormManager(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormManager"));
    FormManager = this;
    resize(944, 592);
    setMinimumSize(700, 500);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    gWersja = QStringLiteral("2.0.2.0");
    Projekt = &gProjekt;
    PierwszaAktywacja = true;

    UstawSciezki();

    KursorPrzesun = WczytajKursor(
        gPathProgram + QStringLiteral("/hmove.cur"), crPrzesun, KursorStandardowy(Qt::SizeAllCursor));
    KursorTekst = WczytajKursor(
        gPathProgram + QStringLiteral("/InsertText.cur"), crWstawTekst, KursorStandardowy(Qt::IBeamCursor));
    KursorOsoba = WczytajKursor(
        gPathProgram + QStringLiteral("/InsertPerson.cur"), crWstawOsobe, KursorStandardowy(Qt::IBeamCursor));
    KursorObraz = WczytajKursor(gPathProgram + QStringLiteral("/InsertPicture.cur"), crWstawObraz,
        KursorStandardowy(Qt::IBeamCursor));
    KursorOsoby = WczytajKursor(gPathProgram + QStringLiteral("/InsertPersonMulti.cur"), crWstawOsoby,
        KursorStandardowy(Qt::IBeamCursor));
    KursorLinia = WczytajKursor(
        gPathProgram + QStringLiteral("/InsertLine.cur"), crWstawLinie, KursorStandardowy(Qt::IBeamCursor));

    UtworzKontrolki();
    setWindowIcon(QIcon(gPathProgram + QStringLiteral("/tarnika.png")));

    // The view paints into the surface's canvas; the surface shows it.
    gView.Project = nullptr;
    gView.InstallServices(gViewServices);
    gView.CanvasPainted = [this] {
        if (PaintBoxDraw)
            PaintBoxDraw->update();
    };
    gWachlarzDraw.Project = Projekt;
    gWachlarzDraw.MediaFolder = gPathTemp;
    UstawModyfikacje(false);
}

TFormManager::~TFormManager()
{
    gView.CanvasPainted = nullptr;
    gView.TargetCanvas = nullptr;
    // The two small windows made for this window go with it.
    if (FormStartProgram && FormStartProgram->parent() == this)
        FormStartProgram = nullptr;
    if (FormOProgramie && FormOProgramie->parent() == this)
        FormOProgramie = nullptr;
    if (FormManager == this)
        FormManager = nullptr;
}

void TFormManager::UtworzKontrolki()
{
    UtworzPasekNarzedzi();
    UtworzMenu();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row, 1);

    AdvPanel3 = new QWidget(central);
    AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
    auto* panel3 = new QVBoxLayout(AdvPanel3);
    panel3->setContentsMargins(0, 0, 0, 0);
    PanelBack = new QWidget(AdvPanel3);
    PanelBack->setObjectName(QStringLiteral("PanelBack"));
    PanelBack->setAutoFillBackground(true);
    QPalette white = PanelBack->palette();
    white.setColor(QPalette::Window, Qt::white);
    PanelBack->setPalette(white);
    auto* back = new QVBoxLayout(PanelBack);
    back->setContentsMargins(0, 0, 0, 0);
    PaintBoxDraw = new PageWidget(this, PanelBack);
    back->addWidget(PaintBoxDraw);
    panel3->addWidget(PanelBack);
    row->addWidget(AdvPanel3, 1);

    // The side panel of the trace log: never shown; holds the tuning buttons "+" and "-".
    AdvPanel2 = new QWidget(central);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    auto* panel2 = new QVBoxLayout(AdvPanel2);
    Button5 = new QPushButton(QStringLiteral("+"), AdvPanel2);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button6 = new QPushButton(QStringLiteral("-"), AdvPanel2);
    Button6->setObjectName(QStringLiteral("Button6"));
    panel2->addWidget(Button5);
    panel2->addWidget(Button6);
    connect(Button5, &QPushButton::clicked, this,
        [this] { Uruchom(&TFormManager::Button5Click, "Button5Click", Button5); });
    connect(Button6, &QPushButton::clicked, this,
        [this] { Uruchom(&TFormManager::Button6Click, "Button6Click", Button6); });
    AdvPanel2->setFixedWidth(0);
    AdvPanel2->hide();
    row->addWidget(AdvPanel2);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(34);
    auto* bottom = new QHBoxLayout(Panel1);
    bottom->setContentsMargins(8, 0, 12, 0);
    bottom->addStretch(1);
    HTMLabel1 = new QLabel(Panel1);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setTextFormat(Qt::RichText);
    HTMLabel1->setText(QStringLiteral("<a href=\"%1\">Kliknij, aby obejrzeć nasze poradniki filmowe</a>")
                           .arg(AdresPoradnikow().toHtmlEscaped()));
    HTMLabel1->setOpenExternalLinks(false);
    connect(HTMLabel1, &QLabel::linkActivated, this,
        [this](const QString& link) { OtworzWPowloce(this, QUrl(link)); });
    bottom->addWidget(HTMLabel1);
    column->addWidget(Panel1);

    setCentralWidget(central);
    UtworzPopupy();
}

QString TFormManager::AdresPoradnikow()
{
    return QStringLiteral("https://www.youtube.com/results?search_query=Tarnika+poradnik");
}

QString TFormManager::PustySzablon()
{
    return gPathProgram + QStringLiteral("/pl_empty.stnk");
}

// ----- cursors -----

int TFormManager::KursorStandardowy(Qt::CursorShape shape)
{
    return -1 - int(shape);
}

int TFormManager::WczytajKursor(const QString& file, int number, int fallback)
{
    const QImage image = obrazKursora(file);
    if (image.isNull())
        return fallback;
    QPoint hot = hotSpotKursora(file);
    if (hot.x() < 0)
        hot = hotSpotZListy(file);
    if (hot.x() < 0 || hot.x() >= image.width() || hot.y() >= image.height())
        hot = QPoint(image.width() / 2, image.height() / 2);
    Kursory.insert(number, QCursor(QPixmap::fromImage(image), hot.x(), hot.y()));
    return number;
}

QCursor TFormManager::Kursor(int number) const
{
    if (number < 0)
        return QCursor(Qt::CursorShape(-1 - number));
    const auto it = Kursory.constFind(number);
    if (it != Kursory.constEnd())
        return *it;
    return QCursor(Qt::ArrowCursor);
}

bool TFormManager::MaKursor(int number) const
{
    return Kursory.contains(number);
}

void TFormManager::UstawKursor(int number)
{
    if (PaintBoxDraw)
        PaintBoxDraw->setCursor(Kursor(number));
}

// ----- folders, catalog, settings -----

void TFormManager::UstawSciezki()
{
    KorzenieFolderow roots;
    roots.program = FolderProgramu;
    UstawSciezkiProgramu(roots);
    QString error;
    if (!UtworzFolderyProgramu(&error))
        qCWarning(lcManager).noquote() << error;

    GFTlaSVG& catalog = gView.ThemeCatalog;
    catalog.SetFolder(gPathProgram + QStringLiteral("/Background/"));
    if (!catalog.EncodeShapeFiles(&error))
        qCWarning(lcManager).noquote() << error;
    catalog.LoadShapeThemes();
    catalog.LoadImageThemes();
    catalog.LoadUserThemes(gPathMotywy);
    catalog.LoadTemplatePreviews(gPathTemplate);
    gView.SetFastThemeBlit(true);

    Projekt->GF_DisplaysTypes.clear();
    WypelnijTypyWyswietlania(Projekt->GF_DisplaysTypes);

    UstawieniaProgramu(true);
}

void TFormManager::UstawieniaProgramu(bool load)
{
    if (load) {
        PlikProjektu = WczytajUstawieniaDoGlobalnych();
        return;
    }
    QString error;
    if (!ZapiszUstawieniaZGlobalnych(OstatniProjektDoUstawien(), &error))
        qCWarning(lcManager).noquote() << error;
}

QString TFormManager::OstatniProjektDoUstawien() const
{
    return PlikProjektu.isEmpty() ? ZachowanyOstatniProjekt : PlikProjektu;
}

// ----- caption and log -----

QString TFormManager::Tytul() const
{
    return gTytulAplikacji + QStringLiteral(" v. ") + gWersja + QStringLiteral(" | ")
        + (PlikProjektu.isEmpty() ? QStringLiteral("Nowy projekt") : PlikProjektu)
        + (Zmodyfikowany ? QStringLiteral(" *") : QString());
}

void TFormManager::UstawModyfikacje(bool modified)
{
    Zmodyfikowany = modified;
    setWindowTitle(Tytul());
}

void TFormManager::DodajLog(const QString& where, const QString& what)
{
    qCDebug(lcManager).noquote() << where << "-" << what;
}

// ----- project open and view refresh -----

namespace {

/// What the view shows of a project, kept while another project is being opened and put back when
/// that open is undone.
struct StanWidoku {
    GFTloSVG* Motyw = nullptr;
    QImage* Canvas = nullptr;
    QList<GFSnowItem> Snieg;
    double Geometria[17] = {};

    static StanWidoku Zapamietaj(const GFView& v)
    {
        StanWidoku s;
        s.Motyw = v.CurrentTheme;
        s.Canvas = v.TargetCanvas;
        s.Snieg = v.SnowItems;
        const double g[] = { v.PageWidth, v.PageHeight, v.Zoom, v.FitZoom, v.MaxZoom, v.ViewportWidth,
            v.ViewportHeight, v.PageAreaWidth, v.PageAreaHeight, v.PageOffsetX, v.PageOffsetY, v.AnchorViewX,
            v.AnchorViewY, v.AnchorPageX, v.AnchorPageY, v.ScrollX, v.ScrollY };
        std::copy(std::begin(g), std::end(g), s.Geometria);
        return s;
    }

    void Przywroc(GFView& v) const
    {
        v.CurrentTheme = Motyw;
        v.TargetCanvas = Canvas;
        v.SnowItems = Snieg;
        double* g[] = { &v.PageWidth, &v.PageHeight, &v.Zoom, &v.FitZoom, &v.MaxZoom, &v.ViewportWidth,
            &v.ViewportHeight, &v.PageAreaWidth, &v.PageAreaHeight, &v.PageOffsetX, &v.PageOffsetY,
            &v.AnchorViewX, &v.AnchorViewY, &v.AnchorPageX, &v.AnchorPageY, &v.ScrollX, &v.ScrollY };
        for (size_t i = 0; i < std::size(g); ++i)
            *g[i] = Geometria[i];
    }
};

/// The view's long passes report to an open's progress while this lives.
class PostepWidoku {
public:
    explicit PostepWidoku(std::function<bool(double)> postep) { gView.Progress = std::move(postep); }
    ~PostepWidoku() { gView.Progress = nullptr; }
    PostepWidoku(const PostepWidoku&) = delete;
    PostepWidoku& operator=(const PostepWidoku&) = delete;
};

QString komunikatPrzerwania(const QString& fileName)
{
    return QStringLiteral("Wczytywanie projektu [%1] przerwano. Otwarty projekt pozostał bez zmian.")
        .arg(fileName.isEmpty() ? QStringLiteral("nowy projekt") : fileName);
}

} // namespace

bool TFormManager::OtworzProjekt(
    const QString& fileName, bool asNew, bool refresh, QString* error, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (Otwieranie) {
        // One open at a time (the progress window keeps every command away meanwhile).
        if (error)
            *error
                = QStringLiteral("Trwa wczytywanie innego projektu. Spróbuj ponownie po jego zakończeniu.");
        return false;
    }
    Otwieranie = true;
    PominietaZmianaRozmiaru = false;
    // Whatever way the open ends, a resize that came meanwhile is caught up with afterwards.
    const auto koniec = qScopeGuard([this] {
        Otwieranie = false;
        if (std::exchange(PominietaZmianaRozmiaru, false) && !Zamykanie && PaintBoxDraw
            && !PierwszaAktywacja) {
            PrzygotujPowierzchnie();
            gView.PaintView();
        }
    });
    // Messages that arrive on their own during the open wait until it ends.
    const ZadanieModalne zadanie;
    PostepOtwierania postep(this);
    const auto przerwane = [&] {
        if (cancelled)
            *cancelled = true;
        if (error)
            *error = komunikatPrzerwania(fileName);
        return false;
    };

    // The file is read into a project of its own, made from the current one without its items; the
    // current project stays whole until the new one is on the screen.
    GF_WachlarzProjekt nowy;
    {
        GF_Dane items = std::move(Projekt->Dane);
        try {
            nowy = *Projekt;
        } catch (...) {
            Projekt->Dane = std::move(items);
            throw;
        }
        Projekt->Dane = std::move(items);
    }
    QString why;
    const bool read = WczytajPlikProjektu(nowy, fileName, &why,
        [&postep](int procent) { return postep.Krok(EtapOtwierania::Odczyt, procent / 100.0); });
    if (postep.Anulowano() || (read && !postep.Krok(EtapOtwierania::Odczyt, 1.0)))
        return przerwane();
    if (!read) {
        if (error)
            *error = why;
        return false;
    }

    // From here the window works on the new project; a cancel or a failure puts the old one back
    // with the view as it showed it.
    const StanWidoku widok = StanWidoku::Zapamietaj(gView);
    std::swap(*Projekt, nowy);
    gView.CurrentTheme = nullptr; // the view looks the project's theme up again
    const auto cofnij = [&] {
        gView.Progress = nullptr;
        std::swap(*Projekt, nowy);
        widok.Przywroc(gView);
        gView.FreeThemeBitmaps(-1);
        gWachlarzDraw.Project = Projekt;
        gWachlarzDraw.MediaFolder = gPathTemp;
        gView.CreateBuffers(false);
        PokazSkale(false, 0, 0, true);
        gView.PaintView();
    };
    try {
        if (refresh && (!OdswiezWidok(&postep) || postep.Anulowano())) {
            cofnij();
            return przerwane();
        }
    } catch (...) {
        cofnij();
        throw;
    }

    BuforKopii = -1;
    WyczyscCofanie(Projekt->Dane);
    for (QWidget* w : { static_cast<QWidget*>(SpeedButtonUsun), static_cast<QWidget*>(SpeedButtonEdytuj) })
        if (w)
            w->setEnabled(false);
    for (QAction* a : { Edytuj2, Usu2 })
        if (a)
            a->setEnabled(false);
    if (asNew) {
        PlikProjektu.clear();
        Projekt->NazwaPliku.clear();
    } else {
        PlikProjektu = fileName;
        ZachowanyOstatniProjekt.clear();
    }
    UstawModyfikacje(false);
    // What the reader corrected, and working copies of the pictures that could not be written, are said
    // once, after the opening has finished (at start-up, before any other window opens).
    for (QString* notes : { &Projekt->UwagiOdczytu, &gView.WorkingCopyProblem }) {
        if (notes->isEmpty())
            continue;
        const auto tell = [this, text = std::exchange(*notes, QString())] {
            hooks().warning(this, gTytulAplikacji, text);
        };
        if (Uruchamianie)
            KomunikatyStartu.append(tell);
        else
            QTimer::singleShot(0, this, tell);
    }
    return true;
}

void TFormManager::ZglosNieotwarty(bool cancelled, const QString& text)
{
    if (cancelled)
        hooks().information(this, gTytulAplikacji, text);
    else
        hooks().error(this, gTytulAplikacji, text);
}

void TFormManager::PrzygotujPowierzchnie()
{
    PaintBoxDraw->WyczyscCanvas();
    gView.SetCanvas(true, &PaintBoxDraw->Canvas, PaintBoxDraw->width(), PaintBoxDraw->height());
    // The fit zoom is new: the label follows it.
    PokazSkale(false, 0, 0, true);
}

bool TFormManager::OdswiezWidok(PostepOtwierania* postep)
{
    TWaitCursor wait;
    gView.FreeThemeBitmaps(-1);
    gWachlarzDraw.Project = Projekt;
    gWachlarzDraw.MediaFolder = gPathTemp;
    gView.SetPageSize(Projekt->Width, Projekt->Height);
    if (postep) {
        // The pictures tell the open's window how far they have come: the items are gone through in
        // the first half of the stage, the pictures are made in the second. A cancel makes none of
        // the rest.
        WczytywanieZdjec zdjecia([postep](int gotowe, int wszystkie) {
            return postep->Krok(EtapOtwierania::Zdjecia, 0.5 + 0.5 * gotowe / std::max(1, wszystkie));
        });
        bool dalej;
        {
            const PostepWidoku told(
                [postep](double done) { return postep->Krok(EtapOtwierania::Zdjecia, done / 2); });
            dalej = gView.ReloadItemImages(gPathTemp);
        }
        if (!dalej) {
            zdjecia.Porzuc();
            return false;
        }
        if (!zdjecia.Zakoncz())
            return false;
    } else {
        WczytywanieZdjec zdjecia(this);
        gView.ReloadItemImages(gPathTemp);
    }
    PrzygotujPowierzchnie();
    PokazSkale(false, 0, 0, true);
    if (!postep) {
        PaintBoxDrawPaint();
        return true;
    }
    try {
        const PostepWidoku told(
            [postep](double done) { return postep->Krok(EtapOtwierania::Rysowanie, done); });
        PaintBoxDrawPaint();
    } catch (const GFViewStopped&) {
        return false;
    }
    return postep->Krok(EtapOtwierania::Rysowanie, 1.0);
}

// ----- first activation and resizes -----

void TFormManager::FormActivate()
{
    if (PierwszaAktywacja) {
        PierwszaAktywacja = false;
        Uruchamianie = true;
        // The project is opened by the first resize, at the window's size, so that its reading,
        // pictures and first paint are one step that shows its progress and can be cancelled.
        PierwszaZmianaRozmiaru = true;
        if (windowState() & Qt::WindowMaximized) {
            FormResize();
        } else {
            // Only the state is asked for: the window manager gives the maximised window its place
            // and size, with the title bar on the screen.
            showMaximized();
            // A session that does not resize the window (no window manager, or one that refuses)
            // still gets its first resize, at the size the window has, once a window manager would
            // have answered: the project is opened and painted once, at the size it is shown at.
            QTimer::singleShot(kCzasNaMaksymalizacje, this, [this] { PierwszaAktywacjaZakolejkowana(); });
        }
        UstawModyfikacje(false);
    }
    DodajLog(QStringLiteral("FormActivate"), QStringLiteral("Koniec"));
}

void TFormManager::OtworzPrzyStarcie()
{
    bool opened = false;
    QString error;
    // Anything at the remembered path is tried (a folder, a FIFO or a symlink loop too), so that
    // what the safe opener refuses is told like any other project that cannot be read; only a
    // project that is gone is forgotten without a word.
    const QFileInfo last(QString(PlikProjektu).replace(u'\\', u'/'));
    if (!PlikProjektu.isEmpty() && (last.exists() || last.isSymLink())) {
        const QString path = PlikProjektu;
        bool cancelled = false;
        try {
            opened = OtworzProjekt(path, false, true, &error, &cancelled);
        } catch (...) {
            error = Aplikacja::KomunikatBledu(std::current_exception());
        }
        if (cancelled) {
            // Not now, but not forgotten: the settings keep naming it, and nothing is told.
            ZachowanyOstatniProjekt = path;
        } else if (!opened) {
            // The remembered project cannot be read: say so once and forget it.
            NieudanyOstatniProjekt = path;
            PlikProjektu.clear();
            UstawieniaProgramu(false);
            const QString text = error;
            KomunikatyStartu.append([this, text] { hooks().error(this, QStringLiteral("Uwaga"), text); });
        }
    }
    if (opened)
        return;
    PlikProjektu.clear();
    QString emptyError;
    if (!OtworzProjekt(PustySzablon(), true, true, &emptyError)) {
        // Without the empty template the program still runs, on the built-in defaults.
        PlikProjektu.clear();
        Projekt->NazwaPliku.clear();
        if (Projekt->Width <= 0 || Projekt->Height <= 0) {
            Projekt->Width = 29.7;
            Projekt->Height = 21.0;
        }
        OdswiezWidok();
        KomunikatyStartu.append(
            [this, emptyError] { hooks().error(this, QStringLiteral("Uwaga"), emptyError); });
    }
    UstawModyfikacje(false);
    PokazKreatorPoStarcie = true;
}

void TFormManager::PierwszaAktywacjaZakolejkowana()
{
    if (PierwszaZmianaRozmiaru)
        FormResize();
}

void TFormManager::FormResize()
{
    if (Zamykanie || !PaintBoxDraw)
        return;
    if (Otwieranie) {
        // The open paints at the end; a new size is taken then.
        PominietaZmianaRozmiaru = true;
        return;
    }
    DodajLog(QStringLiteral("FormResize"), QStringLiteral("Zmiana rozmiaru"));
    PrzygotujPowierzchnie();
    if (PierwszaZmianaRozmiaru) {
        PierwszaZmianaRozmiaru = false;
        // The window has its size: the project is opened and painted at it.
        OtworzPrzyStarcie();
        PaintBoxDraw->setFocus(); // arrows and keys go to the page
        // Messages and windows are not opened inside the resize: queued after the event, when the
        // main window has its place.
        QTimer::singleShot(0, this, [this] { PoStarcie(); });
        return;
    }
    gView.PaintView();
}

void TFormManager::PoStarcie()
{
    if (!Uruchamianie || Zamykanie)
        return;
    Uruchamianie = false;
    // Each box is modal over the main window: the next one, and any other window, opens after it.
    for (const auto& tell : std::exchange(KomunikatyStartu, {}))
        tell();
    if (SprawdzNowaWersja) // may ask a question
        Sprawdczyjestnowawersjaprogramu1Click(this);
    if (PokazOknoStart)
        Szybkistart1Click(nullptr);
    if (PokazKreatorPoStarcie) {
        PokazKreatorPoStarcie = false;
        KreatorSzablonu();
    }
}

void TFormManager::PanelBackResize()
{
    if (PierwszaAktywacja || Zamykanie || !PaintBoxDraw)
        return;
    if (Otwieranie) {
        PominietaZmianaRozmiaru = true;
        return;
    }
    DodajLog(QStringLiteral("Panel resize"), QString());
    PrzygotujPowierzchnie();
    gView.PaintView();
}

void TFormManager::PaintBoxDrawPaint()
{
    DodajLog(QStringLiteral("-----DrawPaint"), QStringLiteral("Draw"));
    gView.PaintView();
}

void TFormManager::Zakoncz(QObject*)
{
    close();
}

// ----- Qt events -----

void TFormManager::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormManager::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Without a window manager the window may never become active: run the first activation anyway.
    if (PierwszaAktywacja)
        QTimer::singleShot(0, this, [this] {
            if (PierwszaAktywacja)
                FormActivate();
        });
}

void TFormManager::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TFormManager::closeEvent(QCloseEvent* event)
{
    if (Otwieranie) {
        // The window closes once the open has ended (cancel it with "Anuluj").
        event->ignore();
        return;
    }
    if (FormClose()) {
        Zamykanie = true;
        if (FormStartProgram)
            FormStartProgram->close();
        event->accept();
    } else {
        event->ignore();
    }
}

void TFormManager::keyPressEvent(QKeyEvent* event)
{
    if (FormShortCut(event->key(), event->modifiers()))
        return;
    FormKeyDown(event->key(), event->modifiers());
}

void TFormManager::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0 && FormMouseWheel(event->modifiers(), delta, event->globalPosition().toPoint()))
        event->accept();
    else
        QMainWindow::wheelEvent(event);
}
