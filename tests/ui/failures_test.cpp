// Failures the user must hear of without losing work: an exception thrown by an event handler, memory
// or threads that run short while the page is painted or exported, and settings that cannot be
// written when the window closes.
#include "commands_support.h"
#include "failing_pool.h"

#include "model/GfPlikProjektu.h"
#include "render/PaintJobs.h"
#include "render/PdfLibrary.h"
#include "ui/Aplikacja.h"
#include "ui/Ustawienia.h"

#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <new>
#include <stdexcept>
#include <unistd.h>

using namespace commandstest;

namespace {

using FailuresTest = CommandsTest;

// Throws the exception it holds from the first event of the kind it watches.
class Rzucajacy : public QObject {
public:
    Rzucajacy(QEvent::Type kind, std::function<void()> rzuc)
        : kind_(kind)
        , rzuc_(std::move(rzuc))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == kind_)
            rzuc_();
        return false;
    }

private:
    QEvent::Type kind_;
    std::function<void()> rzuc_;
};

void pump()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// An exception from a mouse handler on the page or from a queued call is caught by the application:
// one Polish message without the exception's name, and the window and the modified project stay.
TEST_F(FailuresTest, ExceptionFromHandlerLeavesWindowAndProject)
{
    ASSERT_NE(dynamic_cast<Aplikacja*>(QCoreApplication::instance()), nullptr);
    w->show();
    pump(); // the first activation opens its project
    add(GF_TypObraz, 100, 100, 50, 50);
    w->UstawModyfikacje(true);
    const auto items = gProjekt.Dane.Elementy.size();
    const QString caption = w->windowTitle();

    const struct {
        const char* name;
        std::function<void()> rzuc;
        const char* reason;
    } cases[] = {
        { "bad_alloc", [] { throw std::bad_alloc(); }, "zabrakło pamięci" },
        { "runtime_error", [] { throw std::runtime_error("std::bad_alloc in parser"); },
            "błąd wewnętrzny programu" },
        { "int", [] { throw 7; }, "błąd wewnętrzny programu" },
    };
    for (const auto& c : cases) {
        for (const bool queued : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (queued ? " from a queued call" : " from a mouse press"));
            rec.errors.clear();
            if (queued) {
                QTimer::singleShot(0, w.get(), c.rzuc);
            } else {
                Rzucajacy filter(QEvent::MouseButtonPress, c.rzuc);
                w->PaintBoxDraw->installEventFilter(&filter);
                QTest::mousePress(w->PaintBoxDraw, Qt::LeftButton, {}, QPoint(5, 5));
                w->PaintBoxDraw->removeEventFilter(&filter);
                QTest::mouseRelease(w->PaintBoxDraw, Qt::LeftButton, {}, QPoint(5, 5));
            }
            pump();
            ASSERT_EQ(rec.errors.size(), 1);
            EXPECT_EQ(rec.errors[0],
                QStringLiteral(
                    "Nie udało się wykonać tej operacji (%1). Projekt pozostał otwarty i można go zapisać.")
                    .arg(QString::fromUtf8(c.reason)));
            EXPECT_FALSE(rec.errors[0].contains(QStringLiteral("std::")));
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->Zmodyfikowany);
            EXPECT_EQ(w->windowTitle(), caption);
            EXPECT_EQ(gProjekt.Dane.Elementy.size(), items);
        }
    }
}

// A paint job that fails (no memory) while the page is painted: the exception reaches the paint's
// thread once the other jobs have ended, and the application object reports it; the window and the
// modified project stay.
TEST_F(FailuresTest, FailedPaintJobIsReportedAndProjectStays)
{
    testsupport::HangGuard guard;
    w->show();
    pump();
    add(GF_TypObraz, 100, 100, 50, 50);
    w->UstawModyfikacje(true);
    const auto items = gProjekt.Dane.Elementy.size();
    rec.errors.clear();
    std::atomic<int> running { 0 };
    std::atomic<int> afterwards { 0 };
    std::atomic<bool> returned { false };
    Rzucajacy filter(QEvent::Paint, [&] {
        try {
            RunPaintJobs(32, [&](int i) {
                running.fetch_add(1);
                if (returned)
                    afterwards.fetch_add(1);
                running.fetch_sub(1);
                if (i == 5)
                    throw std::bad_alloc();
            });
        } catch (...) {
            returned = true;
            EXPECT_EQ(running.load(), 0);
            throw;
        }
    });
    w->PaintBoxDraw->installEventFilter(&filter);
    w->PaintBoxDraw->repaint();
    w->PaintBoxDraw->removeEventFilter(&filter);
    pump();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(returned);
    EXPECT_EQ(afterwards.load(), 0);
    ASSERT_EQ(rec.errors.size(), 1);
    EXPECT_EQ(rec.errors[0],
        QStringLiteral("Nie udało się wykonać tej operacji (zabrakło pamięci). Projekt pozostał otwarty i "
                       "można go zapisać."));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Zmodyfikowany);
    EXPECT_EQ(gProjekt.Dane.Elementy.size(), items);
}

