#include "longwork.h"

#include <QThread>

#include <algorithm>

#include "imageengine.h"

LongWork::Progress::Progress(LongWork *runner)
    : runner(runner), stop(std::make_shared<std::atomic<bool>>(false))
{
}

// News that arrives once its command has ended, or while another runs inside it, is
// no longer the news of what is shown.
void LongWork::Progress::say(const QString &text) const
{
    runner->post([runner = runner, stop = stop, text] {
        if (runner->isInnermostCommand(stop))
            emit runner->commandSays(text);
    });
}

void LongWork::Progress::count(int done, int total) const
{
    runner->post([runner = runner, stop = stop, done, total] {
        if (runner->isInnermostCommand(stop))
            emit runner->commandCounts(done, total);
    });
}


LongWork::LongWork(QObject *parent)
    : QObject(parent)
{
    // A command, the estimate and a batch may each need a thread at once; the
    // batch's pictures have a pool of their own.
    pool.setMaxThreadCount(qMax(4, QThread::idealThreadCount()));
}

// Whatever still runs refers to what its owner holds: it stops and ends first.
LongWork::~LongWork()
{
    stopAll();
    pool.waitForDone();
}

void LongWork::stopAll()
{
    for (const auto &stop : commandStops)
        *stop = true;
    for (const auto &weak : otherStops) {
        if (const auto stop = weak.lock())
            *stop = true;
    }
}

void LongWork::stopCommand()
{
    if (!commandStops.empty())
        *commandStops.back() = true;
}

// News from a worker, in the order it was posted; none once the runner is gone.
void LongWork::post(std::function<void()> f)
{
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void LongWork::workerStarting(bool command)
{
    releaseEngineStateWhenThreadEnds();
    if (command)
        emit commandWorkStarting();
}

bool LongWork::isInnermostCommand(const std::shared_ptr<std::atomic<bool>> &stop) const
{
    return !commandStops.empty() && commandStops.back() == stop;
}

// The flags of work that has ended are let go as new work comes.
void LongWork::keepOtherStop(const std::shared_ptr<std::atomic<bool>> &stop)
{
    otherStops.erase(std::remove_if(otherStops.begin(), otherStops.end(),
                                    [](const std::weak_ptr<std::atomic<bool>> &kept) { return kept.expired(); }),
                     otherStops.end());
    otherStops.push_back(stop);
}

LongWork::Progress LongWork::beginCommand(const Command &command)
{
    const Progress progress(this);
    commandStops.push_back(progress.stop);
    emit commandStarted(command);
    return progress;
}

// What waited runs after the command's slot has returned, from the event loop.
void LongWork::endCommand()
{
    commandStops.pop_back();
    emit commandEnded();
    if (commandRunning() || waitingScheduled)
        return;
    waitingScheduled = true;
    QMetaObject::invokeMethod(this, &LongWork::runWaiting, Qt::QueuedConnection);
}

void LongWork::runWaiting()
{
    waitingScheduled = false;
    if (commandRunning())
        return;
    emit idle();
    // What runs may start a command, after which the rest waits again.
    while (!waiting.empty() && !commandRunning()) {
        const std::function<void()> next = waiting.front();
        waiting.erase(waiting.begin());
        next();
    }
}

void LongWork::handOver(std::function<void()> f)
{
    post([this, f = std::move(f)] { whenIdle(f); });
}

void LongWork::whenIdle(std::function<void()> f)
{
    if (!commandRunning() && waiting.empty())
        f();
    else
        waiting.push_back(std::move(f));
}
