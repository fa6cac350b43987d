// Failures the user must hear of without losing work: an exception thrown by an event handler, and
// settings that cannot be written when the window closes.
#include "commands_support.h"

#include "render/PaintJobs.h"
#include "ui/Aplikacja.h"
#include "ui/Ustawienia.h"

#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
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
