// Pixels between the engine's images and Qt's: sRGB, packing, flattening, exact resizing.
#ifndef FENNICK_PIXELCONVERSION_H
#define FENNICK_PIXELCONVERSION_H

#include <QImage>
#include <QSize>

namespace vips {
class VImage;
}

// Pixels in sRGB, 8 bits a channel: through the embedded colour profile where there
// is one, else by the colour space the file declares (CMYK, grey, 16-bit, Lab).
// Grey stays grey where keepGrey, as a smaller JPEG.
vips::VImage inSrgb(vips::VImage image, bool keepGrey);

// The sRGB picture as a QImage of 0xAARRGGBB words. The engine hands over finished
// strips while it decodes the next ones, so packing them costs little beyond the
// decode. Throws the engine's error.
QImage toQImage(const vips::VImage &srgb);
// A picture of Qt's as an engine image, copied, for formats the engine does not read.
vips::VImage fromQImage(const QImage &image);
// The pixels of a QImage as an sRGB engine image, without a copy: the engine image
// keeps the QImage's data alive until it is closed.
vips::VImage wrappedPixels(const QImage &image);

// image at exactly target with Lanczos-3.
vips::VImage resizedExactly(const vips::VImage &image, QSize target);
vips::VImage flattenedOntoWhite(const vips::VImage &image);

#endif
