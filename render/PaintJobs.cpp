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
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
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
        for (;;) {
            int i;
            {
                const std::lock_guard lock(Mutex);
                if (Stopped || Failed || Next >= Count)
                    return;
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
        }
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

bool InPool()
{
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

// The pool's tasks. A task carries nothing: it takes the jobs it works on from a queue kept under a
// std::mutex, and the pool runs the same two runnables again and again. So nothing is handed from the
// caller to a task through Qt's own queue (whose locks the thread sanitizer does not see), and no
// runnable is made or deleted per task.
class Tasks : public QRunnable {
public:
    Tasks() { setAutoDelete(false); }
    void Add(const std::shared_ptr<PaintJobBatch::State>& state, int tasks)
    {
        const std::lock_guard lock(mutex_);
        for (int k = 0; k < tasks; ++k)
            waiting_.push_back(state);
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

// Starts `tasks` workers on the jobs, in the pool's queue by their priority: a paint's before a batch's.
void Launch(const std::shared_ptr<PaintJobBatch::State>& state, int tasks, int priority)
{
    static Tasks paint;
    static Tasks batch;
    Tasks& runner = priority == kPaintPriority ? paint : batch;
    runner.Add(state, tasks);
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int k = 0; k < tasks; ++k)
        pool->start(&runner, priority);
}

// Runs the jobs on `tasks` of the pool's threads, and on the caller's when `callerTakes`, and returns
// when every job started has ended, throwing the first exception of a job.
void RunJobs(int count, const std::function<void(int)>& job, int tasks, bool callerTakes)
{
    auto state = std::make_shared<PaintJobBatch::State>(job, count);
    Launch(state, tasks, kPaintPriority);
    if (callerTakes)
        state->Work();
    state->WaitIdle();
    state->Rethrow();
}

} // namespace

int PaintJobThreads()
{
    return std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, 16);
}

void RunPaintJobs(int count, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    const bool inPool = InPool();
    if (count == 1 && inPool) {
        job(0);
        return;
    }
    // A thread of the pool takes jobs too: the pool may be full of callers like it. So does any caller
    // that finds every thread of the pool busy (a batch of pictures on a machine of one or two cores).
    QThreadPool* pool = QThreadPool::globalInstance();
    const bool takesJobs = inPool || pool->activeThreadCount() >= pool->maxThreadCount();
    PrepareSystemColours();
    RunJobs(count, job, std::min(count, PaintJobThreads()), takesJobs);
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
    bool going = true;
    std::exception_ptr watchError; // thrown once no job runs any more
    for (;;) {
        int done;
        {
            std::unique_lock lock(state->Mutex);
            if (state->Changed.wait_for(
                    lock, std::chrono::milliseconds(10), [&] { return state->IdleLocked(); }))
                break;
            done = state->Done;
        }
        if (!going)
            continue;
        try {
            going = watch(done);
        } catch (...) {
            watchError = std::current_exception();
            going = false;
        }
        if (!going) {
            const std::lock_guard lock(state->Mutex);
            state->Stopped = true;
        }
    }
    if (watchError)
        std::rethrow_exception(watchError);
    state->Rethrow();
    return going;
}

void RunPixelJobs(int count, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    if (count == 1) {
        job(0);
        return;
    }
    RunJobs(count, job, std::min(count, PaintJobThreads()) - 1, true);
}

PaintJobBatch::PaintJobBatch(int count, std::function<void(int)> job, int threads)
    : state_(std::make_shared<State>(std::move(job), std::max(0, count)))
{
    PrepareSystemColours();
    if (count > 0)
        Launch(state_, std::clamp(threads, 1, count), kBatchPriority);
}

PaintJobBatch::~PaintJobBatch()
{
    Stop();
    state_->WaitIdle();
}

void PaintJobBatch::Stop()
{
    const std::lock_guard lock(state_->Mutex);
    state_->Stopped = true;
    if (state_->IdleLocked())
        state_->Changed.notify_all();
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

void PaintJobBatch::Wait()
{
    if (InPool())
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
    const std::function<bool(int done, int count)>& watch)
{
    const QRect area = rows & canvas.rect();
    if (area.isEmpty() || tileRows < 1)
        return true;
    const int first = area.top() / tileRows;
    const int last = area.bottom() / tileRows;
    uchar* const bits = canvas.bits();
    const int tiles = last - first + 1;
    const auto tile = [&](int k) {
        const int top = (first + k) * tileRows;
        const int height = std::min(tileRows, canvas.height() - top);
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
    RunPaintJobs(tiles, tile);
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
