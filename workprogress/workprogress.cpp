#include "workprogress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QWidget>
#include <QWindow>

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The top-level widget an event goes to, whether it is addressed to a widget, to
// the window-system window under it, or to a shortcut of either (a progress
// dialog's Esc is one).
QWidget *topLevelOf(QObject *receiver)
{
    for (QObject *object = receiver; object; object = object->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(object))
            return widget->window();
        if (auto *window = qobject_cast<QWindow *>(object)) {
            for (QWidget *topLevel : QApplication::topLevelWidgets()) {
                if (topLevel->windowHandle() == window)
                    return topLevel;
            }
            return nullptr;
        }
    }
    return nullptr;
}

// The translators' context of this file's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(CommandProgress)
};

} // namespace

DroppedInput::DroppedInput(std::function<void()> escape, std::vector<HeldRelease> &held)
    : escape(std::move(escape)), heldAtStart(QGuiApplication::mouseButtons()), held(held)
{
    QCoreApplication::instance()->installEventFilter(this);
}

DroppedInput::~DroppedInput()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool DroppedInput::eventFilter(QObject *receiver, QEvent *event)
{
    if (!isUserInput(event->type()))
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            escape();
        return true;
    }
    if (qobject_cast<QProgressDialog *>(topLevelOf(receiver)))
        return false;
    // Taken where the window system hands it over, before any widget sees it.
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QWindow *>(receiver)) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (heldAtStart.testFlag(button)) {
            heldAtStart.setFlag(button, false);
            held.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
        }
    }
    return true;
}

// One command's dialog, shown by the dialog itself once the time has passed at its
// first value.
struct WorkProgress::Shown
{
    Shown(const LongWork::Command &command, LongWork &work, QWidget *window)
        : dialog(command.busyText.isEmpty() ? Text::tr("Working...") : command.busyText, Text::tr("Cancel"), 0, 0,
                 window),
          stoppable(command.stoppable),
          stoppingText(command.stoppingText.isEmpty() ? Text::tr("Stopping...") : command.stoppingText)
    {
        dialog.setObjectName(QStringLiteral("commandProgress"));
        if (!command.title.isEmpty())
            dialog.setWindowTitle(command.title);
        // Above the window without blocking it: the input meanwhile is dropped all the
        // same, and the window can still be closed, which stops the command. A modal
        // dialog would leave the window's close to the window system, which ignores it.
        dialog.setWindowModality(Qt::NonModal);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        if (stoppable) {
            QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [this, &work] { stop(work); });
        } else {
            dialog.setCancelButton(nullptr);
        }
        dialog.setMinimumDuration(dialogAfterMs);
        dialog.setValue(0);
    }

    // The work stops at its next step; until then the dialog says so, and keeps the
    // windows from taking input.
    void stop(LongWork &work)
    {
        if (stopping)
            return;
        work.stopCommand();
        stopping = true;
        dialog.setCancelButton(nullptr);
        dialog.setLabelText(stoppingText);
        dialog.show();
    }

    QProgressDialog dialog;
    bool stoppable;
    QString stoppingText;
    bool stopping = false;
};

WorkProgress::WorkProgress(LongWork &work, QWidget *window)
    : QObject(window), work(work), window(window)
{
    cursorDelay.setSingleShot(true);
    cursorDelay.setInterval(cursorAfterMs);
    connect(&cursorDelay, &QTimer::timeout, this, &WorkProgress::showWaitCursor);
    connect(&work, &LongWork::commandStarted, this, &WorkProgress::showCommand);
    connect(&work, &LongWork::commandSays, this, &WorkProgress::showText);
    connect(&work, &LongWork::commandCounts, this, &WorkProgress::showCount);
    connect(&work, &LongWork::commandEnded, this, &WorkProgress::closeCommand);
    connect(&work, &LongWork::idle, this, &WorkProgress::deliverHeldReleases);
}

WorkProgress::~WorkProgress()
{
    if (cursorShown)
        QGuiApplication::restoreOverrideCursor();
}

void WorkProgress::showCommand(const LongWork::Command &command)
{
    if (shown.empty()) {
        // Input is let in, to be dropped: excluded, the window system would keep it
        // and hand it over once the work is done.
        dropped = std::make_unique<DroppedInput>([this] { stopInnermost(); }, heldReleases);
        cursorDelay.start();
    }
    shown.push_back(std::make_unique<Shown>(command, work, window));
}

void WorkProgress::showText(const QString &text)
{
    if (!shown.empty() && !shown.back()->stopping)
        shown.back()->dialog.setLabelText(text);
}

void WorkProgress::showCount(int done, int total)
{
    if (shown.empty() || shown.back()->stopping)
        return;
    shown.back()->dialog.setMaximum(total);
    shown.back()->dialog.setValue(done);
}

void WorkProgress::closeCommand()
{
    if (shown.empty())
        return;
    shown.pop_back();
    if (!shown.empty())
        return;
    dropped.reset();
    cursorDelay.stop();
    if (std::exchange(cursorShown, false))
        QGuiApplication::restoreOverrideCursor();
}

void WorkProgress::stopInnermost()
{
    if (!shown.empty() && shown.back()->stoppable)
        shown.back()->stop(work);
}

// Sent at once, before the work that waited for the commands: posted, it could
// meet that work's own command and be dropped. A window that a dialog opened
// meanwhile blocks takes no click, as it would take none from the window system.
void WorkProgress::deliverHeldReleases()
{
    for (auto &[receiver, release] : std::exchange(heldReleases, {})) {
        const QWindow *modal = QGuiApplication::modalWindow();
        if (receiver && (!modal || modal == receiver))
            QCoreApplication::sendEvent(receiver, release.get());
    }
}

void WorkProgress::showWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    cursorShown = true;
}
