/*
 * Turns the shape, box and turn in a batch's options into the geometry of each picture, and
 * carries the same choices to and from a preset's text keys. takeBatchShapeKeys() reads the keys
 * into the options and batchShapeKeysOf() writes them back, so the two have to agree on every
 * word. batchPictureShape() and batchLosslessPart() work out the sizes for one picture, and
 * batchShapeProblem() refuses combinations of options that do not go together. When a picture is
 * sized or the options are summed up, a box takes precedence over a ratio.
 */
#include "batchshapes.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// The translators' context of the batch's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchSave)
};

// In the order of ShapeAnchor's values: an index found here is cast to the enum when keys are
// read, and the enum indexes this array when they are written. A word moved here alone would
// change what existing presets mean.
const char *const anchorWords[] = {"centre", "top", "bottom", "left", "right", "top-left", "top-right",
                                   "bottom-left", "bottom-right", "interesting"};

// Has to hold each key that takeBatchShapeKeys() reads, as isBatchShapeKey() knows only these.
const QStringList shapeKeys = {QStringLiteral("shape"),  QStringLiteral("box"),    QStringLiteral("fill"),
                               QStringLiteral("pad"),    QStringLiteral("anchor"), QStringLiteral("rotate"),
                               QStringLiteral("flip"),   QStringLiteral("trim")};

// A key present with an empty value counts as set, so a bare "fill" means yes, while "False" and
// "0" mean no. QMap::value() gives an empty text for an absent key too, hence the separate
// contains().
bool flagSet(const QMap<QString, QString> &keys, const QString &key)
{
    const QString value = keys.value(key).trimmed().toLower();
    return keys.contains(key) && value != QLatin1String("false") && value != QLatin1String("0");
}

} // namespace

bool batchHasBox(const BatchOptions &options)
{
    // The rule Box with an empty box counts as no box, so that callers fall back to the ratio.
    return options.sizeRule == SizeRule::Box && !options.box.isEmpty();
}

PictureShape batchPictureShape(QSize upright, const BatchOptions &options)
{
    // The turn comes first, since the picture meets its box as it will stand: 4000 x 3000 turned
    // by 90 degrees is measured as 3000 x 4000 from here on.
    const PictureTurn turn = PictureTurn::ofDegrees(options.rotate, options.flipHorizontal, options.flipVertical);
    const QSize turned = turnedSize(upright, turn);
    const bool mayEnlarge = !options.neverEnlarge;
    PictureShape shape;
    if (batchHasBox(options)) {
        shape = shapeInBox(turned, options.box, options.shapeFit, options.anchor, mayEnlarge, options.padColour);
    } else if (!options.shapeRatio.isEmpty()) {
        // The ratio gives a box in the picture's own pixels, which the size rule then sizes as if
        // it were the picture. At 1:1, a picture of 4000 x 3000 gives 3000 x 3000 for Fill and
        // 4000 x 4000 for Fit or Pad.
        const QSize box = batchTargetSize(ratioBox(turned, options.shapeRatio, options.shapeFit), options);
        shape = shapeInBox(turned, box, options.shapeFit, options.anchor, mayEnlarge, options.padColour);
    } else {
        shape.scaled = batchTargetSize(turned, options);
    }
    // Set last, because shapeInBox() replaces the whole shape.
    shape.turn = turn;
    return shape;
}

QRect batchLosslessPart(QSize turned, const BatchOptions &options)
{
    if (options.shapeRatio.isEmpty())
        return QRect();
    // This box has the ratio and lies within the picture, so filling it cuts without scaling: 4000
    // x 3000 at 1:1 keeps 3000 x 3000, placed by the anchor. Fill is used whatever shapeFit says;
    // batchShapeProblem() accepts no other fit for a lossless ratio.
    return shapeInBox(turned, ratioBox(turned, options.shapeRatio, ShapeFit::Fill), ShapeFit::Fill, options.anchor,
                      false)
        .kept;
}

