// Turns after a photo's own orientation, and how a picture meets a box: fit, fill or pad.
#ifndef FENNICK_SHAPING_H
#define FENNICK_SHAPING_H

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace vips {
class VImage;
}

// How a picture meets the box of its shape.
enum class ShapeFit { Fit, Fill, Pad };
// Which part Fill keeps.
enum class ShapeAnchor { Centre, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Interesting };

// A turn after the photo's own orientation: clockwise quarter turns, then the flips.
struct PictureTurn
{
    int quarterTurns = 0; // 0 to 3
    bool flipHorizontal = false;
    bool flipVertical = false;

    bool isNone() const { return quarterTurns == 0 && !flipHorizontal && !flipVertical; }
    bool swapsSides() const { return quarterTurns % 2 == 1; }
    // The turn of rotate degrees clockwise, 0, 90, 180 or 270; any other is none.
    static PictureTurn ofDegrees(int rotate, bool flipHorizontal, bool flipVertical);
};

// The one turn that first and then then make together.
PictureTurn followedBy(const PictureTurn &first, const PictureTurn &then);
// rect, in a picture of size, where it is once the picture is turned.
QRect turnedRect(const QRect &rect, QSize size, const PictureTurn &turn);
// rect at scale times its size: each side rounded, the width and height at least 1.
QRect scaledRect(const QRect &rect, double scale);
// image turned.
QImage turnedImage(const QImage &image, const PictureTurn &turn);

// The size of a picture of upright size once turned.
QSize turnedSize(QSize upright, const PictureTurn &turn);

// How a read makes the picture to encode from the file's upright picture: turned,
// the whole turned picture scaled to scaled, the part kept cut out of it, then bars
// put around what is left. Cheap to copy; the default changes nothing but the size.
struct PictureShape
{
    PictureTurn turn;
    QSize scaled; // the whole turned picture at this size
    QRect kept;   // the part of scaled kept; all of it when null
    // kept's place is found by the engine's attention measure: only its size counts.
    bool keepInteresting = false;
    QSize canvas; // the size written, the picture centred on it with bars; none when empty
    // The bars' colour; an invalid or transparent one makes transparent bars, white
    // where the format holds no transparency.
    QColor barColour;

    // The shape that only scales the picture to size.
    static PictureShape ofSize(QSize size);
    // The size of the picture this shape makes.
    QSize outputSize() const;
    // Whether it changes more than the size.
    bool changesShape() const { return !turn.isNone() || !kept.isNull() || !canvas.isEmpty(); }
};

// The picture of turned size meeting a box of exactly box pixels: Fit scales it to
// fit inside the box, Fill to cover the box and cuts the rest at anchor, Pad fits it
// and puts bars of barColour around it to fill the box. Fit and Pad enlarge a picture
// smaller than the box only when allowed to; Fill always makes the box.
PictureShape shapeInBox(QSize turned, QSize box, ShapeFit fit, ShapeAnchor anchor, bool mayEnlarge,
                        const QColor &barColour = QColor());

// The box of ratio (width:height) drawn on a picture of turned size at its own scale:
// for Fill the largest inside it, for Fit and Pad the smallest around it.
QSize ratioBox(QSize turned, QSize ratio, ShapeFit fit);

// The ratio written "W:H" (both whole numbers from 1), or exact pixels written "WxH";
// an empty size for anything else.
QSize parsedRatio(const QString &text);
QSize parsedBox(const QString &text);

// Whether shaping reads the picture out of order (a quarter turn, an upside-down
// flip, the attention measure), so that it must be held in memory first.
bool shapeReadsOutOfOrder(const PictureShape &shape);
// picture, the file's upright picture at shape.scaled turned back, shaped: turned,
// cut and padded. Throws the engine's error.
vips::VImage shapedPicture(const vips::VImage &picture, const PictureShape &shape);

// The size to read the file's upright picture at, so that turned it is shape.scaled.
QSize uprightReadSize(const PictureShape &shape);

#endif
