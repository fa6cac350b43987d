// The one runner of parallel work: every job runs once; a job's exception reaches the caller only after
// every job started has ended, and no job starts after it; calls from the runner's own threads
// (nested) neither deadlock nor return early; a background batch stops and waits without throwing.

#include "render/PaintJobs.h"

#include "testsupport.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <ostream>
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
};

struct RunnerCase {
    const char* Name;
    int Jobs; ///< jobs of the call
    int Throws; ///< the job that throws std::bad_alloc, -1: none
    bool FromPool; ///< called from a task of the pool (one of the runner's own threads)
    int Threads; ///< the pool's threads during the call (0: as it is)
    bool Pixels = false; ///< through RunPixelJobs (the caller takes jobs from the first)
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
    const auto job = [&](int i) {
        tally.Started.fetch_add(1);
        tally.Runs[size_t(i)].fetch_add(1);
        // Some work, so that the jobs overlap on the threads.
        volatile double sum = 0;
        for (int k = 0; k < 2000; ++k)
            sum = sum + k * 0.5;
        tally.Ended.fetch_add(1);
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
            else
                RunPaintJobs(c.Jobs, job);
        } catch (const std::bad_alloc&) {
            caught = true;
        }
        startedAtReturn = tally.Started.load();
        endedAtReturn = tally.Ended.load();
    };
    if (c.FromPool) {
        pool_->start([&] {
            onPoolThread = pool_->contains(QThread::currentThread());
            call();
        });
        pool_->waitForDone();
        EXPECT_TRUE(onPoolThread);
    } else {
        call();
    }
    // Whatever was still queued in the pool has run by now: it must have started no job.
    pool_->waitForDone();

    EXPECT_EQ(caught, c.Throws >= 0);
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
        RunnerCase { "PixelsThrowsOneThreadGui", 200, 3, false, 1, true }),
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

} // namespace
