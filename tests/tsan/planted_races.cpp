// Races planted on purpose, for tools/tsan.sh: each test holds one data race between two accesses of
// ours, or between one of ours and a copy Qt's core makes of the same data, on the paint threads. The
// script runs each test alone under the thread sanitizer with its suppressions and fails unless every
// one is reported: the suppressions must hide no race of our own code. Never run by CTest.
//
// Each race is made to be reported on every run, however many processors there are and whatever else
// runs on them:
// - the two sides run at once on two threads, and each waits for the other after its access, so that
//   neither ends its job (which orders it before what the runner does next) until both have made
//   theirs; the waits use relaxed atomics, which give the sanitizer no order between the sides;
// - each side makes its access a second time once the other has made its first. The sanitizer checks
//   an access against the memory's record and then writes the record, not in one step: two accesses
//   made at the same instant on two processors can each miss the other (on an idle machine, one run
//   in about ten). The second access comes after the other side's first has been recorded, so it
//   always finds it;
// - the raced data lies on cache lines of its own, apart from those atomics. The sanitizer keeps only
//   the last four accesses to each 8 bytes of memory, and the spin of a wait in the same 8 bytes could
//   push out the record of the first side's access before the second side's comes.
//
// Each test lives under a hang guard: a side whose other side never comes (a task the pool never
// starts) ends the test with the guard's exit status, which the script names. TARNIKA_TSAN_LOSE_TASKS
// (set to anything) puts in place of Qt's pool one that loses every task handed to it, so that the side
// left to the pool never starts: that shows the script's message for a planted test ended by its guard.

#include "render/PaintJobs.h"

#include "failing_pool.h"
#include "testsupport.h"

#include <QByteArray>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

namespace {

// A value alone on its cache line.
template <typename T>
struct alignas(64) OwnLine {
    T value {};
};

// Where the two sides of a race wait for each other: before their accesses and after them.
struct Meeting {
    OwnLine<std::atomic<int>> before;
    OwnLine<std::atomic<int>> after;
};

// Returns once both sides have come.
void meet(std::atomic<int>& arrived)
{
    arrived.fetch_add(1, std::memory_order_relaxed);
    while (arrived.load(std::memory_order_relaxed) < 2)
        QThread::yieldCurrentThread();
}

// One side of a race: its access, made while the other side is between the same two waits, and made
// again once the other side has made its own.
template <typename Access>
void race(Meeting& meeting, const Access& access)
{
    meet(meeting.before.value);
    access();
    meet(meeting.after.value);
    access();
}

// What every planted test runs under: a hang guard, and Qt's pool with two threads, or, with
// TARNIKA_TSAN_LOSE_TASKS set, a pool that loses every task.
class Planted {
public:
    Planted()
    {
        if (qEnvironmentVariableIsSet("TARNIKA_TSAN_LOSE_TASKS"))
            losing_.emplace(&lost_);
    }

private:
    testsupport::HangGuard guard_;
    testsupport::PoolThreads poolThreads_ { 2 };
    testsupport::PoolLosingThreads lost_;
    std::optional<testsupport::PoolInPlace> losing_;
};

} // namespace

// Two jobs of one call write a variable on the caller's stack: the caller takes one, a thread of the
// pool the other.
TEST(PlantedRace, TwoJobsWriteTheCallersStack)
{
    Planted planted;
    OwnLine<int> shared;
    Meeting meeting;
    RunPaintJobs(2, [&](int i) { race(meeting, [&] { shared.value = i + 1; }); });
    EXPECT_GT(shared.value, 0);
}

// Two jobs of a background batch write one variable on the heap.
TEST(PlantedRace, TwoJobsOfABatchWriteTheHeap)
{
    Planted planted;
    auto shared = std::make_unique<OwnLine<int>>();
    Meeting meeting;
    PaintJobBatch batch(
        2, [&](int i) { race(meeting, [&] { shared->value = i + 1; }); }, 2);
    batch.Wait();
    EXPECT_GT(shared->value, 0);
}

// One job writes the bytes of an array while another has Qt copy them (a memcpy inside Qt's core).
// The array's data is Qt's own allocation, which no atomic of ours shares.
TEST(PlantedRace, AJobWritesBytesThatQtCopies)
{
    Planted planted;
    QByteArray bytes(4096, '\0');
    char* data = bytes.data();
    Meeting meeting;
    QByteArray copy;
    RunPoolPaintJobs(2, [&](int i) {
        race(meeting, [&] {
            if (i == 0) {
                for (int k = 0; k < 4096; ++k)
                    data[k] = char(k);
            } else {
                copy = bytes.mid(1, 4000);
            }
        });
    });
    EXPECT_EQ(copy.size(), 4000);
}
