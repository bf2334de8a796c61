/*
 * Drops user input across the application while a command runs, and shows a cancellable progress
 * dialog for that command. An event filter on the application object sees each event before its
 * receiver does and swallows input unless it is bound for a progress dialog, so Cancel stays
 * clickable. Cancel only raises the caller's atomic flag, which must outlive the dialog; the work
 * has to poll it.
 */
#include "backgroundwork.h"

#include <QApplication>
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

// The top-level widget an event goes to, whether it is addressed to a widget or
// to the window-system window under it.
QWidget *topLevelOf(QObject *receiver)
{
    if (auto *widget = qobject_cast<QWidget *>(receiver))
        return widget->window();
    // Native input reaches the QWindow before any widget, so without this lookup a click on Cancel
    // would be dropped at that first stage.
    if (auto *window = qobject_cast<QWindow *>(receiver)) {
        for (QWidget *topLevel : QApplication::topLevelWidgets()) {
            if (topLevel->windowHandle() == window)
                return topLevel;
        }
    }
    return nullptr;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandProgress", text);
}

} // namespace

DroppedInput::DroppedInput()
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
    // A receiver with no top-level widget gives null, fails the cast and has its input dropped
    // too.
    return !qobject_cast<QProgressDialog *>(topLevelOf(receiver));
}

CommandProgress::CommandProgress(QWidget *window, const QString &text, std::atomic<bool> *cancel)
    : progress(std::make_unique<QProgressDialog>(text, tr("Cancel"), 0, 0, window))
{
    progress->setObjectName(QStringLiteral("commandProgress"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoClose(false);
    // The range is 0 to 0, so setValue(0) below is also the maximum; auto reset would end the
    // dialog at once.
    progress->setAutoReset(false);
    if (cancel) {
        QObject::connect(progress.get(), &QProgressDialog::canceled, progress.get(), [this, cancel] {
            *cancel = true;
            // The work stops at its next step; until then the dialog says so.
            progress->setLabelText(tr("Stopping..."));
            // Cancelling hides the dialog, so it is shown again while the work winds down.
            progress->show();
        });
    } else {
        progress->setCancelButton(nullptr);
    }
    // Shown by the dialog itself once the time has passed at its first value.
    progress->setMinimumDuration(showAfterMs);
    progress->setValue(0);
}

CommandProgress::~CommandProgress() = default;

void CommandProgress::setText(const QString &text)
{
    // Progress text arriving after Cancel must not replace the stopping notice.
    if (progress->labelText() != tr("Stopping..."))
        progress->setLabelText(text);
}
