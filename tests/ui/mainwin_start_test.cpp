// Start-up of the main window: folders and caption on a clean profile, the remembered project, a broken
// remembered project, a cancelled load of it, cursors, the modified mark, the version check without a
// service, quick start.
#include "mainwin_support.h"
#include "otwieranie_support.h"

#include "model/GfPlikProjektu.h"
#include "render/Gfviewunit.h"
#include "ui/Oprogramieunit.h"
#include "ui/PageWidget.h"
#include "ui/Startformunit.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

#include <new>
#include <stdexcept>

using mainwin::MainWinTest;

namespace {

/// A project file made from the empty template with a page of its own size.
QString zapiszProjekt(const QString& path, double widthCm)
{
    GF_WachlarzProjekt project;
    EXPECT_TRUE(WczytajPlikProjektu(project, testsupport::assetPath(QStringLiteral("pl_empty.stnk"))));
    project.Width = widthCm;
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(ZapiszPlikProjektu(project, path, false));
    return path;
}

} // namespace

// A clean profile: the user's folders are made, the empty template opens unnamed, caption without " *".
TEST_F(MainWinTest, FirstStartOnCleanProfile)
{
    TFormManager& w = startAndActivate();
    const QString docs = home + QStringLiteral("/Documents/Tarnika/");
    for (const QString& folder : QStringList { docs + "Temp", docs + "Projekty", docs + "Eksport/PDF",
             docs + "Eksport/PNG", docs + "Eksport/JPEG", docs + "Szablony", docs + "Motywy",
             home + "/.config/norvena/Tarnika", programDir + "/Download" })
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarnika v. 2.0.2.0 | Nowy projekt"));
    EXPECT_TRUE(w.PlikProjektu.isEmpty());
    EXPECT_DOUBLE_EQ(gProjekt.Width, 29.7);
    EXPECT_DOUBLE_EQ(gProjekt.Height, 21.0);
    EXPECT_EQ(gProjekt.GF_DisplaysTypes.size(), 10);
    EXPECT_TRUE(errors.isEmpty());
    // The first resize handed the surface to the view and fitted the page.
    EXPECT_GT(gView.Zoom, 0.0);
    EXPECT_EQ(gView.TargetCanvas, &w.PaintBoxDraw->Canvas);
    EXPECT_EQ(w.LabelSkala->text(), QStringLiteral("1:%1").arg(int(gView.Zoom * 100)));
    // The quick-start window is shown (setting on by default), not modally.
    ASSERT_NE(FormStartProgram, nullptr);
    EXPECT_TRUE(FormStartProgram->isVisible());
    EXPECT_FALSE(FormStartProgram->isModal());
}

// The first activation asks for the maximised state and leaves place and size to the window manager:
// the window is maximised afterwards and the program never set a position of its own.
TEST_F(MainWinTest, FirstActivationMaximisesWithoutOwnGeometry)
{
    TFormManager& w = start();
    w.FormActivate();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    pump();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(w.testAttribute(Qt::WA_Moved)) << "the program moved the window itself";
    EXPECT_FALSE(w.PierwszaZmianaRozmiaru) << "the first resize ran";
    EXPECT_GT(gView.Zoom, 0.0);
    // A later activation changes nothing of the state.
    w.FormActivate();
    pump();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(w.testAttribute(Qt::WA_Moved));
}

// LastProject naming a readable project: it opens named, the caption shows its path.
TEST_F(MainWinTest, RememberedLastProjectOpens)
{
    const QString path = zapiszProjekt(root.filePath(QStringLiteral("projekty/rodzina.tnk")), 42.0);
    ustawienie(QStringLiteral("Ogolne"), QStringLiteral("LastProject"), path);
    TFormManager& w = startAndActivate();
    EXPECT_EQ(w.PlikProjektu, path);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarnika v. 2.0.2.0 | ") + path);
    EXPECT_DOUBLE_EQ(gProjekt.Width, 42.0);
    EXPECT_TRUE(errors.isEmpty());
}

