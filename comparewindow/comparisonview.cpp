#include "comparisonview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// How near the divider, in the view's pixels, a press takes hold of it.
constexpr qreal dividerGrip = 4;

// Transparent parts show over light and mid grey squares of 8 device pixels, as
// image editors show them, so that they differ from white.
const QBrush &checkerboard()
{
    static const QBrush brush = [] {
        QImage tile(16, 16, QImage::Format_RGB32);
        tile.fill(QColor(204, 204, 204));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x < 8) != (y < 8))
                    tile.setPixel(x, y, qRgb(153, 153, 153));
        return QBrush(tile);
    }();
    return brush;
}

} // namespace

ComparisonView::ComparisonView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
    setMinimumSize(200, 150);
}

void ComparisonView::setPictures(const QImage &originalPicture, const QImage &compressedPicture)
{
    const QSize before = original.size();
    original = originalPicture;
    compressed = compressedPicture;
    // A new width keeps the same part of the picture in view.
    if (before.isEmpty())
        centre = QPointF(original.width() / 2.0, original.height() / 2.0);
    else if (before != original.size())
        centre = QPointF(centre.x() * original.width() / before.width(),
                         centre.y() * original.height() / before.height());
    keepPictureInView();
    update();
}

void ComparisonView::setCaptions(const QString &originalText, const QString &compressedText)
{
    originalCaption = originalText;
    compressedCaption = compressedText;
    update();
}

QStringList ComparisonView::captions() const
{
    return {originalCaption, blinking ? originalCaption : compressedCaption};
}

void ComparisonView::setShowingOriginal(bool showing)
{
    if (showing == blinking)
        return;
    blinking = showing;
    update();
}

void ComparisonView::setDividerPosition(qreal share)
{
    divider = qBound<qreal>(0, share, 1);
    update();
}

void ComparisonView::setZoom(int level)
{
    if (level == zoomLevel)
        return;
    zoomLevel = level;
    keepPictureInView();
    update();
    emit zoomChanged(level);
}

// From Fit, the first level that enlarges; from the largest, nowhere.
void ComparisonView::zoomIn()
{
    const qreal current = scale();
    for (int level : zoomLevels) {
        if (level > current + 1e-9) {
            setZoom(level);
            return;
        }
    }
}

// Below the smallest level, or below Fit's own scale, comes Fit.
void ComparisonView::zoomOut()
{
    if (zoomLevel == fit)
        return;
    int smaller = fit;
    for (int level : zoomLevels) {
        if (level < zoomLevel && level > fitScale() + 1e-9)
            smaller = level;
    }
    setZoom(smaller);
}

QSizeF ComparisonView::deviceSize() const
{
    return QSizeF(size()) * devicePixelRatioF();
}

qreal ComparisonView::fitScale() const
{
    if (original.isNull())
        return 1;
    const QSizeF view = deviceSize();
    return std::min(view.width() / original.width(), view.height() / original.height());
}

qreal ComparisonView::scale() const
{
    return zoomLevel == fit ? fitScale() : zoomLevel;
}

// A picture smaller than the view sits in its middle; a larger one covers it.
void ComparisonView::keepPictureInView()
{
    const QSizeF view = deviceSize();
    const qreal s = scale();
    const auto clamped = [s](qreal value, qreal viewSide, int pictureSide) {
        const qreal halfView = viewSide / 2 / s;
        if (pictureSide * s <= viewSide)
            return pictureSide / 2.0;
        return qBound(halfView, value, pictureSide - halfView);
    };
    centre = QPointF(clamped(centre.x(), view.width(), original.width()),
                     clamped(centre.y(), view.height(), original.height()));
}

// Whole device pixels at whole zoom levels, so that every picture pixel covers the
// same number of them.
QRectF ComparisonView::picturePlace() const
{
    const QSizeF view = deviceSize();
    const qreal s = scale();
    QPointF topLeft(view.width() / 2 - centre.x() * s, view.height() / 2 - centre.y() * s);
    if (zoomLevel != fit)
        topLeft = QPointF(std::round(topLeft.x()), std::round(topLeft.y()));
    return QRectF(topLeft, QSizeF(original.size()) * s);
}

void ComparisonView::panBy(QPointF distance)
{
    centre -= distance * devicePixelRatioF() / scale();
    keepPictureInView();
    update();
}

void ComparisonView::resizeEvent(QResizeEvent *)
{
    keepPictureInView();
}

