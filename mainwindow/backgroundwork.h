// Long work off the UI thread, with the command still done before its slot returns.
#ifndef FENNICK_BACKGROUNDWORK_H
#define FENNICK_BACKGROUNDWORK_H

#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

// Runs work on a thread of its own and returns its result once it is done. Meanwhile
// this thread keeps the window painting and answering the window system, but user
// input waits, and the wait cursor shows once the work has taken longer than 100 ms.
template <typename Work>
auto waitFor(Work work) -> decltype(work())
{
    std::optional<decltype(work())> result;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] { result.emplace(work()); }));
    // Queued, so it arrives inside exec() even when the work ends first.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    bool cursorShown = false;
    QTimer cursorDelay;
    cursorDelay.setSingleShot(true);
    QObject::connect(&cursorDelay, &QTimer::timeout, [&cursorShown] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursorShown = true;
    });
    cursorDelay.start(100);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The application may quit while the work runs; the work still ends first.
    thread->wait();
    if (cursorShown)
        QGuiApplication::restoreOverrideCursor();
    return std::move(*result);
}

#endif
