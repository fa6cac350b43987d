// The one runner of parallel work: every job runs once; a job's exception reaches the caller only after
// every job started has ended, and no job starts after it; calls from the runner's own threads
// (nested) neither deadlock nor return early; a background batch stops and waits without throwing.

#include "render/PaintJobs.h"

#include "failing_pool.h"
#include "testsupport.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What the jobs of one call did.
struct Tally {
    std::atomic<int> Started { 0 };
    std::atomic<int> Ended { 0 };
    std::vector<std::atomic<int>> Runs; ///< by job: how many times it ran

    explicit Tally(int count)
        : Runs(size_t(std::max(count, 0)))
    {
    }

    /// Job i's run: counted, with some work between its start and its end, so that the jobs overlap
    /// on the threads.
    void Run(int i)
    {
        Started.fetch_add(1);
        Runs[size_t(i)].fetch_add(1);
        volatile double sum = 0;
        for (int k = 0; k < 2000; ++k)
            sum = sum + k * 0.5;
        Ended.fetch_add(1);
    }
};

struct RunnerCase {
    const char* Name;
    int Jobs; ///< jobs of the call
    int Throws; ///< the job that throws std::bad_alloc, -1: none
    bool FromPool; ///< called from a task of the pool (one of the runner's own threads)
    int Threads; ///< the pool's threads during the call (0: as it is)
    bool Pixels = false; ///< through RunPixelJobs (the caller takes jobs from the first)
    bool OnPool = false; ///< through RunPoolPaintJobs (the caller leaves the jobs to the pool)
};

