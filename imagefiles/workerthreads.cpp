#include "workerthreads.h"

#include <QThread>

#include <exception>

QThreadPool &workerThreads()
{
    // Room for everything that may run at once: a command and the estimate, and a
    // batch of two small files on each core (longwork.h). What finds no free thread
    // runs once one is free, or on the thread that waits for it. At exit the pool
    // waits for what still runs.
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setObjectName(QStringLiteral("fennickWorkers"));
        pool.setMaxThreadCount(qMax(8, 4 * QThread::idealThreadCount()));
        return true;
    }();
    (void)sized;
    return pool;
}

AwaitedWork::~AwaitedWork()
{
    try {
        waitForAll();
    } catch (...) {
    }
}

void AwaitedWork::waitForAll()
{
    std::exception_ptr thrown;
    for (QFuture<void> &work : pending) {
        try {
            work.waitForFinished();
        } catch (...) {
            if (!thrown)
                thrown = std::current_exception();
        }
    }
    pending.clear();
    if (thrown)
        std::rethrow_exception(thrown);
}
