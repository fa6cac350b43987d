// A long pass of the view told to a progress callback that may stop it: the watched runner stops its
// jobs (and carries the watcher's exception back once no job runs), a paint stopped in its first pass or
// in its bands throws GFViewStopped with the items and the shown canvas untouched, and a reload of the
// pictures stops with its batch making nothing.

#include "render/PaintJobs.h"
#include "view_support.h"

#include "testsupport.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

using viewtest::ViewFixture;

TEST(WatchedPaintJobs, WatcherStopsTheJobsOrCarriesItsExceptionBack)
{
    testsupport::HangGuard guard;
    constexpr int kJobs = 400;
    for (const bool throws : { false, true }) {
        std::atomic<int> ran { 0 };
        std::atomic<int> running { 0 };
        int watched = 0;
        const auto job = [&](int) {
            ++running;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            ++ran;
            --running;
        };
        const auto watch = [&](int done) {
            EXPECT_LE(done, kJobs);
            if (++watched < 2)
                return true;
            if (throws)
                throw std::bad_alloc();
            return false;
        };
        if (throws)
            EXPECT_THROW(RunWatchedPaintJobs(kJobs, job, watch), std::bad_alloc);
        else
            EXPECT_FALSE(RunWatchedPaintJobs(kJobs, job, watch));
        // Back only once no job runs: none starts after the stop.
        EXPECT_EQ(running.load(), 0);
        EXPECT_LT(ran.load(), kJobs);
        EXPECT_EQ(watched, 2);
    }
    // Left to run, every job runs once.
    std::atomic<int> ran { 0 };
    EXPECT_TRUE(RunWatchedPaintJobs(
        50, [&](int) { ++ran; }, [](int) { return true; }));
    EXPECT_EQ(ran.load(), 50);
}

namespace {

/// A page full of persons, texts and lines, painted into a canvas of its own.
struct Strona : ViewFixture {
    QImage canvas { 900, 640, QImage::Format_ARGB32_Premultiplied };

    Strona()
        : ViewFixture(842, 595)
    {
        const int kinds[] = { GF_TypOsoba, GF_TypTekst, GF_TypLinia };
        for (int i = 0; i < 3000; ++i) {
            GF_DaneItem& item = add(kinds[i % 3], 10 + 13 * (i % 60), 10 + 11 * (i / 60), 40, 50);
            item.PersonForename = QStringLiteral("Jan %1").arg(i);
            item.TextD = QStringLiteral("Tekst %1").arg(i);
            item.XTO = item.X + 30;
            item.YTO = item.Y + 20;
        }
        canvas.fill(Qt::white);
        view->SetCanvas(true, &canvas, canvas.width(), canvas.height());
    }
};

} // namespace

// Stopped in its first pass, at its bands, or at their end, the paint throws and leaves the items as they
// were and the canvas unpainted; told nothing, it paints the page.
TEST(ViewProgress, PaintStopsWhereProgressSaysSo)
{
    testsupport::HangGuard guard;
    for (const double at : { 0.0, 0.25, 0.5, 1.0 }) {
        Strona s;
        const std::vector<GF_DaneItem> before = s.project.Dane.Elementy;
        double last = -1;
        bool stopped = false;
        s.view->Progress = [&](double done) {
            EXPECT_GE(done, 0.0);
            EXPECT_LE(done, 1.0);
            last = done;
            stopped = done >= at;
            return !stopped;
        };
        EXPECT_THROW(s.view->PaintView(), GFViewStopped) << at;
        EXPECT_TRUE(stopped) << at;
        EXPECT_GE(last, at);
        for (size_t i = 0; i < before.size(); i += 97) {
            EXPECT_EQ(s.project.Dane.Elementy[i].Width, before[i].Width) << i;
            EXPECT_EQ(s.project.Dane.Elementy[i].Height, before[i].Height) << i;
        }
        EXPECT_EQ(s.canvas.pixel(450, 320), QColor(Qt::white).rgba()) << at;

        // Without a stop the same paint runs to its end.
        s.view->Progress = [](double) { return true; };
        s.view->PaintView();
        EXPECT_NE(s.canvas.pixel(450, 320), QColor(Qt::white).rgba()) << at;
    }
}

// The reload of the pictures, stopped, ends its batch with no picture made.
TEST(ViewProgress, PictureReloadStops)
{
    ViewFixture f;
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString source = dir.filePath(QStringLiteral("zdjecie.png"));
    ASSERT_TRUE(picture.save(source));
    for (int i = 0; i < 100; ++i)
        f.add(GF_TypOsoba, 10 * i, 10, 40, 50).ImgFileName = source;
    int calls = 0;
    f.view->Progress = [&](double) { return ++calls < 2; };
    EXPECT_FALSE(f.view->ReloadItemImages(dir.filePath(QStringLiteral("Temp"))));
    EXPECT_EQ(calls, 2);
    for (const GF_DaneItem& item : f.project.Dane.Elementy)
        EXPECT_FALSE(item.Image);
    f.view->Progress = nullptr;
    EXPECT_TRUE(f.view->ReloadItemImages(dir.filePath(QStringLiteral("Temp"))));
    EXPECT_TRUE(f.project.Dane.Elementy[0].Image);
}
