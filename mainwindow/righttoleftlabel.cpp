/*
 * Takes over a label's painting through an event filter: a paint event is drawn here with a
 * right-to-left painter, and other events pass on untouched.
 */
#include "righttoleftlabel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>

RightToLeftLabelText::RightToLeftLabelText(QLabel *label)
    : QObject(label)
{
    label->installEventFilter(this);
}

bool RightToLeftLabelText::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return false;
    auto *label = static_cast<QLabel *>(watched);
    QPainter painter(label);
    // The painter's direction is the paragraph direction of the text it lays out.
    painter.setLayoutDirection(Qt::RightToLeft);
    label->style()->drawItemText(&painter, label->contentsRect(),
                                 QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                                 label->palette(), label->isEnabled(), label->text(), label->foregroundRole());
    // True ends the event here; otherwise the label would also paint its text in its own
    // direction.
    return true;
}
