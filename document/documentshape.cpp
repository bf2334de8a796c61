// The open picture's turn and frame, and the turn and cut they give each save.
#include "imagedocument.h"

#include <cmath>

#include "scaling.h"

namespace {

// kept moved back inside a picture of size, its size kept: each side rounded on its
// own may pass the picture's edge by a pixel, which cutting would take off the part.
QRect movedInside(QRect kept, QSize size)
{
    kept.setSize(kept.size().boundedTo(size));
    kept.moveLeft(qBound(0, kept.left(), size.width() - kept.width()));
    kept.moveTop(qBound(0, kept.top(), size.height() - kept.height()));
    return kept;
}

} // namespace

void ImageDocument::turnBy(const PictureTurn &step)
{
    viewFrame = viewFrame.isNull() ? QRect() : turnedRect(viewFrame, source.size(), step);
    viewTurn = followedBy(viewTurn, step);
    source = turnedImage(source, step);
    shown = turnedImage(shown, step);
    // A shown picture scaled from the source was scaled from the turned source, turned.
    shownScaledFrom = shownScaledFrom == 0 ? 0 : source.cacheKey();
    workingCopy = QImage();
    workingCopyOf = 0;
}

void ImageDocument::setFrame(const QRect &frame)
{
    viewFrame = frame.isNull() ? QRect() : frame.intersected(QRect(QPoint(0, 0), source.size()));
}

PictureShape ImageDocument::shapeAtWidth(int width) const
{
    PictureShape shape;
    shape.turn = viewTurn;
    shape.scaled = scaledSizeToWidth(source.size(), width);
    if (!viewFrame.isNull() && !shape.scaled.isEmpty() && viewFrame != QRect(QPoint(0, 0), source.size())) {
        shape.kept = movedInside(scaledRect(viewFrame, double(shape.scaled.width()) / source.width()), shape.scaled);
    }
    return shape;
}

QSize ImageDocument::savedSizeAtWidth(int width) const
{
    return shapeAtWidth(width).outputSize();
}

// The framed part sized by sizeOfFramed from its size at the file's own scale.
PictureShape ImageDocument::shapeForUpright(QSize upright, const std::function<QSize(QSize)> &sizeOfFramed) const
{
    const QSize turned = turnedSize(upright, viewTurn);
    // The frame is in the source's pixels, which are the file's unless a damaged
    // file gave less; the file's own scale is what counts here.
    const double toFile = source.width() > 0 ? double(turned.width()) / source.width() : 1.0;
    const QRect framed = viewFrame.isNull() ? QRect(QPoint(0, 0), turned) : scaledRect(viewFrame, toFile);
    const QSize target = sizeOfFramed(framed.size());
    const double scale = framed.width() > 0 ? double(target.width()) / framed.width() : 1.0;
    PictureShape shape;
    shape.turn = viewTurn;
    shape.scaled = viewFrame.isNull() ? target : scaledSizeToWidth(turned, int(std::lround(turned.width() * scale)));
    if (!viewFrame.isNull()) {
        shape.kept = movedInside(QRect(int(std::lround(framed.x() * scale)), int(std::lround(framed.y() * scale)),
                                       target.width(), target.height()),
                                 shape.scaled);
    }
    return shape;
}
