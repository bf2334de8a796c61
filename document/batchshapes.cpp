#include "batchshapes.h"

#include <QCoreApplication>

namespace {

// The translators' context of the batch's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchSave)
};

} // namespace

PictureShape batchPictureShape(QSize upright, const BatchOptions &options)
{
    const PictureTurn turn = PictureTurn::ofDegrees(options.rotate, options.flipHorizontal, options.flipVertical);
    const QSize turned = turnedSize(upright, turn);
    const bool mayEnlarge = !options.neverEnlarge;
    PictureShape shape;
    if (!options.box.isEmpty()) {
        shape = shapeInBox(turned, options.box, options.shapeFit, options.anchor, mayEnlarge, options.padColour);
    } else if (!options.shapeRatio.isEmpty()) {
        const QSize box = batchTargetSize(ratioBox(turned, options.shapeRatio, options.shapeFit), options);
        shape = shapeInBox(turned, box, options.shapeFit, options.anchor, mayEnlarge, options.padColour);
    } else {
        shape.scaled = batchTargetSize(turned, options);
    }
    shape.turn = turn;
    return shape;
}

QRect batchLosslessPart(QSize turned, const BatchOptions &options)
{
    if (options.shapeRatio.isEmpty())
        return QRect();
    return shapeInBox(turned, ratioBox(turned, options.shapeRatio, ShapeFit::Fill), ShapeFit::Fill, options.anchor,
                      false)
        .kept;
}

bool batchShapes(const BatchOptions &options)
{
    return !options.shapeRatio.isEmpty() || !options.box.isEmpty() || options.rotate != 0 || options.flipHorizontal
           || options.flipVertical;
}

QString batchShapeProblem(const BatchOptions &options)
{
    if (options.rotate != 0 && options.rotate != 90 && options.rotate != 180 && options.rotate != 270)
        return Text::tr("a turn is of 90, 180 or 270 degrees, not %1").arg(options.rotate);
    if (options.shapeFit != ShapeFit::Fit && options.shapeRatio.isEmpty() && options.box.isEmpty())
        return Text::tr("filling and padding need a shape or a box to fill");
    if (options.lossless && options.shapeFit == ShapeFit::Pad)
        return Text::tr("a lossless file keeps its own pixels and cannot be padded");
    // Without loss, blocks are turned and cut, never scaled, nor cut where only the
    // decoded pixels tell.
    const bool cutOnly = options.box.isEmpty()
                         && (options.shapeRatio.isEmpty() || options.shapeFit == ShapeFit::Fill)
                         && options.anchor != ShapeAnchor::Interesting;
    if (options.lossless && !cutOnly)
        return Text::tr("a lossless file is turned, flipped or filled to a shape at its own size: give no box, "
                        "padding or interesting part");
    if (options.underKb > 0 && batchShapes(options))
        return Text::tr("a size in KB is fitted to the picture's own shape: give no shape, box, turn or flip");
    return QString();
}
