// Long work off the UI thread, the one way the program runs it: a command waits for
// its result while the windows keep painting; other work hands its result back later.
#ifndef FENNICK_LONGWORK_H
#define FENNICK_LONGWORK_H

#include <QEventLoop>
#include <QFutureWatcher>
#include <QObject>
#include <QScopeGuard>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "workerthreads.h"

// How much runs at once, the one rule for the whole program:
// - Every thread the program starts is one of the worker pool's (workerthreads.h),
//   and nothing else makes threads; the engine evaluates each picture on threads of
//   its own, as many as the picture's EngineUse allows.
// - A command, the estimate, and each other piece of work here take one thread.
// - Save Many runs two small files, or one larger, on each core at once, one engine
//   thread for each (batchsave.cpp), and never more than memory allows; told a
//   number of files at once (fennick-batch --jobs), that many.
// - A picture's second encode (a PNG's second filter, Save Under Size's next
//   setting) runs beside its first only where the picture has the machine to
//   itself: never within Save Many (EngineUse::sideBySide).
// - Encodes side by side take turns once their memory would pass the limit
//   (EncodeMemoryHold); a read holds no more than the limit either.
//
// The rules of the runner, written down once:
// - Work runs on a worker thread, never on the UI thread (but for a command that
//   had not started when the application quit, which then stops as it starts),
//   and its result is handed over on the UI thread.
// - A command (run) waits for its result: the slot that runs it goes on only once the
//   work is done, as if it had done it itself. Meanwhile a nested event loop keeps the
//   windows painting; whoever shows the command (commandStarted ... commandEnded)
//   shows its progress and drops the user's input, which must never run later.
// - Other work (start) may go on beside commands, but it starts, and its results are
//   handed over, only while no command runs: the document has one user at a time,
//   and nothing changes under a command's feet. What waits runs, in order, once the
//   last command has ended and its slot has returned.
// - Work stops through its stop flag, set by the user's Cancel for a command, and for
//   all work when the runner goes, the window closes or the application quits; the
//   runner waits for all of its work to end. Once the application quits, every
//   command still started stops at once: nothing the user asked for before runs on
//   in a program they have left.
class LongWork : public QObject
{
    Q_OBJECT

public:
    explicit LongWork(QObject *parent = nullptr);
    ~LongWork() override;

    // What a command says while it works.
    struct Command
    {
        enum Stop { CannotStop, CanStop };
        Command(const QString &busyText = QString(), Stop stop = CannotStop)
            : busyText(busyText), stoppable(stop == CanStop)
        {
        }
        QString busyText;     // what it does, "Saving photo.jpg..."; empty: "Working..."
        bool stoppable;       // whether the user may stop it
        QString title;        // of its progress dialog; empty: the program's name
        QString stoppingText; // once stopped; empty: "Stopping..."
    };

    // What work may tell and ask while it runs, from its own thread.
    class Progress
    {
    public:
        // Shown in place of the command's busy text.
        void say(const QString &text) const;
        // done of total steps, for a progress bar.
        void count(int done, int total) const;
        // Set once the work is asked to stop; it then stops where it can.
        const std::atomic<bool> *stopFlag() const { return stop.get(); }
        bool stopRequested() const { return stop->load(); }
        // Set once the window closes or the program quits: the work stops at once,
        // even a step that a stop lets finish (Save Many's files being written).
        const std::atomic<bool> *quitFlag() const { return quit.get(); }

    private:
        friend class LongWork;
        Progress(LongWork *runner, std::shared_ptr<std::atomic<bool>> quit,
                 std::shared_ptr<std::atomic<bool>> stop = {});
        LongWork *runner;
        // Also tells one piece of work from another.
        std::shared_ptr<std::atomic<bool>> stop;
        std::shared_ptr<std::atomic<bool>> quit;
    };

    // Runs work(progress) on a worker and returns its result once it is done.
    template <typename Work>
    auto run(const Command &command, Work work) -> std::invoke_result_t<Work, const Progress &>;

    // Starts work(progress) on a worker once no command runs, and hands its result to
    // done on the UI thread once no command runs; done is not called once this runner
    // is gone. The work's stop flag is stop when given, for work whose owner stops it
    // too.
    template <typename Result>
    void start(std::function<Result(const Progress &)> work, std::function<void(const Result &)> done,
               std::shared_ptr<std::atomic<bool>> stop = {});

