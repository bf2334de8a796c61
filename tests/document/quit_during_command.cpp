// A program that quits while its one command, and a piece of other work, would run on
// for a minute: run by tst_longwork, it must end within moments of the quit, both
// stopped through their flags. Prints the milliseconds from the quit to the end.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <thread>

#include "longwork.h"

namespace {

// Waits for the work's stop flag, for a minute at most; whether it came.
bool waitForTheStop(const LongWork::Progress &progress)
{
    for (int waited = 0; waited < 60000 && !progress.stopRequested(); waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return progress.stopRequested();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QElapsedTimer sinceQuit;
    bool commandStopped = false;
    std::atomic<bool> otherStopped{false};
    {
        LongWork work;
        work.start<bool>([&](const LongWork::Progress &progress) { return otherStopped = waitForTheStop(progress); },
                         [](const bool &) {});
        QTimer::singleShot(0, &work, [&] {
            commandStopped = work.run({}, [](const LongWork::Progress &progress) { return waitForTheStop(progress); });
        });
        QTimer::singleShot(200, &app, [&] {
            sinceQuit.start();
            QCoreApplication::quit();
        });
        if (app.exec() != 0)
            return 1;
    }
    QTextStream(stdout) << sinceQuit.elapsed() << Qt::endl;
    return commandStopped && otherStopped ? 0 : 1;
}