// A remembered project that cannot be read: one message naming it (after the activation, not inside
// it), then the empty template; the bad path is forgotten, also in the settings file.
TEST_F(MainWinTest, BrokenLastProjectGivesOneMessageThenEmptyTemplate)
{
    const QString path = root.filePath(QStringLiteral("zepsuty.tnk"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("to nie jest projekt\n");
    f.close();
    ustawienie(QStringLiteral("Ogolne"), QStringLiteral("LastProject"), path);

    TFormManager& w = start();
    w.FormActivate();
    EXPECT_TRUE(errors.isEmpty()) << "the message is queued after the activation";
    MainWinTest::pump();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("zepsuty.tnk")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarnika v. 2.0.2.0 | Nowy projekt"));
    EXPECT_TRUE(w.PlikProjektu.isEmpty());
    EXPECT_DOUBLE_EQ(gProjekt.Width, 29.7);
    IniFile ini;
    ASSERT_TRUE(ini.load(iniPath));
    EXPECT_TRUE(ini.readString(QStringLiteral("Ogolne"), QStringLiteral("LastProject")).isEmpty());
}

// A remembered project that no longer exists opens the empty template without a message.
TEST_F(MainWinTest, MissingLastProjectOpensEmptyTemplateSilently)
{
    ustawienie(
        QStringLiteral("Ogolne"), QStringLiteral("LastProject"), root.filePath(QStringLiteral("nie.tnk")));
    TFormManager& w = startAndActivate();
    EXPECT_TRUE(w.PlikProjektu.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarnika v. 2.0.2.0 | Nowy projekt"));
}

// The modified mark: " *" once, however often it is set; cleared again.
TEST_F(MainWinTest, ModifiedMarkInCaption)
{
    TFormManager& w = start();
    w.UstawModyfikacje(true);
    w.UstawModyfikacje(true);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarnika v. 2.0.2.0 | Nowy projekt *"));
    w.PlikProjektu = QStringLiteral("/tmp/a.tnk");
    w.UstawModyfikacje(false);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarnika v. 2.0.2.0 | /tmp/a.tnk"));
}

// Cursors 20 to 25: the insert cursors come from the program folder; a missing file gives the stock one.
TEST_F(MainWinTest, CursorsFromProgramFolderWithStockFallback)
{
    QFile::remove(programDir + QStringLiteral("/InsertText.cur"));
    QFile::remove(programDir + QStringLiteral("/InsertText.png"));
    TFormManager& w = start();
    EXPECT_EQ(w.KursorTekst, TFormManager::KursorStandardowy(Qt::IBeamCursor));
    EXPECT_EQ(w.Kursor(w.KursorTekst).shape(), Qt::IBeamCursor);
    EXPECT_EQ(w.KursorOsoba, int(crWstawOsobe));
    EXPECT_EQ(w.KursorObraz, int(crWstawObraz));
    EXPECT_EQ(w.KursorOsoby, int(crWstawOsoby));
    EXPECT_EQ(w.KursorLinia, int(crWstawLinie));
    EXPECT_EQ(w.Kursor(crWstawLinie).shape(), Qt::BitmapCursor);
    EXPECT_EQ(w.Kursor(crWstawLinie).hotSpot(), QPoint(8, 8));
    EXPECT_EQ(w.KursorPrzesun, TFormManager::KursorStandardowy(Qt::SizeAllCursor));
}

// With no update service configured, the start-up check asks nothing even when the check day has passed.
TEST_F(MainWinTest, VersionCheckWithoutServiceAsksNothing)
{
    ustawienie(QStringLiteral("Ogolne"), QStringLiteral("SprawdzNowaWersja"), QStringLiteral("1"));
    ustawienie(QStringLiteral("Aktualizacja"), QStringLiteral("Sprawdz"), QStringLiteral("1"));
    startAndActivate();
    EXPECT_EQ(httpCalls, 0);
    EXPECT_TRUE(questions.isEmpty());
}

// Ticking "Nie pokazuj więcej tego okna" and closing the window turns the setting off; it is written
// at close and the next start shows no quick-start window; "Szybki start..." then shows the box ticked.
TEST_F(MainWinTest, QuickStartBoxTurnsSettingOff)
{
    TFormManager& w = startAndActivate();
    ASSERT_TRUE(FormStartProgram && FormStartProgram->isVisible());
    EXPECT_EQ(FormStartProgram->windowTitle(), QStringLiteral("Tarnika"));
    EXPECT_FALSE(FormStartProgram->AdvOfficeCheckBoxPokaz->isChecked());
    FormStartProgram->AdvOfficeCheckBoxPokaz->setChecked(true);
    FormStartProgram->close();
    EXPECT_FALSE(PokazOknoStart);
    w.UstawieniaProgramu(false);
    window.reset();
    pump();

    TFormManager& again = startAndActivate();
    EXPECT_FALSE(PokazOknoStart);
    EXPECT_TRUE(!FormStartProgram || !FormStartProgram->isVisible());
    again.Szybkistart1Click();
    ASSERT_NE(FormStartProgram, nullptr);
    EXPECT_TRUE(FormStartProgram->AdvOfficeCheckBoxPokaz->isChecked());
    EXPECT_EQ(FormStartProgram->AdvPageControlTabs->tabText(0), QStringLiteral("Szybki start"));
}

// The about box: caption, the closing button, the program's description.
TEST_F(MainWinTest, AboutBox)
{
    start(); // the program folder with the picture
    TFormOProgramie box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("O programie"));
    EXPECT_EQ(box.AdvGlowButton1->text(), QStringLiteral("Zamknij"));
    EXPECT_TRUE(box.AdvGlowButton1->isDefault());
    EXPECT_TRUE(
        box.HTMLabel1->text().contains(QStringLiteral("drzewa genealogicznego najbliższej rodziny.")));
    EXPECT_FALSE(box.Image2->pixmap().isNull());
}

// An exception that reaches the top is shown in Polish words, never by its own technical name or text.
TEST(TopLevelError, PolishTextWithoutTheExceptionName)
{
    const std::exception_ptr cases[] = { std::make_exception_ptr(std::bad_alloc()),
        std::make_exception_ptr(std::length_error("basic_string::_M_create")),
        std::make_exception_ptr(std::runtime_error("vector::_M_realloc_insert")), std::make_exception_ptr(42),
        std::exception_ptr() };
    for (const std::exception_ptr& e : cases) {
        const QString text = KomunikatWyjatku(e);
        EXPECT_FALSE(text.isEmpty());
        for (const char* raw : { "std::", "bad_alloc", "basic_string", "_M_", "exception" })
            EXPECT_FALSE(text.contains(QLatin1String(raw))) << text.toStdString();
    }
    EXPECT_TRUE(KomunikatWyjatku(std::make_exception_ptr(std::bad_alloc()))
                    .startsWith(QStringLiteral("Zabrakło pamięci")));
    EXPECT_TRUE(KomunikatWyjatku(std::make_exception_ptr(42))
                    .startsWith(QStringLiteral("Wystąpił nieoczekiwany błąd programu")));
}

// The trace log is a logging category, silent unless enabled.
TEST_F(MainWinTest, TraceLogIsLoggingCategory)
{
    EXPECT_STREQ(lcManager().categoryName(), "tarnika.manager");
    EXPECT_FALSE(lcManager().isDebugEnabled());
}

namespace {
/// A template chooser that counts its openings and notes whether a resize was running.
struct LicznikKreatora : Dialogi {
    int calls = 0;
    WynikKreatora WybierzSzablon(TFormManager&) override
    {
        ++calls;
        return {};
    }
};
} // namespace

// The empty template at start queues the template chooser: it opens once, after the first resize
// has returned, never from inside it; a remembered project opens no chooser.
TEST_F(MainWinTest, TemplateChooserQueuedAfterFirstResize)
{
    auto* chooser = new LicznikKreatora;
    UstawDialogi(std::unique_ptr<Dialogi>(chooser));
    TFormManager& w = start();
    w.FormActivate();
    w.PierwszaZmianaRozmiaru = true;
    w.FormResize();
    EXPECT_EQ(chooser->calls, 0);
    MainWinTest::pump();
    EXPECT_EQ(chooser->calls, 1);
    w.FormResize();
    MainWinTest::pump();
    EXPECT_EQ(chooser->calls, 1);
}

// A remembered project that cannot be opened is told first, above the main window: the quick-start
// window and the template chooser open only once the message has been closed, and the quick-start
// window is centred on the main window.
TEST_F(MainWinTest, LastProjectMessageComesBeforeOtherWindows)
{
    const QString path = root.filePath(QStringLiteral("zepsuty.tnk"));
    ASSERT_TRUE(testsupport::writeAll(path, "to nie jest projekt\n"));
    ustawienie(QStringLiteral("Ogolne"), QStringLiteral("LastProject"), path);
    auto* chooser = new LicznikKreatora;
    UstawDialogi(std::unique_ptr<Dialogi>(chooser));
    TFormManager& w = start();
    FormStartProgram = new TFormStartProgram(&w);
    FormStartProgram->resize(400, 300);

    QWidget* parent = nullptr;
    bool quickStartOpen = true;
    int chooserCalls = -1;
    Hooks told;
    told.error = [&](QWidget* p, const QString&, const QString& text) {
        errors << text;
        parent = p;
        quickStartOpen = FormStartProgram->isVisible();
        chooserCalls = chooser->calls;
    };
    ScopedHooks guard(told);
    w.show();
    w.FormActivate();
    pump();

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(path)) << errors[0].toStdString();
    EXPECT_EQ(parent, &w);
    EXPECT_FALSE(quickStartOpen) << "the quick-start window opened before the message";
    EXPECT_EQ(chooserCalls, 0) << "the template chooser opened before the message";
    EXPECT_TRUE(FormStartProgram->isVisible());
    EXPECT_EQ(chooser->calls, 1);
    // Placed before its first showing, when its frame is not known yet: within a frame's width.
    const QPoint off = FormStartProgram->frameGeometry().center() - w.frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 10) << off.x() << ", " << off.y();
}

