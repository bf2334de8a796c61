// A picture ready for the encoder, as reading a file makes it.
#ifndef FENNICK_SCALEDPICTURE_H
#define FENNICK_SCALEDPICTURE_H

#include <memory>

#include <QImage>
#include <QSize>

#include "imageengine.h"
#include "shaping.h"

// A picture as it is to be encoded: upright, sRGB, with its transparency (a JPEG
// flattens it), at its final size, with
// the source's metadata attached for the encoder to sift. Cheap to copy.
class ScaledPicture
{
public:
    bool isNull() const { return !picture; }
    QSize size() const;
    QImage toImage() const;
    // This picture scaled to exactly target with Lanczos-3; null for an empty target.
    ScaledPicture scaledTo(QSize target, const EngineUse &use = {}) const;
    // This picture, the upright picture at about uprightReadSize(shape), made exactly
    // that size and shaped: turned, cut and padded. Itself when shape changes nothing
    // but the size it has already; null on failure.
    ScaledPicture shaped(const PictureShape &shape, const EngineUse &use = {}) const;
    // Bands of rows from across this picture, about share of it, joined into one
    // picture: its file takes about that share of the bytes and of the encoding
    // time, since its detail is the picture's own, unscaled.
    ScaledPicture rowsSample(double share) const;
    const vips::VImage &engineImage() const { return *picture; }

private:
    friend class ImageFile;
    std::shared_ptr<const vips::VImage> picture;
    // The decode this picture was made from without scaling, when it has the same
    // pixels: toImage() gives it instead of a copy.
    QImage sameAsDecode;
};

#endif
