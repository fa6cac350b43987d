// Parts of one paint shared out among the threads of Qt's global pool.

#include "render/PaintJobs.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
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
