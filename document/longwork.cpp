#include "longwork.h"

#include <QCoreApplication>

#include <algorithm>

#include "imageengine.h"

LongWork::Progress::Progress(LongWork *runner, std::shared_ptr<std::atomic<bool>> quit,
                             std::shared_ptr<std::atomic<bool>> given)
    : runner(runner), stop(given ? std::move(given) : std::make_shared<std::atomic<bool>>(false)), quit(std::move(quit))
{
    if (this->quit->load())
        *stop = true;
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


// The application quitting ends every event loop, a command's among them: its work,
// and all other, stops before the loop it ran in is gone.
LongWork::LongWork(QObject *parent)
    : QObject(parent), quit(std::make_shared<std::atomic<bool>>(false))
{
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &LongWork::quitAll);
}

// Whatever still runs refers to what its owner holds: it stops and ends first.
LongWork::~LongWork()
{
    stopAll();
    for (QFuture<void> &work : running)
        work.waitForFinished();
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

// Work started later gets a flag of its own, unless the application quits.
void LongWork::stopEverything()
{
    *quit = true;
    stopAll();
    if (!quitting)
        quit = std::make_shared<std::atomic<bool>>(false);
}

void LongWork::quitAll()
{
    quitting = true;
    stopEverything();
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

void LongWork::deliverNews()
{
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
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

// Work that has ended is let go as new work comes.
void LongWork::keepRunning(const QFuture<void> &work)
{
    running.erase(std::remove_if(running.begin(), running.end(), [](const QFuture<void> &kept) { return kept.isFinished(); }),
                  running.end());
    running.push_back(work);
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
    const Progress progress(this, quit);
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
