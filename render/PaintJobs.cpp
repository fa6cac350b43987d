// Work shared out among the threads of Qt's global pool: the parts of one paint, the bands of an
// export, batches of pictures.

#include "render/PaintJobs.h"

#include "render/PainterRules.h"
#include "render/Rotate.h"

#include <QThread>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

// The jobs of one call or batch. The pool's tasks keep it alive: a task may start after the caller
// has gone on, when the others have taken every job; it then takes none.
struct PaintJobBatch::State {
    State(std::function<void(int)> job, int count)
        : Job(std::move(job))
        , Count(count)
    {
    }

    const std::function<void(int)> Job;
    const int Count;
    mutable std::mutex Mutex;
    std::condition_variable Changed;
    int Next = 0; ///< the next job to start
    int Running = 0; ///< jobs started and not yet ended
    int Done = 0; ///< jobs ended
    bool Stopped = false; ///< no job starts any more
    bool Failed = false; ///< a job threw (no job starts any more)
    std::exception_ptr Error; ///< the first exception, until it is thrown on the caller's thread

    bool IdleLocked() const { return Running == 0 && (Stopped || Failed || Next >= Count); }

    // Runs jobs until none is left to start.
    void Work()
    {
        while (WorkOne()) { }
    }

    // Runs the next job, if one is left to start; false when none was.
    bool WorkOne()
    {
        int i;
        {
            const std::lock_guard lock(Mutex);
            if (Stopped || Failed || Next >= Count)
                return false;
            i = Next++;
            ++Running;
        }
        std::exception_ptr error;
        try {
            Job(i);
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(Mutex);
        --Running;
        ++Done;
        if (error && !Failed) {
            Failed = true;
            Error = std::move(error);
        }
        if (IdleLocked())
            Changed.notify_all();
        return true;
    }

    // No job starts any more.
    void Stop()
    {
        const std::lock_guard lock(Mutex);
        Stopped = true;
        if (IdleLocked())
            Changed.notify_all();
    }

    void WaitIdle()
    {
        std::unique_lock lock(Mutex);
        Changed.wait(lock, [this] { return IdleLocked(); });
    }

    // The first exception of a job, taken (thrown once).
    void Rethrow()
    {
        std::exception_ptr error;
        {
            const std::lock_guard lock(Mutex);
            error = std::move(Error);
            Error = nullptr;
        }
        if (error)
            std::rethrow_exception(error);
    }
};

namespace {

// The paint's jobs go ahead of a background batch's in the pool's queue.
constexpr int kPaintPriority = 1;
constexpr int kBatchPriority = 0;

// Qt's global pool, the runner's unless a test puts another in its place.
class GlobalPool final : public PaintJobPool {
public:
    void Start(QRunnable* task, int priority) override { QThreadPool::globalInstance()->start(task, priority); }
    int MaxThreads() const override { return QThreadPool::globalInstance()->maxThreadCount(); }
};

GlobalPool gGlobalPool;
std::atomic<PaintJobPool*> gPool { nullptr };

PaintJobPool& pool()
{
    PaintJobPool* chosen = gPool.load(std::memory_order_acquire);
    return chosen ? *chosen : gGlobalPool;
}

// True on a thread of Qt's pool.
bool InPool()
{
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

// The pool's tasks. A task carries nothing: it takes the jobs it works on from a queue kept under a
// std::mutex, and the pool runs the same two runnables again and again. So nothing is handed from the
// caller to a task through Qt's own queue (whose locks the thread sanitizer does not see), and no
// runnable is made or deleted per task. An entry of the queue asks for one worker on a call's jobs; a
// call takes its entries back when it ends, so a start of the runnable that comes later (or never)
// finds another call's entry or none, and no call is left waiting for one.
class Tasks : public QRunnable {
public:
    Tasks() { setAutoDelete(false); }
    void Add(const std::shared_ptr<PaintJobBatch::State>& state)
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(state);
    }
    // Takes back the entries of a call not yet taken by a task.
    void Withdraw(const PaintJobBatch::State* state)
    {
        const std::lock_guard lock(mutex_);
        waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                           [state](const std::shared_ptr<PaintJobBatch::State>& s) { return s.get() == state; }),
            waiting_.end());
    }
    void run() override
    {
        std::shared_ptr<PaintJobBatch::State> state;
        {
            const std::lock_guard lock(mutex_);
            if (waiting_.empty())
                return;
            state = std::move(waiting_.front());
            waiting_.pop_front();
        }
        state->Work();
    }

private:
    std::mutex mutex_;
    std::deque<std::shared_ptr<PaintJobBatch::State>> waiting_;
};

