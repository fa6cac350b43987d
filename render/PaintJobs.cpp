// Parts of one paint shared out among the threads of Qt's global pool.

#include "render/PaintJobs.h"

#include "render/PainterRules.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The state of one call; the pool's tasks keep it alive (a task may start after the call returned,
// when the others have taken every job: it then takes none).
struct Jobs {
    const std::function<void(int)>* Job = nullptr;
    int Count = 0;
    std::atomic<int> Next { 0 };
    std::atomic<int> Done { 0 };
    std::mutex Mutex;
    std::condition_variable Finished;

    void Work()
    {
        for (;;) {
            const int i = Next.fetch_add(1);
            if (i >= Count)
                return;
            (*Job)(i);
            if (Done.fetch_add(1) + 1 == Count) {
                const std::lock_guard lock(Mutex);
                Finished.notify_all();
            }
        }
    }
};

} // namespace

int PaintJobThreads()
{
    return std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, 16);
}

void RunPaintJobs(int count, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    const bool inPool = pool->contains(QThread::currentThread());
    if (count == 1 && inPool) {
        job(0);
        return;
    }
    auto jobs = std::make_shared<Jobs>();
    jobs->Job = &job;
    jobs->Count = count;
    const int tasks = std::min(count, PaintJobThreads());
#if defined(__SANITIZE_THREAD__)
    // Under the thread sanitizer the jobs run on threads of their own: the pool's hand-over is made
    // inside Qt, where the sanitizer does not see it.
    if (!inPool) {
        std::vector<std::thread> threads;
        for (int k = 0; k < tasks; ++k)
            threads.emplace_back([jobs] { jobs->Work(); });
        for (std::thread& thread : threads)
            thread.join();
        return;
    }
#endif
    for (int k = 0; k < tasks; ++k)
        pool->start([jobs] { jobs->Work(); });
    if (inPool)
        jobs->Work();
    std::unique_lock lock(jobs->Mutex);
    jobs->Finished.wait(lock, [&] { return jobs->Done.load() == count; });
}

QImage ImageRows(uchar* bits, const QImage& image, int top, int height)
{
    return QImage(bits + qsizetype(top) * image.bytesPerLine(), image.width(), height, image.bytesPerLine(),
        image.format());
}

void PaintCanvasRows(QImage& canvas, const QRect& rows, int tileRows, const QTransform& transform,
    const std::function<void(QPainter& painter, const QRect& part)>& paint)
{
    const QRect area = rows & canvas.rect();
    if (area.isEmpty() || tileRows < 1)
        return;
    const int first = area.top() / tileRows;
    const int last = area.bottom() / tileRows;
    uchar* const bits = canvas.bits();
    RunPaintJobs(last - first + 1, [&](int k) {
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
    });
}

void CopyPixels(QImage& to, const QPoint& at, const QImage& from, const QRect& part)
{
    if (part.isEmpty())
        return;
    constexpr int kCopyRows = 64;
    const size_t bytes = size_t(part.width()) * 4;
    uchar* const target = to.bits();
    const qsizetype line = to.bytesPerLine();
    RunPaintJobs((part.height() + kCopyRows - 1) / kCopyRows, [&](int k) {
        const int end = std::min(part.height(), (k + 1) * kCopyRows);
        for (int y = k * kCopyRows; y < end; ++y)
            std::memcpy(target + (at.y() + y) * line + qsizetype(at.x()) * 4,
                from.constScanLine(part.top() + y) + size_t(part.left()) * 4, bytes);
    });
}