// A remembered path that the safe opener refuses (a FIFO, a device, a folder, a symlink loop) is told
// like any other project that cannot be read, with the reason, and forgotten.
TEST_F(MainWinTest, RefusedLastProjectIsTold)
{
    testsupport::HostilePaths hostile;
    ASSERT_TRUE(testsupport::makeHostilePaths(QDir(root.path()), QStringLiteral(".tnk"), 1, hostile));
    const QString loop = root.filePath(QStringLiteral("petla.tnk"));
    ASSERT_TRUE(QFile::link(loop, loop));
    const struct {
        QString path;
        const char* reason;
    } rows[] = {
        { hostile.fifo, "to nie jest zwykły plik" },
        { QStringLiteral("/dev/zero"), "to nie jest zwykły plik" },
        { hostile.folder, "to jest folder, a nie plik" },
        { loop, "ścieżka zawiera zapętlone dowiązania symboliczne" },
    };
    for (const auto& row : rows) {
        ustawienie(QStringLiteral("Ogolne"), QStringLiteral("LastProject"), row.path);
        errors.clear();
        TFormManager& w = startAndActivate();
        ASSERT_EQ(errors.size(), 1) << row.path.toStdString();
        EXPECT_EQ(errors[0],
            QStringLiteral("Nie można odczytać pliku projektu [%1]: %2.").arg(row.path, QString::fromUtf8(row.reason)));
        EXPECT_TRUE(w.PlikProjektu.isEmpty());
        window.reset();
    }
}