// Made before main, so before any thread of the pool, which may start the runnables at any time after,
// and never destroyed: the pool may hold a start of them until it is gone itself.
Tasks& gPaintTasks = *new Tasks;
Tasks& gBatchTasks = *new Tasks;

Tasks& tasksOf(int priority)
{
    return priority == kPaintPriority ? gPaintTasks : gBatchTasks;
}

// Asks the pool for `tasks` workers on the jobs, in its queue by their priority: a paint's before a
// batch's. When the pool cannot take them (its start throws), nothing of them stays: no job starts
// any more, the jobs that wait are woken (`wake`), the entries not taken are taken back, the jobs
// started have ended, and the exception is thrown on.
void Launch(const std::shared_ptr<PaintJobBatch::State>& state, int tasks, int priority,
    const std::function<void()>& wake = {})
{
    Tasks& runner = tasksOf(priority);
    PaintJobPool& threads = pool();
    try {
        for (int k = 0; k < tasks; ++k) {
            runner.Add(state);
            threads.Start(&runner, priority);
        }
    } catch (...) {
        state->Stop();
        try {
            if (wake)
                wake();
        } catch (...) {
            // The start's exception is the one to throw on.
        }
        runner.Withdraw(state.get());
        state->WaitIdle();
        throw;
    }
}

// Runs the jobs on the calling thread and on up to `tasks` of the pool's threads, and returns when
// every job started has ended, throwing the first exception of a job.
void RunJobs(int count, const std::function<void(int)>& job, int tasks)
{
    auto state = std::make_shared<PaintJobBatch::State>(job, count);
    Launch(state, tasks, kPaintPriority);
    state->Work();
    state->WaitIdle();
    // The tasks that have not come yet find no entry of this call.
    tasksOf(kPaintPriority).Withdraw(state.get());
    state->Rethrow();
}

// Tells, look by look at a call's jobs, when the pool has taken none of them for a while: jobs are left,
// none runs, and none has started or ended for kStallTime. Then the pool does not start its tasks (a
// thread that could not be made), and the calling thread takes the jobs itself: from then on at every
// look that finds none running. A pool whose threads are only slow to come (a busy machine) comes well
// within that time.
class StallWatch {
public:
    static constexpr std::chrono::milliseconds kStallTime { 100 };
    // Called under the state's lock.
    bool Stalled(const PaintJobBatch::State& state)
    {
        if (stalled_)
            return state.Running == 0;
        const auto now = std::chrono::steady_clock::now();
        if (state.Running > 0 || state.Done != seenDone_) {
            seenDone_ = state.Done;
            since_ = now;
            return false;
        }
        stalled_ = now - since_ >= kStallTime;
        return stalled_;
    }

private:
    bool stalled_ = false;
    int seenDone_ = 0;
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

// The calling thread, outside the pool, waits while the pool's threads take the jobs of `state`, looking
// at them every 10 ms and telling `watch` (when given) the jobs ended, until no job runs or is left.
// Once the pool has taken none for a while (StallWatch), the calling thread takes the jobs itself: the
// rest at once without a watch, one a look with one (so that the watch is still asked between them).
// False when the watch stopped the jobs.
bool WaitForThePool(PaintJobBatch::State& state, const std::function<bool(int done)>& watch)
{
    bool going = true;
    std::exception_ptr watchError; // thrown once no job runs any more
    StallWatch stall;
    for (;;) {
        int done;
        bool stalled;
        {
            std::unique_lock lock(state.Mutex);
            if (state.Changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return state.IdleLocked(); }))
                break;
            done = state.Done;
            stalled = stall.Stalled(state);
        }
        if (stalled && !watch)
            state.Work();
        else if (stalled)
            state.WorkOne();
        if (!watch || !going)
            continue;
        try {
            going = watch(done);
        } catch (...) {
            watchError = std::current_exception();
            going = false;
        }
        if (!going) {
            const std::lock_guard lock(state.Mutex);
            state.Stopped = true;
        }
    }
    // The tasks that have not come yet find no entry of this call.
    tasksOf(kPaintPriority).Withdraw(&state);
    if (watchError)
        std::rethrow_exception(watchError);
    state.Rethrow();
    return going;
}

} // namespace

