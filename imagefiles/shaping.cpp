/*
 * Works out how a picture is turned, cut and padded to meet a box, and does it with libvips. A
 * box, perhaps from parsedBox() or ratioBox(), goes to shapeInBox(), which only computes sizes;
 * shapedPicture() then works on the pixels in a fixed order: turn, cut, pad. It does not scale, so
 * its picture must already be at uprightReadSize(). turned(), cornersOf(), turnedRect() and
 * turnedImage() all rotate first and flip afterwards: they must keep that order in common, or
 * rects and pictures no longer match.
 */
#include "shaping.h"

#include <QRegularExpression>
#include <QTransform>
#include <QString>

#include <array>
#include <cmath>

#include "vipsapi.h"

#include "scaling.h"

using vips::VImage;

namespace {

// Where anchor puts a part with room free pixels to spare along one side: at the
// low end, the high end or between.
int placed(int free, bool low, bool high)
{
    // An odd pixel goes to the high side: 5 free pixels put the part at 2.
    return low ? 0 : high ? free : free / 2;
}

QPoint anchoredCorner(QSize free, ShapeAnchor anchor)
{
    // Centre and Interesting set none of these four, so both come out in the middle; Top or Left
    // alone leaves the other direction centred.
    const bool left = anchor == ShapeAnchor::Left || anchor == ShapeAnchor::TopLeft || anchor == ShapeAnchor::BottomLeft;
    const bool right =
        anchor == ShapeAnchor::Right || anchor == ShapeAnchor::TopRight || anchor == ShapeAnchor::BottomRight;
    const bool top = anchor == ShapeAnchor::Top || anchor == ShapeAnchor::TopLeft || anchor == ShapeAnchor::TopRight;
    const bool bottom =
        anchor == ShapeAnchor::Bottom || anchor == ShapeAnchor::BottomLeft || anchor == ShapeAnchor::BottomRight;
    return QPoint(placed(free.width(), left, right), placed(free.height(), top, bottom));
}

// Whether a picture of size is wider than box, in proportion.
bool widerThan(QSize size, QSize box)
{
    // Cross-multiplied in 64 bits, so that no proportion is rounded and large sizes don't
    // overflow. Equal proportions count as wider.
    return qint64(size.width()) * box.height() >= qint64(box.width()) * size.height();
}

QSize fittedInside(QSize turned, QSize box)
{
    // The side that meets the box first sets the scale: 3000 x 2000 in 600 x 600 is wider, so the
    // width becomes 600 and the height follows as 400.
    return widerThan(turned, box) ? scaledSizeToWidth(turned, box.width()) : scaledSizeToHeight(turned, box.height());
}

QSize sizeFromText(const QString &text, const QRegularExpression &pattern)
{
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return QSize();
    bool wideOk = false;
    bool highOk = false;
    const int width = match.captured(1).toInt(&wideOk);
    const int height = match.captured(2).toInt(&highOk);
    // The pattern must capture the width first and the height second. It lets zeros through, so
    // they are refused here.
    return wideOk && highOk && width > 0 && height > 0 ? QSize(width, height) : QSize();
}

VImage turned(VImage picture, const PictureTurn &turn)
{
    static const VipsAngle angles[] = {VIPS_ANGLE_D0, VIPS_ANGLE_D90, VIPS_ANGLE_D180, VIPS_ANGLE_D270};
    if (turn.quarterTurns % 4 != 0)
        picture = picture.rot(angles[turn.quarterTurns % 4]);
    if (turn.flipHorizontal)
        picture = picture.flip(VIPS_DIRECTION_HORIZONTAL);
    if (turn.flipVertical)
        picture = picture.flip(VIPS_DIRECTION_VERTICAL);
    return picture;
}

// picture on a canvas of size, centred, with bars of colour (transparent when it is
// invalid or transparent).
VImage padded(VImage picture, QSize canvas, const QColor &colour)
{
    const bool transparent = !colour.isValid() || colour.alpha() == 0;
    const bool greyColour = colour.red() == colour.green() && colour.green() == colour.blue();
    const bool greyPicture = picture.bands() - (picture.has_alpha() ? 1 : 0) < 3;
    // A single grey band can't hold coloured bars, so the picture becomes sRGB first; grey bars
    // leave it grey.
    if (greyPicture && !transparent && !greyColour)
        picture = picture.colourspace(VIPS_INTERPRETATION_sRGB);
    if (transparent && !picture.has_alpha())
        picture = picture.bandjoin_const({255.0});
    // embed takes one number per band, so this is built after the bands have been changed above:
    // {255} for white bars on grey, {0, 0, 0, 0} for transparent bars on sRGB.
    std::vector<double> background;
    if (picture.bands() - (picture.has_alpha() ? 1 : 0) < 3)
        background = {transparent ? 0.0 : double(colour.red())};
    else
        background = {double(colour.red()), double(colour.green()), double(colour.blue())};
    if (transparent)
        background = std::vector<double>(background.size(), 0.0);
    if (picture.has_alpha())
        background.push_back(transparent ? 0.0 : 255.0);
    // Needs a picture no larger than the canvas, which shapedPicture() checks before calling.
    const int left = (canvas.width() - picture.width()) / 2;
    const int top = (canvas.height() - picture.height()) / 2;
    return picture.embed(left, top, canvas.width(), canvas.height(),
                         VImage::option()->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", background));
}

// Where each corner (top left, top right, bottom left, bottom right) goes.
using Corners = std::array<int, 4>;

Corners cornersOf(const PictureTurn &turn)
{
    // A quarter turn clockwise takes the top left corner to the top right, and so on round.
    static const Corners quarter = {1, 3, 0, 2};
    static const Corners horizontal = {1, 0, 3, 2};
    static const Corners vertical = {2, 3, 0, 1};
    // where[c] is the place that corner c has reached so far; each step sends that place on to the
    // next.
    Corners where = {0, 1, 2, 3};
    const auto then = [&where](const Corners &step) {
        for (int &corner : where)
            corner = step[corner];
    };
    for (int turns = 0; turns < turn.quarterTurns % 4; ++turns)
        then(quarter);
    if (turn.flipHorizontal)
        then(horizontal);
    if (turn.flipVertical)
        then(vertical);
    return where;
}

} // namespace

PictureTurn followedBy(const PictureTurn &first, const PictureTurn &then)
{
    const Corners firstCorners = cornersOf(first);
    const Corners thenCorners = cornersOf(then);
    Corners both;
    for (int corner = 0; corner < 4; ++corner)
        both[corner] = thenCorners[firstCorners[corner]];
    // Four quarter turns, each with or without a horizontal flip, are all eight ways a picture can
    // lie, so a vertical flip is never needed in the answer. A quarter turn and then a vertical
    // flip move the corners to {3, 1, 2, 0}, which is found as three quarter turns and a
    // horizontal flip.
    for (int quarter = 0; quarter < 4; ++quarter)
        for (const bool flip : {false, true})
            if (cornersOf({quarter, flip, false}) == both)
                return {quarter, flip, false};
    return {};
}

QRect turnedRect(const QRect &rect, QSize size, const PictureTurn &turn)
{
    QRect moved = rect;
    QSize in = size;
    for (int turns = 0; turns < turn.quarterTurns % 4; ++turns) {
        // The distance to the bottom edge becomes the distance to the left one. In a 100 x 200
        // picture, a 30 x 40 rect at (10, 20) goes to x = 200 - 20 - 40 = 140, y = 10, as 40 x 30.
        // The picture's sides then swap for the next turn and the flips.
        moved = QRect(in.height() - moved.y() - moved.height(), moved.x(), moved.height(), moved.width());
        in.transpose();
    }
    if (turn.flipHorizontal)
        moved.moveLeft(in.width() - moved.x() - moved.width());
    if (turn.flipVertical)
        moved.moveTop(in.height() - moved.y() - moved.height());
    return moved;
}

QRect scaledRect(const QRect &rect, double scale)
{
    const auto at = [scale](int value) { return int(std::lround(value * scale)); };
    // Position and length are rounded separately: x 3 and width 3 at scale 0.5 become 2 and 2.
    return QRect(at(rect.x()), at(rect.y()), qMax(1, at(rect.width())), qMax(1, at(rect.height())));
}

QImage turnedImage(const QImage &image, const PictureTurn &turn)
{
    if (turn.isNone())
        return image;
    QImage turned = turn.quarterTurns % 4 ? image.transformed(QTransform().rotate(90 * (turn.quarterTurns % 4)))
                                          : image;
    if (turn.flipHorizontal || turn.flipVertical)
        turned = turned.mirrored(turn.flipHorizontal, turn.flipVertical);
    return turned;
}

PictureTurn PictureTurn::ofDegrees(int rotate, bool flipHorizontal, bool flipVertical)
{
    PictureTurn turn;
    turn.quarterTurns = rotate == 90 ? 1 : rotate == 180 ? 2 : rotate == 270 ? 3 : 0;
    turn.flipHorizontal = flipHorizontal;
    turn.flipVertical = flipVertical;
    return turn;
}

QSize turnedSize(QSize upright, const PictureTurn &turn)
{
    return turn.swapsSides() ? upright.transposed() : upright;
}

PictureShape PictureShape::ofSize(QSize size)
{
    PictureShape shape;
    shape.scaled = size;
    return shape;
}

QSize PictureShape::outputSize() const
{
    // Asked in the reverse of the order shapedPicture() works in: bars come last, so a canvas
    // decides the size whatever was cut.
    if (!canvas.isEmpty())
        return canvas;
    return kept.isNull() ? scaled : kept.size();
}

PictureShape shapeInBox(QSize turned, QSize box, ShapeFit fit, ShapeAnchor anchor, bool mayEnlarge,
                        const QColor &barColour)
{
    // The turn is left at none: turned is the size after turning, and the caller sets shape.turn
    // itself.
    PictureShape shape;
    if (turned.isEmpty() || box.isEmpty())
        return shape;
    const bool fitsAlready = turned.width() <= box.width() && turned.height() <= box.height();
    switch (fit) {
    case ShapeFit::Fit:
        shape.scaled = fitsAlready && !mayEnlarge ? turned : fittedInside(turned, box);
        break;
    case ShapeFit::Pad:
        shape.scaled = fitsAlready && !mayEnlarge ? turned : fittedInside(turned, box);
        // The bars can only go round a picture that fits the canvas, so a side that rounding took
        // past the box is brought back.
        shape.scaled = shape.scaled.boundedTo(box);
        shape.canvas = box;
        shape.barColour = barColour;
        break;
    case ShapeFit::Fill: {
        // The opposite choice to fittedInside(): the other side meets the box and this one runs
        // over. 3000 x 2000 for a 600 x 600 box becomes 900 x 600, and a centred cut starts at x =
        // 150.
        const QSize covering =
            widerThan(turned, box) ? scaledSizeToHeight(turned, box.height()) : scaledSizeToWidth(turned, box.width());
        shape.scaled = covering.expandedTo(box);
        // With nothing to cut, kept stays null, so changesShape() doesn't count a cut that would
        // change nothing.
        if (shape.scaled != box) {
            shape.kept = QRect(anchoredCorner(shape.scaled - box, anchor), box);
            shape.keepInteresting = anchor == ShapeAnchor::Interesting;
        }
        break;
    }
    }
    return shape;
}

QSize ratioBox(QSize turned, QSize ratio, ShapeFit fit)
{
    if (turned.isEmpty() || ratio.isEmpty())
        return turned;
    // For 3000 x 2000 and a ratio of 1:1, Fill keeps the height and gives 2000 x 2000; Fit and Pad
    // keep the width and give 3000 x 3000.
    const bool wider = widerThan(turned, ratio);
    // Fill keeps the picture's shorter side in proportion, Fit and Pad its longer.
    const bool byHeight = fit == ShapeFit::Fill ? wider : !wider;
    // Adding half the divisor rounds to the nearest pixel: a height of 1001 at 3:2 gives (3003 +
    // 1) / 2 = 1502. The side is at least 1, so an extreme ratio still makes a box.
    if (byHeight)
        return QSize(qMax(1, int((qint64(turned.height()) * ratio.width() + ratio.height() / 2) / ratio.height())),
                     turned.height());
    return QSize(turned.width(),
                 qMax(1, int((qint64(turned.width()) * ratio.height() + ratio.width() / 2) / ratio.width())));
}

QSize parsedRatio(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5}):(\\d{1,5})$"));
    return sizeFromText(text, pattern);
}

