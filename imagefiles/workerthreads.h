// The program's one pool of worker threads: everything that runs off the thread that asked for it runs here.
#ifndef FENNICK_WORKERTHREADS_H
#define FENNICK_WORKERTHREADS_H

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrentRun>

#include <type_traits>
#include <utility>
#include <vector>

#include "imageengine.h"

// The pool: the windows' commands and other work (LongWork), Save Many's files, and
// the second encode a picture may run beside its first. How much of it each may take
// is written once, in longwork.h.
QThreadPool &workerThreads();

// Runs work on a thread of the pool; its result comes in the future. A thread that
// waits for the future (result(), waitForFinished()) runs the work itself when it
// has not started yet, so that work which waits for work it started never waits for
// a free thread. The engine's state for the worker is given back as its thread ends.
template <typename Work>
QFuture<std::invoke_result_t<Work>> runAside(Work work)
{
    return QtConcurrent::run(&workerThreads(), [work = std::move(work)]() mutable {
        releaseEngineStateWhenThreadEnds();
        return work();
    });
}

// Work started aside that the scope starting it waits for before it is left, however
// it is left, an exception included: work that uses what the scope holds never
// outlives it.
class AwaitedWork
{
public:
    AwaitedWork() = default;
    AwaitedWork(const AwaitedWork &) = delete;
    AwaitedWork &operator=(const AwaitedWork &) = delete;
    // Waits for it all; what it threw is let go here, where nobody asks for it.
    ~AwaitedWork();

    template <typename Result>
    void add(const QFuture<Result> &work)
    {
        pending.push_back(QFuture<void>(work));
    }
    // Waits for it all, then throws the first thing it threw, if it threw.
    void waitForAll();

private:
    std::vector<QFuture<void>> pending;
};

#endif
