/*
 * Draws the frame on a child widget laid over the picture and turns mouse and key input into new
 * frames. A press records the held corner and the frame at that moment; each move of a drag
 * computes a whole new frame from that record, which movedBy or resizedTo keeps within the widget.
 * Drags and arrow keys both end in changeTo, which repaints and signals, while setFrame only
 * repaints.
 */
#include "frameoverlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// How near a corner a press takes hold of it, in pixels.
constexpr int cornerReach = 10;
// The smallest frame a corner makes.
constexpr int smallestSide = 8;

} // namespace

FrameOverlay::FrameOverlay(QWidget *picture) : QWidget(picture)
{
    setObjectName(QStringLiteral("frameOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // on hover.
    setMouseTracking(true);
    setGeometry(picture->rect());
    picture->installEventFilter(this);
}

bool FrameOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The base returns false, so the picture still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// Emits no frameChanged, so a handler of that signal may call this without looping.
void FrameOverlay::setFrame(const QRect &frame, QSize frameRatio, bool isFixedSize)
{
    shown = frame;
    ratio = frameRatio;
    fixedSize = isFixedSize;
    update();
}

void FrameOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // What is cut away is dimmed; the frame's edge shows on light and dark pictures.
    QRegion outside(rect());
    outside -= QRegion(shown);
    painter.setClipRegion(outside);
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
    painter.setClipping(false);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    // A one pixel pen draws drawRect's right and bottom edges one pixel beyond the rectangle,
    // hence the -1.
    painter.drawRect(shown.adjusted(0, 0, -1, -1));
    if (fixedSize)
        return;
    const QPoint corners[] = {shown.topLeft(), shown.topRight(), shown.bottomLeft(), shown.bottomRight()};
    for (const QPoint &corner : corners)
        painter.fillRect(QRect(corner - QPoint(3, 3), QSize(7, 7)), Qt::white);
}

// Distance is the sum of both offsets: 6 across and 4 down is within reach, 6 and 5 is not. Where
// corners of a small frame overlap, the lowest number wins.
int FrameOverlay::cornerAt(QPoint point) const
{
    if (fixedSize)
        return -1;
    const QPoint corners[] = {shown.topLeft(), shown.topRight(), shown.bottomLeft(), shown.bottomRight()};
    for (int corner = 0; corner < 4; ++corner)
        if ((point - corners[corner]).manhattanLength() <= cornerReach)
            return corner;
    return -1;
}

void FrameOverlay::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    heldCorner = cornerAt(at);
    dragging = heldCorner >= 0 || shown.contains(at);
    pressedAt = at;
    frameAtPress = shown;
    setFocus(Qt::MouseFocusReason);
}

void FrameOverlay::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!dragging) {
        const int corner = cornerAt(at);
        setCursor(corner == 0 || corner == 3 ? Qt::SizeFDiagCursor
                  : corner >= 0              ? Qt::SizeBDiagCursor
                  : shown.contains(at)       ? Qt::SizeAllCursor
                                             : Qt::ArrowCursor);
        return;
    }
    // Measured from the press, not the last move, so a frame stopped at an edge meets the pointer
    // again on its way back.
    changeTo(heldCorner >= 0 ? resizedTo(heldCorner, at) : movedBy(frameAtPress, at - pressedAt));
}

void FrameOverlay::mouseReleaseEvent(QMouseEvent *)
{
    dragging = false;
}

void FrameOverlay::keyPressEvent(QKeyEvent *event)
{
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    QPoint offset;
    switch (event->key()) {
    case Qt::Key_Left: offset = QPoint(-step, 0); break;
    case Qt::Key_Right: offset = QPoint(step, 0); break;
    case Qt::Key_Up: offset = QPoint(0, -step); break;
    case Qt::Key_Down: offset = QPoint(0, step); break;
    case Qt::Key_Escape:
        emit removeRequested();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    changeTo(movedBy(shown, offset));
}

QRect FrameOverlay::movedBy(const QRect &from, QPoint offset) const
{
    QRect moved = from.translated(offset);
    // In a label 200 wide, a frame 50 wide stops at left 150. The inner qMax keeps the upper bound
    // from going negative when the frame is wider than the label.
    moved.moveLeft(qBound(0, moved.left(), qMax(0, width() - moved.width())));
    moved.moveTop(qBound(0, moved.top(), qMax(0, height() - moved.height())));
    return moved;
}

// QRect's right and bottom are its last pixels, so the anchor adds 1: a frame at x 10, 50 wide,
// has its right edge at 60, and corner 0 dragged to x 20 leaves 40.
QRect FrameOverlay::resizedTo(int corner, QPoint point) const
{
    // The corner across from the one held stays where it was.
    const QPoint anchor = corner == 0   ? frameAtPress.bottomRight() + QPoint(1, 1)
                          : corner == 1 ? frameAtPress.bottomLeft() + QPoint(0, 1)
                          : corner == 2 ? frameAtPress.topRight() + QPoint(1, 0)
                                        : frameAtPress.topLeft();
    const QPoint bounded(qBound(0, point.x(), width()), qBound(0, point.y(), height()));
    int wide = qMax(smallestSide, qAbs(bounded.x() - anchor.x()));
    int high = qMax(smallestSide, qAbs(bounded.y() - anchor.y()));
    // Room on the side the held corner is on.
    const bool leftward = corner == 0 || corner == 2;
    const bool upward = corner == 0 || corner == 1;
    const int roomWide = leftward ? anchor.x() : width() - anchor.x();
    const int roomHigh = upward ? anchor.y() : height() - anchor.y();
    if (!ratio.isEmpty()) {
        // The larger of the two the pointer asks for, within the room there is.
        wide = qMax(wide, int(qint64(high) * ratio.width() / ratio.height()));
        wide = qMin(wide, roomWide);
        wide = qMin(wide, int(qint64(roomHigh) * ratio.width() / ratio.height()));
        // Rounds to nearest: at 3:2, a width of 100 gives 67. The width was already cut to fit
        // roomHigh, so rounding cannot exceed it.
        high = qMax(1, int((qint64(wide) * ratio.height() + ratio.width() / 2) / ratio.width()));
    } else {
        // The room wins over smallestSide, so a frame near the edge may be smaller.
        wide = qMin(wide, roomWide);
        high = qMin(high, roomHigh);
    }
    return QRect(leftward ? anchor.x() - wide : anchor.x(), upward ? anchor.y() - high : anchor.y(), qMax(1, wide),
                 qMax(1, high));
}

// An unchanged frame, such as one pushed against an edge, sends no signal.
void FrameOverlay::changeTo(const QRect &frame)
{
    if (frame == shown)
        return;
    shown = frame;
    update();
    emit frameChanged(frame);
}