// A remembered project opens no template chooser.
TEST_F(MainWinTest, RememberedProjectOpensNoChooser)
{
    const QString path = zapiszProjekt(root.filePath(QStringLiteral("rodzina.tnk")), 30.0);
    ustawienie(QStringLiteral("Ogolne"), QStringLiteral("LastProject"), path);
    auto* chooser = new LicznikKreatora;
    UstawDialogi(std::unique_ptr<Dialogi>(chooser));
    startAndActivate();
    EXPECT_EQ(chooser->calls, 0);
}

// A first start with the shipped themes and corner font: the catalog lists every tree shape and picture
// theme under its category, and the page shows the tree "KLAS_dr4" (its trunk at the bottom centre) over
// the radial gradient (lighter in the middle than at the edge) with the ornaments in the corners.
TEST_F(MainWinTest, FirstStartShowsDefaultTreeGradientAndCorners)
{
    const QDir shipped(testsupport::assetPath(QStringLiteral("Background")));
    const QStringList themes = shipped.entryList(
        { QStringLiteral("*.svg_clean"), QStringLiteral("*.jpg") }, QDir::Files);
    for (const QString& f : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(f), programDir + QStringLiteral("/Background/") + f);
    ASSERT_GE(QFontDatabase::addApplicationFont(testsupport::assetPath(QStringLiteral("TarnikaFont.ttf"))), 0);

    startAndActivate();
    const GFTlaSVG& catalog = gView.ThemeCatalog;
    QStringList listed;
    for (int i = 0; i < catalog.ThemeCount(); ++i) {
        const GFTloSVG& theme = catalog.Theme(i);
        listed << theme.Name;
        EXPECT_TRUE(catalog.Categories.contains(theme.Category)) << theme.Name.toStdString();
        EXPECT_EQ(theme.Category, theme.Name.left(2));
    }
    for (const QString& f : themes)
        EXPECT_TRUE(listed.contains(QFileInfo(f).completeBaseName())) << f.toStdString();

    const QImage& page = gView.PageBitmap;
    ASSERT_FALSE(page.isNull());
    const int w = page.width(), h = page.height();
    const QColor trunk = page.pixelColor(w / 2, h - 3);
    EXPECT_GT(trunk.red(), trunk.blue() + 20) << "trunk " << trunk.name().toStdString();
    EXPECT_LT(trunk.value(), 130) << "trunk " << trunk.name().toStdString();
    // The radial gradient: a spot between tree and side edge is lighter nearer the middle.
    EXPECT_GT(qGray(page.pixel(w / 6, h / 2)), qGray(page.pixel(3, h / 2)));
    // Each corner holds dark ornament strokes of the corner colour.
    const QRect corners[4] = { QRect(0, 0, w / 8, h / 6), QRect(w - w / 8, 0, w / 8, h / 6),
        QRect(0, h - h / 6, w / 8, h / 6), QRect(w - w / 8, h - h / 6, w / 8, h / 6) };
    for (const QRect& r : corners) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(page.pixel(x, y)) < 110)
                    ++dark;
        EXPECT_GT(dark, r.width() * r.height() / 50) << "corner at " << r.x() << "," << r.y();
    }
}