PaintJobPool* SetPaintJobPool(PaintJobPool* replacement)
{
    return gPool.exchange(replacement, std::memory_order_acq_rel);
}

int PaintJobThreads()
{
    return std::clamp(pool().MaxThreads(), 1, 16);
}

void RunPaintJobs(int count, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    PrepareSystemColours();
    if (count == 1) {
        job(0);
        return;
    }
    RunJobs(count, job, std::min(count - 1, PaintJobThreads()));
}

bool RunWatchedPaintJobs(
    int count, const std::function<void(int)>& job, const std::function<bool(int done)>& watch)
{
    if (count <= 0)
        return true;
    if (InPool()) {
        RunPaintJobs(count, job);
        return true;
    }
    PrepareSystemColours();
    auto state = std::make_shared<PaintJobBatch::State>(job, count);
    // One thread of the pool is left to the raster engine's fills of what the watching thread paints
    // meanwhile (a progress window): they would otherwise wait for the end of the jobs.
    Launch(state, std::clamp(PaintJobThreads() - 1, 1, count), kPaintPriority);
    return WaitForThePool(*state, watch);
}

void RunPoolPaintJobs(int count, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    if (InPool()) {
        RunPaintJobs(count, job);
        return;
    }
    PrepareSystemColours();
    auto state = std::make_shared<PaintJobBatch::State>(job, count);
    Launch(state, std::min(count, PaintJobThreads()), kPaintPriority);
    WaitForThePool(*state, {});
}

void RunRangeJobs(size_t count, size_t perRange, const std::function<void(size_t, size_t)>& job)
{
    perRange = std::max<size_t>(1, perRange);
    const size_t ranges = (count + perRange - 1) / perRange;
    if (ranges <= 1) {
        if (count > 0)
            job(0, count);
        return;
    }
    if (ranges > size_t(std::numeric_limits<int>::max()))
        throw std::length_error("too many ranges of jobs");
    RunPaintJobs(int(ranges), [&](int range) {
        const size_t first = size_t(range) * perRange;
        job(first, std::min(count, first + perRange));
    });
}

void RunPixelJobs(int count, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    if (count == 1) {
        job(0);
        return;
    }
    RunJobs(count, job, std::min(count, PaintJobThreads()) - 1);
}

