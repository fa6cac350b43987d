#pragma once
// Parts of one paint shared out among threads.
//
// Qt's raster engine hands the spans of a large fill to the threads of its global pool unless the
// painting thread is one of them. Painting jobs therefore run as tasks of that pool: their fills
// stay on the thread that paints them, instead of every painting thread queueing its fills behind
// the others'.

#include <functional>

/// Runs job(0) … job(count - 1), each once, on the threads of Qt's global pool, and returns when all
/// have run. A caller that is itself a thread of the pool takes jobs too (the pool may be full).
void RunPaintJobs(int count, const std::function<void(int)>& job);

/// The number of threads RunPaintJobs shares jobs among.
int PaintJobThreads();
