// How the windows show long work: a progress dialog once a command has run for half
// a second, Cancel where it can stop, the wait cursor, and input dropped meanwhile.
#ifndef FENNICK_WORKPROGRESS_H
#define FENNICK_WORKPROGRESS_H

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "longwork.h"

class QProgressDialog;
class QWidget;

// A button's release held back while commands ran, and the window it goes to.
using HeldRelease = std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>;

// While it lives, user input to every window but a progress dialog is dropped: a
// click or a key given while a command runs must never run later, when the user
// may no longer want it. Two kinds are kept:
// - Esc, anywhere, asks the command to stop (escape), as the dialog's Cancel does;
// - the release of a button already down when the command began: the click that
//   began it (one that ends an edit, whose command runs first) is the same act, and
//   still lands where it was aimed. It goes into held, for whoever delivers it once
//   no command runs.
class DroppedInput : public QObject
{
public:
    DroppedInput(std::function<void()> escape, std::vector<HeldRelease> &held);
    ~DroppedInput() override;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    std::function<void()> escape;
    Qt::MouseButtons heldAtStart;
    std::vector<HeldRelease> &held;
};

// Shows every command of work over window: once it has run for half a second, a
// progress dialog above the window that says what it does, with Cancel when it can stop
// (the work then stops where it can, and the dialog says so until it has); the wait
// cursor once it has run for 100 ms; and the user's input dropped until it ends.
class WorkProgress : public QObject
{
    Q_OBJECT

public:
    WorkProgress(LongWork &work, QWidget *window);
    ~WorkProgress() override;

    constexpr static int dialogAfterMs = 500;
    constexpr static int cursorAfterMs = 100;

private slots:
    void showCommand(const LongWork::Command &command);
    void showText(const QString &text);
    void showCount(int done, int total);
    void closeCommand();
    void showWaitCursor();
    // Esc: the innermost command stops when it can, as with its Cancel.
    void stopInnermost();
    void deliverHeldReleases();

private:
    struct Shown;
    LongWork &work;
    QWidget *window;
    // One for each command running, the innermost last.
    std::vector<std::unique_ptr<Shown>> shown;
    std::unique_ptr<DroppedInput> dropped;
    // Kept until the last command and the slot that ran it have returned: one press
    // may run several commands (a typed width's, then its file size's), and the
    // release of the press, however early it came, ends the click after them all.
    std::vector<HeldRelease> heldReleases;
    QTimer cursorDelay;
    bool cursorShown = false;
};

#endif