namespace {

// How many of `wanted` threads can be made at once: threads of our own, which say at once when one
// cannot be made (Qt's pool only warns and loses the task). Each allocates a little before the next
// is made, as a thread of the pool does: the C library then gives it an allocation arena of its own,
// whose reserved address space counts against a limit as much as the thread's stack does.
int threadsThatCanBeMade(int wanted)
{
    struct Probes {
        std::mutex Mutex;
        std::condition_variable Changed;
        int Allocated = 0;
        bool Released = false;
    } probes;
    std::vector<std::thread> threads;
    static std::atomic<void*> touched { nullptr };
    try {
        threads.reserve(size_t(wanted));
        for (int k = 0; k < wanted; ++k) {
            threads.emplace_back([&probes] {
                touched.store(std::malloc(64));
                std::free(touched.exchange(nullptr));
                std::unique_lock lock(probes.Mutex);
                ++probes.Allocated;
                probes.Changed.notify_all();
                probes.Changed.wait(lock, [&] { return probes.Released; });
            });
            std::unique_lock lock(probes.Mutex);
            probes.Changed.wait(lock, [&] { return probes.Allocated == k + 1; });
        }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    {
        const std::lock_guard lock(probes.Mutex);
        probes.Released = true;
        probes.Changed.notify_all();
    }
    for (std::thread& thread : threads)
        thread.join();
    return int(threads.size());
}

// Makes `wanted` threads of the pool at once (each task waits until all have come, so that no task
// runs on a thread another has already used); whether all came.
bool makePoolThreads(QThreadPool& threads, int wanted)
{
    struct Arrivals {
        std::mutex Mutex;
        std::condition_variable Changed;
        int Count = 0;
        bool Over = false;
    };
    const auto arrivals = std::make_shared<Arrivals>();
    for (int k = 0; k < wanted; ++k)
        threads.start([arrivals, wanted] {
            std::unique_lock lock(arrivals->Mutex);
            ++arrivals->Count;
            arrivals->Changed.notify_all();
            arrivals->Changed.wait(lock, [&] { return arrivals->Over || arrivals->Count >= wanted; });
        });
    std::unique_lock lock(arrivals->Mutex);
    // A thread that cannot be made never comes; one that can comes within milliseconds.
    const bool all = arrivals->Changed.wait_for(
        lock, std::chrono::seconds(10), [&] { return arrivals->Count >= wanted; });
    arrivals->Over = true;
    arrivals->Changed.notify_all();
    return all;
}

} // namespace

void StartPaintThreads()
{
    QThreadPool* threads = QThreadPool::globalInstance();
    threads->setExpiryTimeout(-1);
    const int wanted = threads->maxThreadCount();
    // A little room is left for the few threads Qt makes later for itself (a file dialog, a process),
    // which it waits for without a word when they cannot be made.
    constexpr int kSpare = 2;
    const int made = std::min(wanted, threadsThatCanBeMade(wanted + kSpare) - kSpare);
    if (made < 1)
        throw std::bad_alloc();
    // Short of them, the pool keeps only those that can be made, so that what Qt hands to it (the
    // spans of a large fill, also those of the message that says so) finds a thread.
    if (made < wanted)
        threads->setMaxThreadCount(made);
    const bool all = makePoolThreads(*threads, made);
    if (made < wanted || !all)
        throw std::bad_alloc();
    // And the memory to draw the window with: without it the start would end in the windowing
    // system's own failure, or wait for it, with no word.
    constexpr size_t kWorkingMemory = size_t(64) << 20;
    static std::atomic<void*> margin { nullptr };
    margin.store(std::malloc(kWorkingMemory));
    void* const had = margin.exchange(nullptr);
    if (!had)
        throw std::bad_alloc();
    std::free(had);
}

PaintJobBatch::PaintJobBatch(int count, std::function<void(int)> job, int threads, std::function<void()> wake)
    : state_(std::make_shared<State>(std::move(job), std::max(0, count)))
    , wake_(std::move(wake))
{
    PrepareSystemColours();
    if (count > 0)
        Launch(state_, std::clamp(threads, 1, count), kBatchPriority, wake_);
}

PaintJobBatch::~PaintJobBatch()
{
    try {
        Stop();
    } catch (...) {
        // Only the wake can throw (a lock that fails): the jobs are waited for all the same.
        state_->Stop();
    }
    state_->WaitIdle();
    tasksOf(kBatchPriority).Withdraw(state_.get());
}

void PaintJobBatch::Stop()
{
    state_->Stop();
    if (wake_)
        wake_();
}

int PaintJobBatch::Finished() const
{
    const std::lock_guard lock(state_->Mutex);
    return state_->Done;
}

bool PaintJobBatch::Idle() const
{
    const std::lock_guard lock(state_->Mutex);
    return state_->IdleLocked();
}

bool PaintJobBatch::TakeOneIfNoneRuns()
{
    {
        const std::lock_guard lock(state_->Mutex);
        // Only a second look that finds nothing running and nothing ended since the first: a task
        // between two of its jobs is not taken for one that never came.
        const bool still = state_->Running == 0 && state_->Done == seenDone_;
        seenDone_ = state_->Running == 0 ? state_->Done : -1;
        if (!still)
            return false;
    }
    return state_->WorkOne();
}

void PaintJobBatch::Wait()
{
    state_->Work();
    state_->WaitIdle();
    state_->Rethrow();
}

QImage ImageRows(uchar* bits, const QImage& image, int top, int height)
{
    return QImage(bits + qsizetype(top) * image.bytesPerLine(), image.width(), height, image.bytesPerLine(),
        image.format());
}

bool PaintCanvasRows(QImage& canvas, const QRect& rows, int tileRows, const QTransform& transform,
    const std::function<void(QPainter& painter, const QRect& part)>& paint,
    const std::function<bool(int done, int count)>& watch, int gridOffset)
{
    const QRect area = rows & canvas.rect();
    if (area.isEmpty() || tileRows < 1)
        return true;
    gridOffset = ((gridOffset % tileRows) + tileRows) % tileRows;
    const int first = (area.top() + gridOffset) / tileRows;
    const int last = (area.bottom() + gridOffset) / tileRows;
    uchar* const bits = canvas.bits();
    const int tiles = last - first + 1;
    const auto tile = [&](int k) {
        // The first tile may begin above the canvas: its image begins at the canvas's top.
        const int gridTop = (first + k) * tileRows - gridOffset;
        const int top = std::max(0, gridTop);
        const int height = std::min(gridTop + tileRows, canvas.height()) - top;
        const QRect part = area & QRect(area.left(), top, area.width(), height);
        if (part.isEmpty())
            return;
        QImage memory = ImageRows(bits, canvas, top, height);
        QPainter painter(&memory);
        PainterRules::ApplyRenderHints(painter);
        painter.setClipRect(part.translated(0, -top));
        painter.setTransform(transform * QTransform::fromTranslate(0, -top));
        paint(painter, part);
    };
    if (watch)
        return RunWatchedPaintJobs(tiles, tile, [&](int done) { return watch(done, tiles); });
    RunPoolPaintJobs(tiles, tile);
    return true;
}

void CopyPixels(QImage& to, const QPoint& at, const QImage& from, const QRect& part)
{
    if (part.isEmpty())
        return;
    // A band of at least 1 MB: a smaller copy costs less than waking a thread for it.
    constexpr qsizetype kBandBytes = qsizetype(1) << 20;
    const size_t bytes = size_t(part.width()) * 4;
    const int minRows = int(std::max<qsizetype>(1, kBandBytes / qsizetype(bytes)));
    const int bands = std::clamp(part.height() / minRows, 1, PaintJobThreads());
    const int bandRows = (part.height() + bands - 1) / bands;
    uchar* const target = to.bits();
    const qsizetype line = to.bytesPerLine();
    RunPixelJobs(bands, [&](int k) {
        const int end = std::min(part.height(), (k + 1) * bandRows);
        for (int y = k * bandRows; y < end; ++y)
            std::memcpy(target + (at.y() + y) * line + qsizetype(at.x()) * 4,
                from.constScanLine(part.top() + y) + size_t(part.left()) * 4, bytes);
    });
}