// Painted in device pixels: at 100% a picture pixel is one of them whatever the
// screen's scale, and enlarged pixels stay sharp squares.
void ComparisonView::paintEvent(QPaintEvent *)
{
    if (original.isNull())
        return;
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    painter.scale(1 / ratio, 1 / ratio);
    const QSize view = deviceSize().toSize();
    const int dividerX = qRound(divider * view.width());
    drawHalf(painter, original, fittedOriginal, QRect(0, 0, dividerX, view.height()));
    drawHalf(painter, blinking ? original : compressed, blinking ? fittedOriginal : fittedCompressed,
             QRect(dividerX, 0, view.width() - dividerX, view.height()));
    painter.setPen(QPen(palette().color(QPalette::Highlight), std::max<qreal>(1, std::round(ratio))));
    painter.drawLine(QPointF(dividerX, 0), QPointF(dividerX, view.height()));
    painter.resetTransform();
    const int logicalDivider = qRound(divider * width());
    drawCaption(painter, originalCaption, QRect(0, 0, logicalDivider, height()), Qt::AlignLeft);
    drawCaption(painter, captions().last(),
                QRect(logicalDivider, 0, width() - logicalDivider, height()), Qt::AlignRight);
}

// On a plate of the window's colour, so that it reads over any picture; left out
// where its half is too narrow to hold it.
void ComparisonView::drawCaption(QPainter &painter, const QString &caption, const QRect &half, Qt::Alignment side)
{
    if (caption.isEmpty())
        return;
    const int margin = fontMetrics().height() / 4;
    QRect plate = fontMetrics().boundingRect(caption).adjusted(-2 * margin, -margin, 2 * margin, margin);
    if (plate.width() + 2 * margin > half.width())
        return;
    plate.moveTop(half.top() + margin);
    if (side == Qt::AlignLeft)
        plate.moveLeft(half.left() + margin);
    else
        plate.moveRight(half.right() - margin);
    QColor background = palette().color(QPalette::Window);
    background.setAlpha(200);
    painter.fillRect(plate, background);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(plate, Qt::AlignCenter, caption);
}

void ComparisonView::drawHalf(QPainter &painter, const QImage &picture, FittedCopy &fitted, const QRect &half)
{
    if (picture.isNull() || half.isEmpty())
        return;
    const QRectF place = picturePlace();
    const QRectF visible = place.intersected(QRectF(half));
    if (visible.isEmpty())
        return;
    if (picture.hasAlphaChannel())
        painter.fillRect(visible, checkerboard());
    const qreal s = scale();
    if (s < 1) {
        // Reduced pictures are drawn from a smooth copy, made once for this size.
        const QSize size = place.size().toSize();
        if (fitted.pictureKey != picture.cacheKey() || fitted.size != size) {
            fitted.image = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            fitted.pictureKey = picture.cacheKey();
            fitted.size = size;
        }
        const QPoint at = place.topLeft().toPoint();
        const QRect part = visible.toAlignedRect().translated(-at).intersected(fitted.image.rect());
        painter.drawImage(part.topLeft() + at, fitted.image, part);
        return;
    }
    // Only the picture pixels in view, whole ones, each drawn as a block.
    const QRectF inPicture((visible.topLeft() - place.topLeft()) / s, visible.size() / s);
    const QRect source = inPicture.toAlignedRect().intersected(picture.rect());
    const QRectF target(place.topLeft() + QPointF(source.topLeft()) * s, QSizeF(source.size()) * s);
    painter.save();
    painter.setClipRect(half);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture, source);
    painter.restore();
}

bool ComparisonView::nearDivider(QPointF position) const
{
    return std::abs(position.x() - divider * width()) <= dividerGrip;
}

void ComparisonView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    drag = nearDivider(event->position()) ? Drag::Divider : Drag::Pan;
    lastMousePosition = event->position();
    if (drag == Drag::Pan)
        setCursor(Qt::ClosedHandCursor);
}

void ComparisonView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    switch (drag) {
    case Drag::Divider:
        setDividerPosition(width() > 0 ? position.x() / width() : 0.5);
        break;
    case Drag::Pan:
        panBy(position - lastMousePosition);
        break;
    case Drag::None:
        setCursor(nearDivider(position) ? Qt::SplitHCursor : Qt::OpenHandCursor);
        break;
    }
    lastMousePosition = position;
}

void ComparisonView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    drag = Drag::None;
    setCursor(nearDivider(event->position()) ? Qt::SplitHCursor : Qt::OpenHandCursor);
}

void ComparisonView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        panBy(QPointF(event->angleDelta()) / 4);
        return;
    }
    if (event->angleDelta().y() > 0)
        zoomIn();
    else if (event->angleDelta().y() < 0)
        zoomOut();
}

// A blink comparison: while the space bar is held, the original shows on both
// sides. The arrows move the divider.
void ComparisonView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            setShowingOriginal(true);
        return;
    case Qt::Key_Left:
        setDividerPosition(divider - dividerStep);
        return;
    case Qt::Key_Right:
        setDividerPosition(divider + dividerStep);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ComparisonView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        setShowingOriginal(false);
}
