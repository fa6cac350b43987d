#pragma once
// Stand-ins for the paint threads' pool that fail as a machine short of memory or of threads does: a
// pool that loses tasks (Qt's pool loses a task whose thread cannot be made, with only a warning), and
// one whose start throws. Put in place of Qt's pool for a scope with PoolInPlace; PoolThreads sizes Qt's
// pool for a test that needs a number of threads or of starts, whatever the machine's processors.

#include "render/PaintJobs.h"

#include <QThreadPool>

#include <atomic>
#include <new>

namespace testsupport {

/// Hands its first `kept` tasks to Qt's pool and loses every later one: threads that could not be made.
class PoolLosingThreads : public PaintJobPool {
public:
    explicit PoolLosingThreads(int kept = 0)
        : kept_(kept)
    {
    }
    void Start(QRunnable* task, int priority) override
    {
        if (calls_.fetch_add(1) < kept_)
            QThreadPool::globalInstance()->start(task, priority);
        else
            lost_.fetch_add(1);
    }
    int MaxThreads() const override { return QThreadPool::globalInstance()->maxThreadCount(); }
    int Lost() const { return lost_.load(); }

private:
    const int kept_;
    std::atomic<int> calls_ { 0 };
    std::atomic<int> lost_ { 0 };
};

/// Hands its first `kept` tasks to Qt's pool, then throws std::bad_alloc from every start.
class PoolThatThrows : public PaintJobPool {
public:
    explicit PoolThatThrows(int kept = 0)
        : kept_(kept)
    {
    }
    void Start(QRunnable* task, int priority) override
    {
        if (calls_.fetch_add(1) >= kept_)
            throw std::bad_alloc();
        QThreadPool::globalInstance()->start(task, priority);
    }
    int MaxThreads() const override { return QThreadPool::globalInstance()->maxThreadCount(); }

private:
    const int kept_;
    std::atomic<int> calls_ { 0 };
};

/// Qt's pool runs up to `threads` threads while this lives, however many processors the machine has,
/// then as many as before. For a test that needs the runner to share its jobs among a number of
/// threads, or to start a number of tasks.
class PoolThreads {
public:
    explicit PoolThreads(int threads)
        : previous_(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~PoolThreads()
    {
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(previous_);
    }
    PoolThreads(const PoolThreads&) = delete;
    PoolThreads& operator=(const PoolThreads&) = delete;

private:
    const int previous_;
};

/// The runner uses `pool` while this lives, then the pool it used before.
class PoolInPlace {
public:
    explicit PoolInPlace(PaintJobPool* pool)
        : previous_(SetPaintJobPool(pool))
    {
    }
    ~PoolInPlace()
    {
        // The tasks handed to Qt's pool have ended before the stand-in goes.
        QThreadPool::globalInstance()->waitForDone();
        SetPaintJobPool(previous_);
    }
    PoolInPlace(const PoolInPlace&) = delete;
    PoolInPlace& operator=(const PoolInPlace&) = delete;

private:
    PaintJobPool* previous_;
};

} // namespace testsupport