bool batchShapes(const BatchOptions &options)
{
    // A box the picture only fits inside is a size rule like the others.
    const bool shapedBox = batchHasBox(options) && options.shapeFit != ShapeFit::Fit;
    return !options.shapeRatio.isEmpty() || shapedBox || options.rotate != 0 || options.flipHorizontal
           || options.flipVertical;
}

bool isBatchShapeKey(const QString &key)
{
    return shapeKeys.contains(key);
}

// Stops at the first value it cannot read, with the keys before it already written to options, so
// options are half changed when a reason comes back. Absent keys leave their options as they were,
// except for trim.
QString takeBatchShapeKeys(const QMap<QString, QString> &keys, BatchOptions *options)
{
    const auto unknown = [&keys](const QString &key) {
        return Text::tr("this version does not know %1 for %2").arg(keys.value(key), key);
    };
    if (keys.contains(QStringLiteral("shape"))) {
        options->shapeRatio = parsedRatio(keys.value(QStringLiteral("shape")));
        if (options->shapeRatio.isEmpty())
            return unknown(QStringLiteral("shape"));
    }
    if (keys.contains(QStringLiteral("box"))) {
        options->box = parsedBox(keys.value(QStringLiteral("box")));
        // The key also selects the size rule, since batchHasBox() ignores a box under any other
        // rule.
        options->sizeRule = SizeRule::Box;
        if (options->box.isEmpty())
            return unknown(QStringLiteral("box"));
    }
    const QString pad = keys.value(QStringLiteral("pad")).trimmed();
    // Fill wins when both are given. A bare "pad" is enough to ask for padding.
    if (flagSet(keys, QStringLiteral("fill")))
        options->shapeFit = ShapeFit::Fill;
    else if (keys.contains(QStringLiteral("pad")) && pad.toLower() != QLatin1String("false"))
        options->shapeFit = ShapeFit::Pad;
    // An empty value, "true" and "transparent" ask for padding without naming a colour, and leave
    // padColour as it was. Where fill has won, the colour is neither read nor checked.
    const bool namedColour = !pad.isEmpty() && pad.toLower() != QLatin1String("true")
                             && pad.toLower() != QLatin1String("transparent") && pad.toLower() != QLatin1String("false");
    if (options->shapeFit == ShapeFit::Pad && namedColour) {
        options->padColour = QColor::fromString(pad);
        if (!options->padColour.isValid())
            return unknown(QStringLiteral("pad"));
    }
    if (keys.contains(QStringLiteral("anchor"))) {
        bool known = false;
        for (int index = 0; index < int(std::size(anchorWords)); ++index) {
            if (keys.value(QStringLiteral("anchor")).trimmed() == QLatin1String(anchorWords[index])) {
                options->anchor = ShapeAnchor(index);
                known = true;
            }
        }
        if (!known)
            return unknown(QStringLiteral("anchor"));
    }
    if (keys.contains(QStringLiteral("rotate"))) {
        // toInt() gives 0 for text that is no number, so the test below refuses "abc" as it does
        // 45. A plain "0" is refused too: no turn is expressed by leaving the key out.
        options->rotate = keys.value(QStringLiteral("rotate")).trimmed().toInt();
        if (options->rotate != 90 && options->rotate != 180 && options->rotate != 270)
            return unknown(QStringLiteral("rotate"));
    }
    // An absent or empty key gives no parts and skips the loop. Flags are only switched on, so
    // "h,h" still flips once.
    for (const QString &flip : keys.value(QStringLiteral("flip")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (flip.trimmed() == QLatin1String("h"))
            options->flipHorizontal = true;
        else if (flip.trimmed() == QLatin1String("v"))
            options->flipVertical = true;
        else
            return unknown(QStringLiteral("flip"));
    }
    // Assigned either way, so a missing key switches trimming off.
    options->trimEdges = flagSet(keys, QStringLiteral("trim"));
    return QString();
}

QMap<QString, QString> batchShapeKeysOf(const BatchOptions &options)
{
    QMap<QString, QString> keys;
    if (!options.shapeRatio.isEmpty())
        keys.insert(QStringLiteral("shape"),
                    QStringLiteral("%1:%2").arg(options.shapeRatio.width()).arg(options.shapeRatio.height()));
    if (batchHasBox(options))
        keys.insert(QStringLiteral("box"), QStringLiteral("%1x%2").arg(options.box.width()).arg(options.box.height()));
    if (options.shapeFit == ShapeFit::Fill) {
        keys.insert(QStringLiteral("fill"), QStringLiteral("true"));
        if (options.anchor != ShapeAnchor::Centre)
            keys.insert(QStringLiteral("anchor"), QString::fromLatin1(anchorWords[int(options.anchor)]));
    }
    // An invalid or fully transparent colour is written as the word that takeBatchShapeKeys()
    // reads as padding with no colour named.
    if (options.shapeFit == ShapeFit::Pad)
        keys.insert(QStringLiteral("pad"), options.padColour.isValid() && options.padColour.alpha() > 0
                                               ? options.padColour.name()
                                               : QStringLiteral("transparent"));
    if (options.rotate != 0)
        keys.insert(QStringLiteral("rotate"), QString::number(options.rotate));
    QStringList flips;
    if (options.flipHorizontal)
        flips << QStringLiteral("h");
    if (options.flipVertical)
        flips << QStringLiteral("v");
    if (!flips.isEmpty())
        keys.insert(QStringLiteral("flip"), flips.join(QLatin1Char(',')));
    if (options.trimEdges)
        keys.insert(QStringLiteral("trim"), QStringLiteral("true"));
    return keys;
}

QStringList batchShapeSummary(const BatchOptions &options)
{
    QStringList parts;
    const bool fill = options.shapeFit == ShapeFit::Fill;
    const bool pad = options.shapeFit == ShapeFit::Pad;
    if (batchHasBox(options)) {
        // Fitted inside, the size rule's own words say so.
        if (fill || pad)
            parts << (fill ? Text::tr("filling %1 × %2").arg(options.box.width()).arg(options.box.height())
                           : Text::tr("padded to %1 × %2").arg(options.box.width()).arg(options.box.height()));
    } else if (!options.shapeRatio.isEmpty())
        parts << (fill  ? Text::tr("cut to %1:%2").arg(options.shapeRatio.width()).arg(options.shapeRatio.height())
                  : pad ? Text::tr("padded to %1:%2").arg(options.shapeRatio.width()).arg(options.shapeRatio.height())
                        : Text::tr("within %1:%2").arg(options.shapeRatio.width()).arg(options.shapeRatio.height()));
    if (options.rotate != 0)
        parts << Text::tr("turned %1°").arg(options.rotate);
    if (options.flipHorizontal || options.flipVertical)
        parts << Text::tr("flipped");
    return parts;
}

QString batchShapeProblem(const BatchOptions &options)
{
    if (options.rotate != 0 && options.rotate != 90 && options.rotate != 180 && options.rotate != 270)
        return Text::tr("a turn is of 90, 180 or 270 degrees, not %1").arg(options.rotate);
    if (options.shapeFit != ShapeFit::Fit && options.shapeRatio.isEmpty() && !batchHasBox(options))
        return Text::tr("filling and padding need a shape or a box to fill");
    // Tested ahead of the wider lossless rule below, which would refuse padding as well, so that
    // the user gets the more exact reason.
    if (options.lossless && options.shapeFit == ShapeFit::Pad)
        return Text::tr("a lossless file keeps its own pixels and cannot be padded");
    // Without loss, blocks are turned and cut, never scaled, nor cut where only the
    // decoded pixels tell.
    const bool cutOnly = !batchHasBox(options)
                         && (options.shapeRatio.isEmpty() || options.shapeFit == ShapeFit::Fill)
                         && options.anchor != ShapeAnchor::Interesting;
    // Lossless 1:1 passes with Fill but not with Fit, and the interesting anchor is refused even
    // when no shape is given.
    if (options.lossless && !cutOnly)
        return Text::tr("a lossless file is turned, flipped or filled to a shape at its own size: give no box, "
                        "padding or interesting part");
    if (options.underKb > 0 && batchShapes(options))
        return Text::tr("a size in KB is fitted to the picture's own shape: give no shape, box, turn or flip");
    return QString();
}