QSize parsedBox(const QString &text)
{
    // Takes x in either case or the multiplication sign, without spaces between: "800X600" is
    // read, "800 x 600" is not.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[x×](\\d{1,5})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return sizeFromText(text, pattern);
}

QSize uprightReadSize(const PictureShape &shape)
{
    // Swapping the sides undoes itself, so turnedSize() also leads back from the turned size to
    // the upright one.
    return turnedSize(shape.scaled, shape.turn);
}

bool shapeReadsOutOfOrder(const PictureShape &shape)
{
    // A horizontal flip is left out because it only reorders pixels within their row, while the
    // other turns need rows from further down first.
    return shape.turn.quarterTurns % 4 != 0 || shape.turn.flipVertical || (shape.keepInteresting && !shape.kept.isNull());
}

VImage shapedPicture(const VImage &picture, const PictureShape &shape)
{
    // The turn comes first because kept and canvas are measured on the turned picture.
    VImage shaped = turned(picture, shape.turn);
    if (!shape.kept.isNull()) {
        if (shape.keepInteresting)
            shaped = shaped.smartcrop(shape.kept.width(), shape.kept.height(),
                                      VImage::option()->set("interesting", VIPS_INTERESTING_ATTENTION));
        else
            shaped = shaped.extract_area(shape.kept.x(), shape.kept.y(), shape.kept.width(), shape.kept.height());
    }
    // A picture larger than the canvas on either side is left without bars, as it can't be centred
    // on it.
    if (!shape.canvas.isEmpty() && shaped.width() <= shape.canvas.width() && shaped.height() <= shape.canvas.height())
        shaped = padded(shaped, shape.canvas, shape.barColour);
    return shaped;
}
