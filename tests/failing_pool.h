#pragma once
// Stand-ins for the paint threads' pool that fail as a machine short of memory or of threads does: a
// pool that loses tasks (Qt's pool loses a task whose thread cannot be made, with only a warning), and
// one whose start throws. Put in place of Qt's pool for a scope with PoolInPlace.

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