void PrintTo(const RunnerCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PaintJobsTable : public ::testing::TestWithParam<RunnerCase> {
protected:
    void SetUp() override
    {
        pool_ = QThreadPool::globalInstance();
        threads_ = pool_->maxThreadCount();
        if (GetParam().Threads > 0)
            pool_->setMaxThreadCount(GetParam().Threads);
    }
    void TearDown() override
    {
        pool_->waitForDone();
        pool_->setMaxThreadCount(threads_);
    }

    QThreadPool* pool_ = nullptr;
    int threads_ = 0;
};

TEST_P(PaintJobsTable, EveryJobOnceAndTheExceptionAfterAllStartedEnded)
{
    const RunnerCase c = GetParam();
    testsupport::HangGuard guard;
    Tally tally(c.Jobs);
    std::atomic<int> offPool { 0 }; // jobs run on a thread that is not one of the pool's
    const auto job = [&](int i) {
        if (!QThreadPool::globalInstance()->contains(QThread::currentThread()))
            offPool.fetch_add(1);
        tally.Run(i);
        if (i == c.Throws)
            throw std::bad_alloc();
    };
    // When the call returned: how many had started and ended then.
    int startedAtReturn = -1;
    int endedAtReturn = -1;
    bool caught = false;
    bool onPoolThread = false;
    const auto call = [&] {
        try {
            if (c.Pixels)
                RunPixelJobs(c.Jobs, job);
            else if (c.OnPool)
                RunPoolPaintJobs(c.Jobs, job);
            else
                RunPaintJobs(c.Jobs, job);
        } catch (const std::bad_alloc&) {
            caught = true;
        }
        startedAtReturn = tally.Started.load();
        endedAtReturn = tally.Ended.load();
    };
    if (c.FromPool) {
        // The call's end is handed back under a lock of our own, which the thread sanitizer sees.
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
        pool_->start([&] {
            onPoolThread = pool_->contains(QThread::currentThread());
            call();
            const std::lock_guard lock(mutex);
            done = true;
            changed.notify_all();
        });
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return done; });
        }
        pool_->waitForDone();
        EXPECT_TRUE(onPoolThread);
    } else {
        call();
    }
    // Whatever was still queued in the pool has run by now: it must have started no job.
    pool_->waitForDone();

    EXPECT_EQ(caught, c.Throws >= 0);
    if (c.OnPool || c.FromPool) {
        EXPECT_EQ(offPool.load(), 0) << "a job ran outside the pool";
    }
    EXPECT_EQ(startedAtReturn, endedAtReturn) << "a job still ran when the call returned";
    EXPECT_EQ(tally.Started.load(), startedAtReturn) << "a job started after the call returned";
    for (int i = 0; i < c.Jobs; ++i)
        EXPECT_LE(tally.Runs[size_t(i)].load(), 1) << "job " << i;
    if (c.Throws < 0) {
        EXPECT_EQ(startedAtReturn, c.Jobs);
    } else if (c.Threads == 1 && c.FromPool) {
        // The caller is the pool's one thread and runs the jobs in order: none starts after the one
        // that threw.
        EXPECT_EQ(startedAtReturn, c.Throws + 1);
    } else {
        EXPECT_GE(startedAtReturn, c.Throws + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintJobsTable,
    ::testing::Values(RunnerCase { "NoJobs", 0, -1, false, 0 }, RunnerCase { "OneJob", 1, -1, false, 0 },
        RunnerCase { "OneJobFromPool", 1, -1, true, 0 }, RunnerCase { "ManyJobs", 200, -1, false, 0 },
        RunnerCase { "ManyJobsFromPool", 200, -1, true, 0 },
        RunnerCase { "OneJobThrows", 1, 0, false, 0 }, RunnerCase { "ThrowsFromGuiThread", 200, 3, false, 0 },
        RunnerCase { "ThrowsFromPoolThread", 200, 3, true, 0 },
        RunnerCase { "ThrowsOneThreadGui", 200, 3, false, 1 },
        RunnerCase { "ThrowsOneThreadPool", 200, 3, true, 1 },
        RunnerCase { "LastThrowsFromPool", 200, 199, true, 0 },
        RunnerCase { "PixelsOneJob", 1, -1, false, 0, true },
        RunnerCase { "PixelsManyJobs", 200, -1, false, 0, true },
        RunnerCase { "PixelsManyJobsFromPool", 200, -1, true, 0, true },
        RunnerCase { "PixelsThrowsFromGuiThread", 200, 3, false, 0, true },
        RunnerCase { "PixelsThrowsFromPoolThread", 200, 3, true, 0, true },
        RunnerCase { "PixelsThrowsOneThreadGui", 200, 3, false, 1, true },
        RunnerCase { "PoolOneJob", 1, -1, false, 0, false, true },
        RunnerCase { "PoolManyJobs", 200, -1, false, 0, false, true },
        RunnerCase { "PoolManyJobsFromPool", 200, -1, true, 0, false, true },
        RunnerCase { "PoolThrowsFromGuiThread", 200, 3, false, 0, false, true },
        RunnerCase { "PoolThrowsOneThreadGui", 200, 3, false, 1, false, true }),
    [](const ::testing::TestParamInfo<RunnerCase>& info) { return std::string(info.param.Name); });

// Calls from the jobs of a call, on a pool that the outer jobs fill: every inner job runs once.
TEST(PaintJobs, NestedCallsFinishOnAFullPool)
{
    testsupport::HangGuard guard;
    const int outer = 3 * PaintJobThreads();
    std::vector<std::atomic<int>> runs(size_t(outer) * 50);
    RunPaintJobs(outer, [&](int k) {
        RunPaintJobs(50, [&](int i) { runs[size_t(k) * 50 + size_t(i)].fetch_add(1); });
    });
    for (size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(runs[i].load(), 1) << i;
}

// A call while every thread of the pool is busy (a long batch of pictures) does not wait for them.
TEST(PaintJobs, CallOnABusyPoolDoesNotWaitForIt)
{
    testsupport::HangGuard guard;
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore busy;
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        pool->start([&busy] { busy.acquire(); });
    std::atomic<int> runs { 0 };
    RunPaintJobs(20, [&](int) { runs.fetch_add(1); });
    EXPECT_EQ(runs.load(), 20);
    busy.release(pool->maxThreadCount());
    pool->waitForDone();
}

// A background batch: stopped, it starts no job after the stop; its destructor waits for the jobs
// started and does not throw although a job threw; Wait throws the job's exception once.
TEST(PaintJobs, BatchStopsWaitsAndRethrowsOnce)
{
    testsupport::HangGuard guard;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    {
        std::atomic<int> started { 0 };
        std::atomic<bool> stop { false };
        PaintJobBatch batch(
            100,
            [&](int i) {
                started.fetch_add(1);
                while (i == 0 && !stop.load())
                    QThread::yieldCurrentThread();
            },
            1);
        while (started.load() == 0)
            QThread::yieldCurrentThread();
        batch.Stop();
        stop.store(true);
        batch.Wait();
        EXPECT_TRUE(batch.Idle());
        EXPECT_EQ(batch.Finished(), 1);
        pool->waitForDone();
        EXPECT_EQ(started.load(), 1);
    }
    {
        std::atomic<int> ended { 0 };
        PaintJobBatch batch(
            10,
            [&](int i) {
                ended.fetch_add(1);
                if (i == 2)
                    throw std::runtime_error("job");
            },
            1);
        // On its one thread, in order (Wait would take the jobs left on this thread too).
        while (!batch.Idle())
            QThread::yieldCurrentThread();
        EXPECT_THROW(batch.Wait(), std::runtime_error);
        EXPECT_NO_THROW(batch.Wait());
        EXPECT_EQ(ended.load(), 3);
    }
    {
        // Left to its destructor: the exception is dropped, nothing is thrown.
        const auto failing = [] {
            PaintJobBatch batch(5, [](int) { throw std::bad_alloc(); }, 2);
        };
        EXPECT_NO_THROW(failing());
    }
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
}

// What the pool does wrong during a call.
struct PoolFailure {
    const char* Name;
    std::function<std::unique_ptr<PaintJobPool>()> Make;
    bool Throws; ///< the call throws std::bad_alloc (the pool could not take the work)
};

void PrintTo(const PoolFailure& c, std::ostream* os)
{
    *os << c.Name;
}

class PaintJobsPoolFailure : public ::testing::TestWithParam<PoolFailure> { };

// A pool that loses tasks (threads that cannot be made) or whose start throws: a call neither waits
// for the lost tasks nor leaves jobs running or queued behind it, the exception of a start that threw
// reaches the caller, and the next call, on the pool as it should be, runs every job once.
TEST_P(PaintJobsPoolFailure, CallReturnsAndTheNextOneRuns)
{
    const PoolFailure c = GetParam();
    // Four threads on any machine: every way of running makes at least three starts, so the third
    // can throw, and the first start of RunPixelJobs (which leaves one thread to the caller) comes.
    testsupport::PoolThreads poolThreads(4);
    QThreadPool* qtPool = QThreadPool::globalInstance();
    for (const char* way : { "paint", "pixels", "batch", "watched", "pool" }) {
        SCOPED_TRACE(way);
        testsupport::HangGuard guard;
        constexpr int kJobs = 200;
        Tally tally(kJobs);
        std::atomic<bool> returned { false };
        std::atomic<int> afterwards { 0 };
        const auto job = [&](int i) {
            if (returned.load())
                afterwards.fetch_add(1);
            tally.Run(i);
        };
        bool threw = false;
        int startedAtReturn = -1;
        int endedAtReturn = -1;
        {
            const std::unique_ptr<PaintJobPool> failing = c.Make();
            testsupport::PoolInPlace inPlace(failing.get());
            try {
                if (std::string(way) == "paint") {
                    RunPaintJobs(kJobs, job);
                } else if (std::string(way) == "pixels") {
                    RunPixelJobs(kJobs, job);
                } else if (std::string(way) == "pool") {
                    RunPoolPaintJobs(kJobs, job);
                } else if (std::string(way) == "watched") {
                    EXPECT_TRUE(RunWatchedPaintJobs(kJobs, job, [](int) { return true; }));
                } else {
                    PaintJobBatch batch(kJobs, job, 4);
                    batch.Wait();
                }
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            startedAtReturn = tally.Started.load();
            endedAtReturn = tally.Ended.load();
            returned = true;
        }
        qtPool->waitForDone();
        EXPECT_EQ(threw, c.Throws);
        EXPECT_EQ(startedAtReturn, endedAtReturn) << "a job still ran when the call returned";
        EXPECT_EQ(afterwards.load(), 0) << "a job started after the call returned";
        for (int i = 0; i < kJobs; ++i)
            ASSERT_LE(tally.Runs[size_t(i)].load(), 1) << "job " << i;
        if (!c.Throws) {
            EXPECT_EQ(startedAtReturn, kJobs);
        }

        // The runner as before, on Qt's pool: nothing of the failed call is left to it.
        Tally next(kJobs);
        RunPaintJobs(kJobs, [&](int i) { next.Runs[size_t(i)].fetch_add(1); });
        {
            PaintJobBatch batch(kJobs, [&](int i) { next.Started.fetch_add(1); }, 4);
            batch.Wait();
        }
        qtPool->waitForDone();
        for (int i = 0; i < kJobs; ++i)
            ASSERT_EQ(next.Runs[size_t(i)].load(), 1) << "job " << i;
        EXPECT_EQ(next.Started.load(), kJobs);
        EXPECT_EQ(afterwards.load(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Pools, PaintJobsPoolFailure,
    ::testing::Values(
        PoolFailure { "NoThreadStarts", [] { return std::make_unique<testsupport::PoolLosingThreads>(0); }, false },
        PoolFailure { "OneThreadStarts", [] { return std::make_unique<testsupport::PoolLosingThreads>(1); },
            false },
        PoolFailure { "FirstStartThrows", [] { return std::make_unique<testsupport::PoolThatThrows>(0); }, true },
        PoolFailure { "ThirdStartThrows", [] { return std::make_unique<testsupport::PoolThatThrows>(2); }, true }),
    [](const ::testing::TestParamInfo<PoolFailure>& info) { return std::string(info.param.Name); });

// While a background batch holds every thread of the pool but one, a call runs its jobs on the
// calling thread and on the free one at once.
TEST(PaintJobs, CallUsesTheCallerAndTheFreeThreadBesideABatch)
{
    testsupport::HangGuard guard;
    testsupport::PoolThreads poolThreads(3); // on any machine: two held by the batch, one free
    const int held = QThreadPool::globalInstance()->maxThreadCount() - 1;
    QSemaphore release;
    std::atomic<int> holding { 0 };
    PaintJobBatch batch(
        held,
        [&](int) {
            holding.fetch_add(1);
            release.acquire();
        },
        held);
    while (holding.load() < held)
        QThread::yieldCurrentThread();

    // Each job waits (a while at most) until jobs run on two threads at once.
    std::mutex mutex;
    std::condition_variable changed;
    std::set<QThread*> threads;
    bool pair = false;
    RunPaintJobs(40, [&](int) {
        std::unique_lock lock(mutex);
        threads.insert(QThread::currentThread());
        if (threads.size() >= 2)
            pair = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return pair; });
    });
    release.release(held);
    batch.Wait();
    EXPECT_TRUE(pair);
    EXPECT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads.count(QThread::currentThread()), 1u);
}

// Jobs of a batch that wait for the caller (a buffer only the caller hands back) are woken when the
// batch stops: in its destructor (the caller leaves by an exception), and when the pool's start throws
// in its constructor. Neither waits for good.
TEST(PaintJobs, StoppedBatchWakesTheJobsThatWait)
{
    for (const bool startThrows : { false, true }) {
        SCOPED_TRACE(startThrows ? "the third start throws" : "left to the destructor");
        testsupport::HangGuard guard;
        testsupport::PoolThreads poolThreads(4); // the batch's four jobs wait at once, on any machine
        std::mutex mutex;
        std::condition_variable changed;
        bool stopped = false;
        std::atomic<int> waiting { 0 };
        std::atomic<int> ended { 0 };
        const auto job = [&](int) {
            std::unique_lock lock(mutex);
            waiting.fetch_add(1);
            changed.wait(lock, [&] { return stopped; });
            ended.fetch_add(1);
        };
        const auto wake = [&] {
            const std::lock_guard lock(mutex);
            stopped = true;
            changed.notify_all();
        };
        bool threw = false;
        {
            testsupport::PoolThatThrows pool(startThrows ? 2 : 1000);
            testsupport::PoolInPlace inPlace(&pool);
            try {
                PaintJobBatch batch(4, job, 4, wake);
                while (waiting.load() < 4)
                    QThread::yieldCurrentThread();
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            EXPECT_EQ(ended.load(), waiting.load()) << "a job still waits";
        }
        EXPECT_EQ(threw, startThrows);
        EXPECT_TRUE(stopped);
    }
}

} // namespace

// Rows painted from the calling thread get the pixels that a thread of the pool gives them. Each fill is
// a gradient over antialiased outlines, of many spans: had the calling thread painted it, Qt's raster
// engine would have shared its spans out among the pool's threads in parts, and a gradient fetched in
// parts is one level off on some pixels (on about one outline in four of these).
TEST(PaintCanvasRows, PixelsOfThePoolWhicheverThreadCalls)
{
    testsupport::HangGuard guard;
    const auto canvasPainted = [](int seed, int tileRows) {
        QRandomGenerator random(quint32(seed + 1));
        std::vector<QRectF> ellipses;
        for (int k = 0; k < 3; ++k)
            ellipses.emplace_back(random.bounded(100.0), random.bounded(30.0), 200 + random.bounded(700.0),
                20 + random.bounded(150.0));
        const QPointF from(random.bounded(900.0), random.bounded(100.0));
        const QPointF to(random.bounded(900.0), random.bounded(100.0));
        const QColor first(random.bounded(256), random.bounded(256), random.bounded(256));
        const QColor last(random.bounded(256), random.bounded(256), random.bounded(256));
        QImage canvas(900, 128, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        PaintCanvasRows(canvas, canvas.rect(), tileRows, QTransform::fromTranslate(0, -random.bounded(64.0)),
            [&](QPainter& p, const QRect&) {
                // Each tile its own path: painting fills caches in a path's shared data.
                QPainterPath outline;
                for (const QRectF& ellipse : ellipses)
                    outline.addEllipse(ellipse);
                QLinearGradient gradient(from, to);
                gradient.setColorAt(0, first);
                gradient.setColorAt(1, last);
                p.fillPath(outline, gradient);
            });
        return canvas;
    };
    for (int seed = 0; seed < 12; ++seed) {
        for (const int tileRows : { 128, 64 }) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", tiles of " << tileRows << " rows");
            // Painted on a thread of the pool (which paints the tiles itself). The work is handed over
            // under a mutex of our own, which the thread sanitizer sees (Qt's pool hands its tasks over
            // in code it does not see): the task given to the pool holds nothing.
            static std::mutex mutex;
            static std::condition_variable changed;
            static std::function<QImage()> work;
            static std::optional<QImage> onPool;
            {
                const std::lock_guard lock(mutex);
                work = [&canvasPainted, seed, tileRows] { return canvasPainted(seed, tileRows); };
                onPool.reset();
            }
            QThreadPool::globalInstance()->start([] {
                std::unique_lock lock(mutex);
                const std::function<QImage()> painting = std::move(work);
                lock.unlock();
                QImage painted = painting();
                lock.lock();
                onPool = std::move(painted);
                changed.notify_all();
            });
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [] { return onPool.has_value(); });
            }
            QThreadPool::globalInstance()->waitForDone();
            EXPECT_TRUE(canvasPainted(seed, tileRows) == *onPool);
        }
    }
}
