#pragma once
// Parts of one paint shared out among threads.
//
// Qt's raster engine hands the spans of a large fill to the threads of its global pool unless the
// painting thread is one of them. Painting jobs therefore run as tasks of that pool: their fills
// stay on the thread that paints them, instead of every painting thread queueing its fills behind
// the others'. The calling thread takes jobs too; the spans of its large fills wait for the pool's
// threads, which come to them when the jobs have all been taken. So no job may wait for one the
// calling thread runs. Jobs whose pixels must not depend on the thread are left to the pool
// (RunPoolPaintJobs).

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <functional>
#include <memory>

class QRunnable;

/// Runs job(0) … job(count - 1), each at most once, on the calling thread and the threads of Qt's
/// global pool, and returns when all have run. The one way the program runs work on several threads
/// (the paint, the theme layer, the ground, the raster export, picture decoding).
///
/// The calling thread takes jobs too, from the first, together with every thread of the pool that is
/// free (however many a background batch holds): a task of the pool that starts late, or never (a
/// thread that could not be made), costs nothing. When a job throws, the first exception is kept, no
/// job starts after it, every job already started is waited for, and then the exception is thrown
/// again here, on the calling thread. When the pool cannot take the work (its start throws), what was
/// handed to it is taken back and the started jobs are waited for before that exception is thrown.
/// So nothing a job refers to in the caller's frame is used after this returns, whatever happens, and
/// nothing of one call is left for a later one.
void RunPaintJobs(int count, const std::function<void(int)>& job);

/// As RunPaintJobs, with the calling thread watching the jobs instead of working beside the pool: every
/// few milliseconds until they have all run it calls `watch` with the number of jobs ended so far. It
/// takes a job itself only when jobs are left and none has run for 100 ms (a task the pool never
/// starts). Once
/// `watch` answers false no job starts any more, those running go on to their end, and the call returns
/// false. A job's exception is thrown here as by RunPaintJobs, and so is one of `watch` (which stops the
/// jobs as false does), once no job runs any more. Called on a thread of the pool, it runs the jobs as
/// RunPaintJobs does, without watching.
bool RunWatchedPaintJobs(
    int count, const std::function<void(int)>& job, const std::function<bool(int done)>& watch);

/// As RunPaintJobs, for jobs whose pixels must not depend on the thread that paints them (the rows of
/// the page canvas, the theme layer's tiles, the frames' layers). Qt's raster engine shares a large
/// fill of a thread outside its pool among the pool's threads in parts of its spans, and a gradient or
/// a transformed picture fetched part by part gets, on a few pixels, a value one level off the value
/// of a fetch in one piece. So called outside the pool, the calling thread only waits while the pool's
/// threads take the jobs; it takes those left itself only once none has started or ended for 100 ms
/// while none runs (a pool that does not start its tasks). Called on a thread of the pool, it is
/// RunPaintJobs.
void RunPoolPaintJobs(int count, const std::function<void(int)>& job);

/// As RunPaintJobs, for jobs that only read and write pixels and never paint through Qt (copies, sums
/// of rows).
void RunPixelJobs(int count, const std::function<void(int)>& job);

/// As RunPaintJobs, over the indexes 0 … count - 1 in ranges of `perRange` (the last may be shorter):
/// job(first, end) for each, on the calling thread alone when there is one range. For a pass over
/// every item of a page, which may hold a hundred thousand.
void RunRangeJobs(size_t count, size_t perRange, const std::function<void(size_t, size_t)>& job);

/// The number of threads of the pool RunPaintJobs shares jobs among (the calling thread comes on top).
int PaintJobThreads();

/// The threads the runner hands its tasks to. Qt's global pool unless a test puts another in its
/// place (a pool whose threads cannot be made, one whose start throws).
class PaintJobPool {
public:
    virtual ~PaintJobPool() = default;
    /// Queues `task` to run once on one of the pool's threads, ahead of those of a lower priority. May
    /// throw (no memory for the queue), and may lose the task (a thread that could not be made).
    virtual void Start(QRunnable* task, int priority) = 0;
    /// The most threads the pool runs at once.
    virtual int MaxThreads() const = 0;
};

