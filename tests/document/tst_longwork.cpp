// The one way long work runs: off the UI thread, its progress and result handed back
// on the UI thread, stopped through its flag, and other work held while a command runs.
#include <QtTest>

#include <QSemaphore>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "longwork.h"

class LongWorkTest : public QObject
{
    Q_OBJECT

private slots:
    void commandGetsItsResultFromAnotherThread();
    void eventLoopTurnsWhileACommandWorks();
    void progressArrivesInOrderOnTheUiThread();
    void stopReachesTheWork();
    void otherWorkHandsItsResultBackOnTheUiThread();
    void otherWorkWaitsForTheCommand_data();
    void otherWorkWaitsForTheCommand();
    void goingStopsAndWaitsForWork();
    void quitStopsTheCommandThroughItsFlag();
    void closingStopsWhatRunsNowOnly();
    void closingStopsWorkByItsOwnersFlag();
    void commandThatThrowsStillEnds();
    void processEndsSoonAfterTheQuit();
};

// Waits for the work's stop flag, for a minute at most; whether it came.
static bool waitForTheStop(const LongWork::Progress &progress)
{
    for (int waited = 0; waited < 60000 && !progress.stopRequested(); waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return progress.stopRequested();
}

void LongWorkTest::commandGetsItsResultFromAnotherThread()
{
    LongWork work;
    QThread *worker = nullptr;
    const int answer = work.run({}, [&](const LongWork::Progress &) {
        worker = QThread::currentThread();
        return 42;
    });
    QCOMPARE(answer, 42);
    QVERIFY(worker && worker != QThread::currentThread());
    QVERIFY(!work.commandRunning());
}

void LongWorkTest::eventLoopTurnsWhileACommandWorks()
{
    LongWork work;
    QSemaphore ticked;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticked] { ticked.release(); });
    ticker.start(5);
    // The work ends only once the UI thread has turned its event loop ten times.
    const bool turned = work.run({}, [&](const LongWork::Progress &) { return ticked.tryAcquire(10, 20000); });
    QVERIFY(turned);
}

void LongWorkTest::progressArrivesInOrderOnTheUiThread()
{
    LongWork work;
    QStringList said;
    QList<int> counts;
    bool onUiThread = true;
    connect(&work, &LongWork::commandSays, this, [&](const QString &text) {
        onUiThread = onUiThread && QThread::currentThread() == thread();
        said << text;
    });
    connect(&work, &LongWork::commandCounts, this, [&](int done, int total) {
        QCOMPARE(total, 3);
        counts << done;
    });
    QSignalSpy started(&work, &LongWork::commandStarted);
    QSignalSpy ended(&work, &LongWork::commandEnded);
    work.run({"Counting..."}, [](const LongWork::Progress &progress) {
        for (int step = 1; step <= 3; ++step) {
            progress.say(QString("Step %1").arg(step));
            progress.count(step, 3);
        }
    });
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().first().value<LongWork::Command>().busyText, QString("Counting..."));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(said, (QStringList{"Step 1", "Step 2", "Step 3"}));
    QCOMPARE(counts, (QList<int>{1, 2, 3}));
    QVERIFY(onUiThread);
}

