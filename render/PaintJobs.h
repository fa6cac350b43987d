#pragma once
// Parts of one paint shared out among threads.
//
// Qt's raster engine hands the spans of a large fill to the threads of its global pool unless the
// painting thread is one of them. Painting jobs therefore run as tasks of that pool: their fills
// stay on the thread that paints them, instead of every painting thread queueing its fills behind
// the others'.

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <functional>
#include <memory>

/// Runs job(0) … job(count - 1), each at most once, on the threads of Qt's global pool, and returns when
/// all have run. The one way the program runs work on several threads (the paint, the theme layer, the
/// ground, the raster export, picture decoding).
///
/// When a job throws, the first exception is kept, no job starts after it, every job already started
/// is waited for, and then the exception is thrown again here, on the calling thread. So nothing a job
/// refers to in the caller's frame is used after this returns, whatever happens.
///
/// A caller that is itself a thread of the pool takes jobs too, so a call from a job (nested) neither
/// waits for a full pool nor deadlocks; so does a caller that finds every thread of the pool busy.
void RunPaintJobs(int count, const std::function<void(int)>& job);

/// As RunPaintJobs, with the calling thread watching the jobs instead of taking any: every few
/// milliseconds until they have all run it calls `watch` with the number of jobs ended so far. Once
/// `watch` answers false no job starts any more, those running go on to their end, and the call returns
/// false. A job's exception is thrown here as by RunPaintJobs, and so is one of `watch` (which stops the
/// jobs as false does), once no job runs any more. Called on a thread of the pool, it runs the jobs as
/// RunPaintJobs does, without watching.
bool RunWatchedPaintJobs(
    int count, const std::function<void(int)>& job, const std::function<bool(int done)>& watch);

/// As RunPaintJobs, for jobs that only read and write pixels and never paint through Qt (copies, sums
/// of rows): the calling thread takes jobs too, from the first, instead of waiting idle for the pool's
/// threads to wake, and only `count - 1` of them are woken. One job runs on the calling thread alone.
void RunPixelJobs(int count, const std::function<void(int)>& job);

/// The number of threads RunPaintJobs shares jobs among.
int PaintJobThreads();

/// Jobs run on the paint threads in the background while the caller goes on (a batch of pictures with
/// a progress dialog, the export's bands written in order as they are painted). Jobs start in index
/// order on at most `threads` threads; a batch gets the pool behind the paint's own jobs.
///
/// The destructor stops the batch and waits for the jobs already started; it never throws (an
/// exception not taken by Wait is dropped), so no object waits in its destructor on anything that
/// could throw.
class PaintJobBatch {
public:
    PaintJobBatch(int count, std::function<void(int)> job, int threads);
    ~PaintJobBatch();
    PaintJobBatch(const PaintJobBatch&) = delete;
    PaintJobBatch& operator=(const PaintJobBatch&) = delete;

    /// No job starts after this; the jobs already started go on to their end.
    void Stop();
    /// The number of jobs that have run to their end (thrown or not).
    int Finished() const;
    /// Nothing runs any more and nothing will start: every job ran, or the batch stopped or failed.
    bool Idle() const;
    /// Waits until the batch is idle, then throws the first exception of a job, if any (once).
    void Wait();

    struct State;

private:
    std::shared_ptr<State> state_;
};

/// An image over the rows [top, top + height) of `image`, whose memory starts at `bits` (taken with
/// bits() once, before the rows are shared out among threads: bits() copies an image that is shared).
/// Painting it paints those rows.
QImage ImageRows(uchar* bits, const QImage& image, int top, int height);

/// Paints the rows `rows` of `canvas` on the paint threads, one job per tile of a fixed grid of
/// `tileRows` rows: `paint` gets a painter on an image of the tile's rows (ImageRows), with the render
/// hints, clipped to the part of `rows` in the tile and transformed by `transform` shifted to the tile,
/// and that part in canvas pixels. A canvas row is then always painted through the same image with
/// the same transform, so its pixels do not depend on which rows are painted at once. With `watch`, the
/// tiles run as by RunWatchedPaintJobs (watch gets the tiles ended and the tiles in all); false when it
/// stopped them.
bool PaintCanvasRows(QImage& canvas, const QRect& rows, int tileRows, const QTransform& transform,
    const std::function<void(QPainter& painter, const QRect& part)>& paint,
    const std::function<bool(int done, int count)>& watch = {});

/// Copies the `part` of `from` to `to`, its top-left corner at `at`, in bands of rows on the paint
/// threads. Both are 32-bit images of one format; the part must lie within both.
void CopyPixels(QImage& to, const QPoint& at, const QImage& from, const QRect& part);