/// Hands the runner's tasks to `pool` from now on (null: Qt's global pool) and returns the pool used
/// before (null for Qt's). Only while no call of the runner and no batch is under way.
PaintJobPool* SetPaintJobPool(PaintJobPool* pool);

/// Makes every thread of Qt's global pool now and keeps them for the whole run (they never expire),
/// so that no paint later needs a thread to be made when memory or the process's thread limit has
/// run short: Qt loses a task whose thread cannot be made, and its own parallel fills would then wait
/// for it for good. Throws std::bad_alloc when the threads (and two more, left for Qt's own) cannot all
/// be made; the pool then keeps those that could be, so that the message saying so can be painted.
/// Called once at start-up, before the first paint.
void StartPaintThreads();

/// Jobs run on the paint threads in the background while the caller goes on (a batch of pictures with
/// a progress dialog, the export's bands written in order as they are painted). Jobs start in index
/// order on at most `threads` threads; a batch gets the pool behind the paint's own jobs. When the
/// pool cannot take the batch (its start throws), the constructor takes back what it handed over,
/// waits for the jobs started and throws.
///
/// `wake`, when given, is called whenever the batch stops (Stop, and the destructor): it wakes the
/// jobs that wait for something of the caller's, so that they see the stop and end.
///
/// The destructor stops the batch and waits for the jobs already started; it never throws (an
/// exception not taken by Wait is dropped), so no object waits in its destructor on anything that
/// could throw.
class PaintJobBatch {
public:
    PaintJobBatch(int count, std::function<void(int)> job, int threads, std::function<void()> wake = {});
    ~PaintJobBatch();
    PaintJobBatch(const PaintJobBatch&) = delete;
    PaintJobBatch& operator=(const PaintJobBatch&) = delete;

    /// No job starts after this; the jobs already started go on to their end.
    void Stop();
    /// The number of jobs that have run to their end (thrown or not).
    int Finished() const;
    /// Nothing runs any more and nothing will start: every job ran, or the batch stopped or failed.
    bool Idle() const;
    /// Runs the next job on the calling thread when jobs are left to start and, at this look and the
    /// one before, none ran (the pool has not started the batch's tasks, or cannot); false when it ran
    /// none. A caller that watches the
    /// batch calls it between its looks, so that it never waits for tasks that do not come.
    bool TakeOneIfNoneRuns();
    /// Takes the jobs not yet started on the calling thread, waits until the batch is idle, then throws
    /// the first exception of a job, if any (once).
    void Wait();

    struct State;

private:
    std::shared_ptr<State> state_;
    std::function<void()> wake_;
    int seenDone_ = -1; ///< the jobs ended at the last look of TakeOneIfNoneRuns that found none running
};

/// An image over the rows [top, top + height) of `image`, whose memory starts at `bits` (taken with
/// bits() once, before the rows are shared out among threads: bits() copies an image that is shared).
/// Painting it paints those rows.
QImage ImageRows(uchar* bits, const QImage& image, int top, int height);

/// Paints the rows `rows` of `canvas` on the paint threads, one job per tile of a fixed grid of
/// `tileRows` rows: `paint` gets a painter on an image of the tile's rows (ImageRows), with the render
/// hints, clipped to the part of `rows` in the tile and transformed by `transform` shifted to the tile,
/// and that part in canvas pixels. A canvas row is then always painted through the same image with
/// the same transform, so its pixels do not depend on which rows are painted at once. The tiles run as
/// by RunPoolPaintJobs or, with `watch`, as by RunWatchedPaintJobs (watch gets the tiles ended and the
/// tiles in all); false when it stopped them. The grid's tiles start at the canvas rows that are
/// multiples of `tileRows` less `gridOffset` (0 … tileRows - 1).
bool PaintCanvasRows(QImage& canvas, const QRect& rows, int tileRows, const QTransform& transform,
    const std::function<void(QPainter& painter, const QRect& part)>& paint,
    const std::function<bool(int done, int count)>& watch = {}, int gridOffset = 0);

/// Copies the `part` of `from` to `to`, its top-left corner at `at`, in bands of rows on the paint
/// threads. Both are 32-bit images of one format; the part must lie within both.
void CopyPixels(QImage& to, const QPoint& at, const QImage& from, const QRect& part);
