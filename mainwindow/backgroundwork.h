// Long work off the UI thread, with the command still done before its slot returns.
#ifndef FENNICK_BACKGROUNDWORK_H
#define FENNICK_BACKGROUNDWORK_H

#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

// While it lives, user input to every window but a progress dialog is dropped: a
// click or a key pressed while a command runs must never run later, when the user
// may no longer want it.
class DroppedInput : public QObject
{
public:
    DroppedInput();
    ~DroppedInput() override;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;
};

// The sign of a command at work: once it has run for half a second, a window-modal
// progress dialog over window that says what it does, with Cancel when cancel is
// given. Cancel sets the flag; the work stops where it can.
class CommandProgress
{
public:
    CommandProgress(QWidget *window, const QString &text, std::atomic<bool> *cancel);
    ~CommandProgress();
    CommandProgress(const CommandProgress &) = delete;
    CommandProgress &operator=(const CommandProgress &) = delete;

    void setText(const QString &text);
    // The dialog, whether shown yet or not.
    QProgressDialog *dialog() const { return progress.get(); }

    constexpr static int showAfterMs = 500;

private:
    std::unique_ptr<QProgressDialog> progress;
};

// Runs work on a thread of its own and returns its result once it is done. Meanwhile
// this thread keeps the window painting and answering the window system, user
// input is dropped, and the wait cursor shows once the work has taken longer than 100 ms.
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
    const DroppedInput dropped;
    thread->start();
    // Input is let in, to be dropped: excluded, the window system would keep it
    // and hand it over once the work is done.
    loop.exec();
    // The application may quit while the work runs; the work still ends first.
    thread->wait();
    if (cursorShown)
        QGuiApplication::restoreOverrideCursor();
    return std::move(*result);
}

#endif
