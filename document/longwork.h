// Long work off the UI thread, the one way the program runs it: a command waits for
// its result while the windows keep painting; other work hands its result back later.
#ifndef FENNICK_LONGWORK_H
#define FENNICK_LONGWORK_H

#include <QEventLoop>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QtConcurrentRun>

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The rules, written down once:
// - Work runs on a thread of the runner's own pool, never on the UI thread, and its
//   result is handed over on the UI thread.
// - A command (run) waits for its result: the slot that runs it goes on only once the
//   work is done, as if it had done it itself. Meanwhile a nested event loop keeps the
//   windows painting; whoever shows the command (commandStarted ... commandEnded)
//   shows its progress and drops the user's input, which must never run later.
// - Other work (start) may go on beside commands, but it starts, and its results are
//   handed over, only while no command runs: the document has one user at a time,
//   and nothing changes under a command's feet. What waits runs, in order, once the
//   last command has ended and its slot has returned.
// - Work stops through its stop flag, set by the user's Cancel for a command, and for
//   all work when the runner goes; the runner waits for all of it to end.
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

    private:
        friend class LongWork;
        explicit Progress(LongWork *runner);
        LongWork *runner;
        // Also tells one piece of work from another.
        std::shared_ptr<std::atomic<bool>> stop;
    };

    // Runs work(progress) on a worker and returns its result once it is done.
    template <typename Work>
    auto run(const Command &command, Work work) -> std::invoke_result_t<Work, const Progress &>;

    // Starts work(progress) on a worker once no command runs, and hands its result to
    // done on the UI thread once no command runs; done is not called once this runner
    // is gone.
    template <typename Result>
    void start(std::function<Result(const Progress &)> work, std::function<void(const Result &)> done);

    // Runs f on the UI thread once no command runs: now, or once the last has ended.
    void whenIdle(std::function<void()> f);
    // The same from any thread, as results are handed over: for what work tells
    // before its result, while it runs.
    void handOver(std::function<void()> f);
    bool commandRunning() const { return !commandStops.empty(); }

public slots:
    // Asks the innermost command to stop.
    void stopCommand();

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
    void stopAll();
    void keepOtherStop(const std::shared_ptr<std::atomic<bool>> &stop);
    bool isInnermostCommand(const std::shared_ptr<std::atomic<bool>> &stop) const;

    QThreadPool pool;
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
    QFutureWatcher<Result> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(&pool, [this, &work, progress] {
        workerStarting(true);
        return work(progress);
    }));
    if (!watcher.isFinished())
        loop.exec();
    // The application may quit while the work runs, which ends every event loop: the
    // work still ends first.
    watcher.waitForFinished();
    if constexpr (std::is_void_v<Result>) {
        endCommand();
    } else {
        Result result = watcher.future().takeResult();
        endCommand();
        return result;
    }
}

template <typename Result>
void LongWork::start(std::function<Result(const Progress &)> work, std::function<void(const Result &)> done)
{
    whenIdle([this, work = std::move(work), done = std::move(done)] {
        const Progress progress(this);
        keepOtherStop(progress.stop);
        auto *watcher = new QFutureWatcher<Result>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done] {
            Result result = watcher->future().takeResult();
            watcher->deleteLater();
            emit backgroundWorkFinished();
            whenIdle([done, result = std::move(result)] { done(result); });
        });
        watcher->setFuture(QtConcurrent::run(&pool, [this, work, progress] {
            workerStarting(false);
            return work(progress);
        }));
    });
}

#endif
