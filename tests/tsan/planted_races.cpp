// Races planted on purpose, for tools/tsan.sh: each test holds one data race between two accesses of
// ours, or between one of ours and a copy Qt's core makes of the same data, on the paint threads. The
// script runs each test alone under the thread sanitizer with its suppressions and fails unless every
// one is reported: the suppressions must hide no race of our own code. Never run by CTest.
//
// The two sides of each race wait for each other through relaxed atomics, which give the sanitizer no
// order between them, so that they always run at once on two threads.

#include "render/PaintJobs.h"

#include "failing_pool.h"

#include <QByteArray>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Both jobs have begun: the caller took one, a thread of the pool the other.
void meet(std::atomic<int>& arrived)
{
    arrived.fetch_add(1, std::memory_order_relaxed);
    while (arrived.load(std::memory_order_relaxed) < 2)
        QThread::yieldCurrentThread();
}

} // namespace

// Two jobs of one call write a variable on the caller's stack.
TEST(PlantedRace, TwoJobsWriteTheCallersStack)
{
    testsupport::PoolThreads poolThreads(2);
    int shared = 0;
    std::atomic<int> arrived { 0 };
    RunPaintJobs(2, [&](int i) {
        meet(arrived);
        shared = i + 1;
    });
    EXPECT_GT(shared, 0);
}

// Two jobs of a background batch write one variable on the heap.
TEST(PlantedRace, TwoJobsOfABatchWriteTheHeap)
{
    testsupport::PoolThreads poolThreads(2);
    auto shared = std::make_unique<int>(0);
    std::atomic<int> arrived { 0 };
    PaintJobBatch batch(
        2,
        [&](int i) {
            meet(arrived);
            *shared = i + 1;
        },
        2);
    batch.Wait();
    EXPECT_GT(*shared, 0);
}

// One job writes the bytes of an array while another has Qt copy them (a memcpy inside Qt's core).
TEST(PlantedRace, AJobWritesBytesThatQtCopies)
{
    testsupport::PoolThreads poolThreads(2);
    QByteArray bytes(4096, '\0');
    char* data = bytes.data();
    std::atomic<int> arrived { 0 };
    QByteArray copy;
    RunPoolPaintJobs(2, [&](int i) {
        meet(arrived);
        if (i == 0) {
            for (int k = 0; k < 4096; ++k)
                data[k] = char(k);
        } else {
            copy = bytes.mid(1, 4000);
        }
    });
    EXPECT_EQ(copy.size(), 4000);
}