    // Runs f on the UI thread once no command runs: now, or once the last has ended.
    void whenIdle(std::function<void()> f);
    // The same from any thread, as results are handed over: for what work tells
    // before its result, while it runs.
    void handOver(std::function<void()> f);
    bool commandRunning() const { return !commandStops.empty(); }

public slots:
    // Asks the innermost command to stop.
    void stopCommand();
    // Stops every command and piece of other work running now, at once, even a step
    // that a stop lets finish: for the window closing.
    void stopEverything();
    // The same, and every command started from now on stops as it starts: for the
    // application quitting.
    void quitAll();

signals:
    void commandStarted(const LongWork::Command &command);
    void commandSays(const QString &text);
    void commandCounts(int done, int total);
    // The command's work is about to run: emitted on its worker thread.
    void commandWorkStarting();
    void commandEnded();
    // The last command has ended and its slot has returned.
    void idle();
    // A piece of other work has finished; its result waits for idle to be handed over.
    void backgroundWorkFinished();

private:
    Progress beginCommand(const Command &command);
    void endCommand();
    void runWaiting();
    void workerStarting(bool command);
    void post(std::function<void()> f);
    void deliverNews();
    void stopAll();
    void keepOtherStop(const std::shared_ptr<std::atomic<bool>> &stop);
    void keepRunning(const QFuture<void> &work);
    bool isInnermostCommand(const std::shared_ptr<std::atomic<bool>> &stop) const;

    // The quit flag of the work running now, which stopEverything() sets.
    std::shared_ptr<std::atomic<bool>> quit;
    bool quitting = false;
    // The work started here that may still run, which the runner waits for as it goes.
    std::vector<QFuture<void>> running;
    // The stop flags of the commands running, the innermost last.
    std::vector<std::shared_ptr<std::atomic<bool>>> commandStops;
    // Every stop flag of other work still running.
    std::vector<std::weak_ptr<std::atomic<bool>>> otherStops;
    std::vector<std::function<void()>> waiting;
    bool waitingScheduled = false;
};

Q_DECLARE_METATYPE(LongWork::Command)

template <typename Work>
auto LongWork::run(const Command &command, Work work) -> std::invoke_result_t<Work, const Progress &>
{
    using Result = std::invoke_result_t<Work, const Progress &>;
    const Progress progress = beginCommand(command);
    // However the work ends, throwing included, the command ends with it: the
    // windows take input again, and waiting work runs.
    const auto ended = qScopeGuard([this] { endCommand(); });
    QFutureWatcher<Result> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(runAside([this, &work, progress] {
        workerStarting(true);
        return work(progress);
    }));
    if (!watcher.isFinished())
        loop.exec();
    // Only the application quitting ends the loop before the work, as it ends every
    // event loop: the work is stopped, and still ends first. Work that had not
    // started yet then runs here, on this thread, and stops as it starts.
    if (!watcher.isFinished())
        quitAll();
    watcher.waitForFinished();
    // What the work told on its way is shown before the command ends, however soon it
    // ended.
    deliverNews();
    if constexpr (!std::is_void_v<Result>)
        return watcher.future().takeResult();
}

template <typename Result>
void LongWork::start(std::function<Result(const Progress &)> work, std::function<void(const Result &)> done,
                     std::shared_ptr<std::atomic<bool>> stop)
{
    whenIdle([this, work = std::move(work), done = std::move(done), stop = std::move(stop)] {
        const Progress progress(this, quit, stop);
        keepOtherStop(progress.stop);
        auto *watcher = new QFutureWatcher<Result>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done] {
            // A copy: taking the result would reset the future this runner waits for as it goes.
            Result result = watcher->future().result();
            watcher->deleteLater();
            emit backgroundWorkFinished();
            whenIdle([done, result = std::move(result)] { done(result); });
        });
        const QFuture<Result> future = runAside([this, work, progress] {
            workerStarting(false);
            return work(progress);
        });
        keepRunning(QFuture<void>(future));
        watcher->setFuture(future);
    });
}

#endif
