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

/// Runs job(0) … job(count - 1), each once, on the threads of Qt's global pool, and returns when all
/// have run. A caller that is itself a thread of the pool takes jobs too (the pool may be full).
void RunPaintJobs(int count, const std::function<void(int)>& job);

/// The number of threads RunPaintJobs shares jobs among.
int PaintJobThreads();

/// An image over the rows [top, top + height) of `image`, whose memory starts at `bits` (taken with
/// bits() once, before the rows are shared out among threads: bits() copies an image that is shared).
/// Painting it paints those rows.
QImage ImageRows(uchar* bits, const QImage& image, int top, int height);

/// Paints the rows `rows` of `canvas` on the paint threads, one job per tile of a fixed grid of
/// `tileRows` rows: `paint` gets a painter on an image of the tile's rows (ImageRows), with the render
/// hints, clipped to the part of `rows` in the tile and transformed by `transform` shifted to the tile,
/// and that part in canvas pixels. A canvas row is then always painted through the same image with
/// the same transform, so its pixels do not depend on which rows are painted at once.
void PaintCanvasRows(QImage& canvas, const QRect& rows, int tileRows, const QTransform& transform,
    const std::function<void(QPainter& painter, const QRect& part)>& paint);

/// Copies the `part` of `from` to `to`, its top-left corner at `at`, in bands of rows on the paint
/// threads. Both are 32-bit images of one format; the part must lie within both.
void CopyPixels(QImage& to, const QPoint& at, const QImage& from, const QRect& part);