// The export commands and the wallpaper with a band whose pixels cannot be allocated, the exporting
// thread failing for want of memory, a pool whose threads cannot be made or whose start throws: the
// command returns; a failure is reported with its reason and keeps the old file, a pool that loses its
// tasks still gets the page written; the same command works afterwards.
TEST_F(FailuresTest, ExportsSurviveMemoryAndThreadsRunningShort)
{
    // Bands painted by workers beside the exporting thread on any machine, so that the pools' rows
    // have starts to lose or to throw from.
    testsupport::PoolThreads poolThreads(4);
    add(GF_TypObraz, 100, 100, 50, 50);
    const QString wallpaperIn = gDokumentyPathE + QStringLiteral("/JPEG/Tapeta_in.jpg");
    const char* const memory = "brak pamięci na obraz strony";
    enum class Fault { Allocation, Writer, PoolLoses, PoolThrows };
    const struct {
        const char* name;
        int tag; ///< the export command's tag, 0: the wallpaper
        Fault fault;
        const char* reason; ///< null: written
    } cases[] = {
        { "JPEG, no memory for a band", 3, Fault::Allocation, memory },
        { "PNG, no memory for a band", 2, Fault::Allocation, memory },
        { "PNG 300 dpi, the exporting thread runs out of memory", 22, Fault::Writer, memory },
        { "wallpaper, no memory for a band", 0, Fault::Allocation, memory },
        { "wallpaper, the exporting thread runs out of memory", 0, Fault::Writer, memory },
        { "JPEG 300 dpi, no thread of the pool starts", 33, Fault::PoolLoses, nullptr },
        { "wallpaper, the pool's start throws", 0, Fault::PoolThrows, memory },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::HangGuard guard;
        const QString target = c.tag ? dir.filePath(QStringLiteral("strona_%1").arg(c.tag)) : wallpaperIn;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        ASSERT_TRUE(testsupport::writeAll(target, "old"));
        rec.errors.clear();
        rec.opened.clear();
        rec.infos.clear();
        rec.wallpapers.clear();
        rec.saveFileResult = target;
        rec.answers = { Odpowiedz::Tak };
        std::unique_ptr<PaintJobPool> pool;
        switch (c.fault) {
        case Fault::Allocation:
            PdfDocument::BandAllocates = [](int band) { return band != 1; };
            break;
        case Fault::Writer:
            PdfDocument::BandWriting = [](int step) {
                if (step == 2)
                    throw std::bad_alloc();
            };
            break;
        case Fault::PoolLoses:
            pool = std::make_unique<testsupport::PoolLosingThreads>(0);
            break;
        case Fault::PoolThrows:
            pool = std::make_unique<testsupport::PoolThatThrows>(0);
            break;
        }
        const auto run = [&] {
            std::optional<testsupport::PoolInPlace> inPlace;
            if (pool)
                inPlace.emplace(pool.get());
            if (c.tag)
                withTag(c.tag, &TFormManager::EksportdoPDF1Click);
            else
                w->UstawjakotapetnaPulpicie1Click();
        };
        run();
        PdfDocument::BandAllocates = nullptr;
        PdfDocument::BandWriting = nullptr;
        if (c.reason) {
            ASSERT_EQ(rec.errors.size(), 1);
            EXPECT_TRUE(rec.errors[0].contains(QString::fromUtf8(c.reason))) << rec.errors[0].toStdString();
            EXPECT_EQ(testsupport::readAll(target), QByteArray("old"));
            EXPECT_TRUE(rec.opened.isEmpty());
            EXPECT_TRUE(rec.wallpapers.isEmpty());
        } else {
            EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(' ').toStdString();
            EXPECT_TRUE(QImage(target).width() > 100);
        }

        // The same command, with memory and threads as they should be.
        rec.errors.clear();
        rec.answers = { Odpowiedz::Tak };
        pool.reset();
        run();
        EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(' ').toStdString();
        EXPECT_GT(QImage(target).width(), 100);
    }
}