// The remembered project's loading at start-up is cancelled, in its read and in its first paint: the
// program goes on with the empty template as a new project, tells nothing (no error over the empty
// project), and the settings keep naming the last project, also after the window has closed; the next
// start opens it.
TEST_F(MainWinTest, CancelledLoadAtStartKeepsTheLastProject)
{
    QImage photo(90, 120, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    const QString photoPath = root.filePath(QStringLiteral("zdjecie.png"));
    ASSERT_TRUE(photo.save(photoPath));
    const QString path
        = otwieranie::zapiszDuzyProjekt(root.filePath(QStringLiteral("duzy.tnk")), 6000, photoPath);
    const struct {
        EtapOtwierania etap;
        otwieranie::Sposob sposob;
    } rows[] = {
        { EtapOtwierania::Odczyt, otwieranie::Sposob::Przycisk },
        { EtapOtwierania::Rysowanie, otwieranie::Sposob::Esc },
    };
    for (const auto& row : rows) {
        ustawienie(QStringLiteral("Ogolne"), QStringLiteral("LastProject"), path);
        auto* chooser = new LicznikKreatora;
        UstawDialogi(std::unique_ptr<Dialogi>(chooser));
        {
            otwieranie::Anulowanie cancel(row.etap, 0.3, row.sposob);
            TFormManager& w = startAndActivate();
            ASSERT_TRUE(cancel.wyslane);
            EXPECT_EQ(cancel.ostatniEtap, row.etap);
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
            EXPECT_TRUE(infos.isEmpty()) << infos.join(u'\n').toStdString();
            EXPECT_TRUE(w.PlikProjektu.isEmpty());
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarnika v. 2.0.2.0 | Nowy projekt"));
            EXPECT_EQ(gProjekt.Dane.LiczbaElementow(), 0);
            EXPECT_DOUBLE_EQ(gProjekt.Width, 29.7);
            EXPECT_GT(gView.Zoom, 0.0);
            EXPECT_FALSE(w.Otwieranie);
            // As at any start without a project: the template chooser follows.
            EXPECT_EQ(chooser->calls, 1);
        }
        IniFile ini;
        ASSERT_TRUE(ini.load(iniPath));
        EXPECT_EQ(ini.readString(QStringLiteral("Ogolne"), QStringLiteral("LastProject")), path);
        // Closed with the empty project still open, the settings go on naming the last project.
        EXPECT_TRUE(window->FormClose());
        window.reset();
        ASSERT_TRUE(ini.load(iniPath));
        EXPECT_EQ(ini.readString(QStringLiteral("Ogolne"), QStringLiteral("LastProject")), path);
    }
    TFormManager& w = startAndActivate();
    EXPECT_EQ(w.PlikProjektu, path);
    EXPECT_EQ(gProjekt.Dane.LiczbaElementow(), 6000);
    EXPECT_TRUE(errors.isEmpty());
}