// The flag is the one the work was given; a stop asked from the UI thread meanwhile
// reaches it.
void LongWorkTest::stopReachesTheWork()
{
    LongWork work;
    QTimer::singleShot(0, &work, &LongWork::stopCommand);
    const bool stopped = work.run({"Waiting...", LongWork::Command::CanStop}, [](const LongWork::Progress &progress) {
        for (int waited = 0; waited < 20000 && !progress.stopRequested(); waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return progress.stopFlag()->load();
    });
    QVERIFY(stopped);
}

void LongWorkTest::otherWorkHandsItsResultBackOnTheUiThread()
{
    LongWork work;
    QThread *worker = nullptr, *handedTo = nullptr;
    int result = 0;
    work.start<int>(
        [&](const LongWork::Progress &) {
            worker = QThread::currentThread();
            return 7;
        },
        [&](const int &value) {
            handedTo = QThread::currentThread();
            result = value;
        });
    QTRY_COMPARE(result, 7);
    QVERIFY(worker != thread());
    QCOMPARE(handedTo, thread());
}

// Work asked for while a command runs starts once it has ended; work that ends while
// a command runs hands its result over once the command has ended and its slot has
// returned, never inside it.
void LongWorkTest::otherWorkWaitsForTheCommand_data()
{
    QTest::addColumn<bool>("startedBeforeTheCommand");
    QTest::newRow("asked for during the command") << false;
    QTest::newRow("ending during the command") << true;
}

void LongWorkTest::otherWorkWaitsForTheCommand()
{
    QFETCH(bool, startedBeforeTheCommand);
    LongWork work;
    std::atomic<bool> otherStarted{false};
    QSemaphore otherEnded;
    bool handedOver = false, commandSlotReturned = false, handedOverAfterTheSlot = false;
    const auto startOther = [&] {
        work.start<int>(
            [&](const LongWork::Progress &) {
                otherStarted = true;
                otherEnded.release();
                return 1;
            },
            [&](const int &) {
                handedOver = true;
                handedOverAfterTheSlot = commandSlotReturned;
            });
    };
    if (startedBeforeTheCommand)
        startOther();
    bool startedDuringTheCommand = false;
    work.run({}, [&](const LongWork::Progress &) {
        if (!startedBeforeTheCommand)
            QMetaObject::invokeMethod(&work, startOther, Qt::QueuedConnection);
        // The command lasts until the other work has surely had its chance to start and end.
        const bool ended = otherEnded.tryAcquire(1, startedBeforeTheCommand ? 20000 : 300);
        startedDuringTheCommand = otherStarted || ended;
    });
    QVERIFY(!handedOver);
    commandSlotReturned = true;
    QCOMPARE(startedDuringTheCommand, startedBeforeTheCommand);
    QTRY_VERIFY(handedOver);
    QVERIFY(handedOverAfterTheSlot);
}

void LongWorkTest::goingStopsAndWaitsForWork()
{
    std::atomic<bool> ended{false}, sawStop{false};
    {
        LongWork work;
        QSemaphore running;
        work.start<int>(
            [&](const LongWork::Progress &progress) {
                running.release();
                while (!progress.stopRequested())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                sawStop = true;
                ended = true;
                return 0;
            },
            [](const int &) { QFAIL("handed over after the runner went"); });
        QVERIFY(running.tryAcquire(1, 20000));
    }
    QVERIFY(sawStop);
    QVERIFY(ended);
}

// The application quits, as it does once its window closes, while a command would run
// on for a minute: the loop the command waits in ends, the work stops through its
// flags, and a command started after the quit stops as it starts.
void LongWorkTest::quitStopsTheCommandThroughItsFlag()
{
    LongWork work;
    bool stopped = false, quitFlagSet = false, laterStopped = false, returned = false;
    QTimer::singleShot(0, &work, [&] {
        stopped = work.run({}, [&](const LongWork::Progress &progress) {
            const bool sawStop = waitForTheStop(progress);
            quitFlagSet = progress.quitFlag()->load();
            return sawStop;
        });
        laterStopped = work.run({}, [](const LongWork::Progress &progress) { return progress.stopRequested(); });
        returned = true;
    });
    QTimer::singleShot(100, qApp, &QCoreApplication::quit);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(returned);
    QVERIFY(stopped);
    QVERIFY(quitFlagSet);
    QVERIFY(laterStopped);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

// The window closing stops the commands and work running then, even what a stop lets
// finish; the next command runs as any other.
void LongWorkTest::closingStopsWhatRunsNowOnly()
{
    LongWork work;
    bool quitFlagSet = false;
    QTimer::singleShot(50, &work, &LongWork::stopEverything);
    const bool stopped = work.run({}, [&](const LongWork::Progress &progress) {
        const bool sawStop = waitForTheStop(progress);
        quitFlagSet = progress.quitFlag()->load();
        return sawStop;
    });
    QVERIFY(stopped);
    QVERIFY(quitFlagSet);
    const bool nextStopped = work.run({}, [](const LongWork::Progress &progress) {
        return progress.stopRequested() || progress.quitFlag()->load();
    });
    QVERIFY(!nextStopped);
}

// Other work that its owner stops by a flag of its own is stopped by the window
// closing through that same flag.
void LongWorkTest::closingStopsWorkByItsOwnersFlag()
{
    LongWork work;
    const auto ownersFlag = std::make_shared<std::atomic<bool>>(false);
    QSemaphore running;
    std::atomic<bool> sawOwnersFlag{false};
    work.start<int>(
        [&](const LongWork::Progress &progress) {
            running.release();
            sawOwnersFlag = waitForTheStop(progress) && ownersFlag->load();
            return 0;
        },
        [](const int &) {}, ownersFlag);
    QVERIFY(running.tryAcquire(1, 20000));
    work.stopEverything();
    QTRY_VERIFY(sawOwnersFlag);
}

// Work that throws ends its command all the same: the windows take input again and
// what waited runs; the caller hears what was thrown.
void LongWorkTest::commandThatThrowsStillEnds()
{
    LongWork work;
    QSignalSpy ended(&work, &LongWork::commandEnded);
    bool thrown = false;
    try {
        work.run({}, [](const LongWork::Progress &) -> int { throw std::runtime_error("no memory left"); });
    } catch (...) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!work.commandRunning());
    bool ranAfter = false;
    work.whenIdle([&] { ranAfter = true; });
    QTRY_VERIFY(ranAfter);
}

// A program that quits while a command and other work would run on: the process
// ends within two seconds of the quit, nothing left waiting for work.
void LongWorkTest::processEndsSoonAfterTheQuit()
{
    QProcess program;
    program.start(QStringLiteral(FENNICK_QUIT_DURING_COMMAND), {});
    QVERIFY2(program.waitForFinished(20000), "the program did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const int afterQuit = QString::fromUtf8(program.readAllStandardOutput()).trimmed().toInt();
    QVERIFY2(afterQuit < 2000, qPrintable(QString("%1 ms after the quit").arg(afterQuit)));
}

QTEST_MAIN(LongWorkTest)
#include "tst_longwork.moc"