// A paint while the pool's threads cannot be made runs on the window's own thread and shows the page;
// a paint whose hand-over to the pool fails for want of memory is reported once, the window and the
// modified project stay, and the next paint shows the page.
TEST_F(FailuresTest, PaintSurvivesAPoolThatFails)
{
    w->show();
    pump();
    add(GF_TypObraz, 100, 100, 50, 50);
    w->UstawModyfikacje(true);
    const auto items = gProjekt.Dane.Elementy.size();
    const auto paintedPage = [&] {
        // The page's ground darkens the surface, which is white without it.
        const QImage shot = w->PaintBoxDraw->grab().toImage();
        double sum = 0;
        int count = 0;
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7, ++count)
                sum += qGray(shot.pixel(x, y));
        return count > 0 && sum / count < 235;
    };
    struct {
        const char* name;
        std::function<std::unique_ptr<PaintJobPool>()> make;
        bool reported;
    } cases[] = {
        { "no thread of the pool starts", [] { return std::make_unique<testsupport::PoolLosingThreads>(0); },
            false },
        { "one thread of the pool starts", [] { return std::make_unique<testsupport::PoolLosingThreads>(1); },
            false },
        { "the pool's start throws", [] { return std::make_unique<testsupport::PoolThatThrows>(0); }, true },
        { "the pool's second start throws", [] { return std::make_unique<testsupport::PoolThatThrows>(1); },
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::HangGuard guard;
        rec.errors.clear();
        {
            const std::unique_ptr<PaintJobPool> pool = c.make();
            testsupport::PoolInPlace inPlace(pool.get());
            // A zoom makes the whole page be painted again (from the event loop, as a click would).
            QTimer::singleShot(0, w.get(), [this] { w->Powieksz(); });
            pump();
        }
        if (c.reported) {
            ASSERT_EQ(rec.errors.size(), 1);
            EXPECT_EQ(rec.errors[0],
                QStringLiteral("Nie udało się wykonać tej operacji (zabrakło pamięci). Projekt pozostał otwarty "
                               "i można go zapisać."));
        } else {
            EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(' ').toStdString();
            EXPECT_TRUE(paintedPage());
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->Zmodyfikowany);
        EXPECT_EQ(gProjekt.Dane.Elementy.size(), items);

        // The next paint, on the pool as it should be.
        rec.errors.clear();
        QTimer::singleShot(0, w.get(), [this] { w->Pomiejsz(); });
        pump();
        EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(' ').toStdString();
        EXPECT_TRUE(paintedPage());
    }
}

// A project's pictures are made while the pool's threads cannot be made: the open does not wait for
// tasks that never come, it makes the pictures on the window's own thread and ends.
TEST_F(FailuresTest, PicturesLoadOnAPoolThatLosesItsThreads)
{
    w->show();
    pump();
    GF_WachlarzProjekt project;
    for (int i = 0; i < 3; ++i) {
        GF_DaneItem item;
        item.TypeItem = GF_TypObraz;
        item.X = 50 + 100 * i;
        item.Y = 60;
        item.Width = 80;
        item.Height = 90;
        item.ImgFileName = png(QStringLiteral("obraz%1.png").arg(i));
        item.ImgFileNameMD5 = QStringLiteral("kopia%1.png").arg(i);
        project.Dane.Dodaj(item);
    }
    const QString path = dir.filePath(QStringLiteral("obrazy.tnk"));
    ASSERT_TRUE(ZapiszPlikProjektu(project, path, false));
    for (const bool kept : { false, true }) {
        SCOPED_TRACE(kept ? "one thread of the pool starts" : "no thread of the pool starts");
        testsupport::HangGuard guard;
        testsupport::PoolLosingThreads pool(kept ? 1 : 0);
        testsupport::PoolInPlace inPlace(&pool);
        QString error;
        ASSERT_TRUE(w->OtworzProjekt(path, false, true, &error)) << error.toStdString();
        ASSERT_EQ(list().LiczbaElementow(), 3);
        for (const GF_DaneItem& item : list().Elementy) {
            ASSERT_TRUE(item.Image) << item.ImgFileNameMD5.toStdString();
            EXPECT_EQ(item.Image->pixelColor(item.Image->width() / 2, item.Image->height() / 2), QColor(Qt::red));
        }
        EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(' ').toStdString();
    }
}

// Settings that cannot be written at closing are reported before the window goes; the window closes.
TEST_F(FailuresTest, FailedSettingsSaveAtCloseIsReported)
{
    const QString saved = gPlikIni;
    const QString folder = dir.filePath(QStringLiteral("Tarnika.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString blocker = dir.filePath(QStringLiteral("plik"));
    ASSERT_TRUE(testsupport::writeAll(blocker, "x"));
    const QString readOnly = dir.filePath(QStringLiteral("tylko-odczyt"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    struct Case {
        QString ini;
        QString reason;
    };
    QList<Case> cases = {
        { folder, QStringLiteral("to jest folder, a nie plik") },
        { blocker + QStringLiteral("/Tarnika.ini"), QStringLiteral("folder nie istnieje") },
    };
    if (::geteuid() != 0) // the superuser writes into a read-only folder all the same
        cases.append({ readOnly + QStringLiteral("/Tarnika.ini"), QStringLiteral("brak uprawnień") });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        gPlikIni = c.ini;
        rec.warnings.clear();
        w->UstawModyfikacje(false);
        EXPECT_TRUE(w->FormClose());
        ASSERT_EQ(rec.warnings.size(), 1);
        EXPECT_TRUE(rec.warnings[0].startsWith(QStringLiteral("Nie można zapisać ustawień programu.")));
        EXPECT_TRUE(rec.warnings[0].contains(c.ini)) << rec.warnings[0].toStdString();
        EXPECT_TRUE(rec.warnings[0].contains(c.reason)) << rec.warnings[0].toStdString();
    }
    // A file that can be written: nothing to say.
    gPlikIni = dir.filePath(QStringLiteral("dobry/Tarnika.ini"));
    rec.warnings.clear();
    EXPECT_TRUE(w->FormClose());
    EXPECT_TRUE(rec.warnings.isEmpty());
    EXPECT_TRUE(QFileInfo(gPlikIni).isFile());
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    gPlikIni = saved;
}

} // namespace
