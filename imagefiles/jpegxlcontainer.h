// JPEG XL's box container: the engine's codestream written with an Exif box, and a file's Exif box read.
#ifndef FENNICK_JPEGXLCONTAINER_H
#define FENNICK_JPEGXLCONTAINER_H

#include <QByteArray>

namespace vips {
class VImage;
}

// The JPEG XL bytes of out at quality 0 to 100, whose fields are what may leave: a
// bare codestream, or one in the box container beside an Exif box when there is
// EXIF to keep and strip is not set. Throws the engine's error type when the
// encoder fails.
QByteArray jpegXlBytes(const vips::VImage &out, int quality, bool strip);

// The EXIF block (TIFF data) in the Exif box of the JPEG XL file whose bytes are
// file, read through libjxl, Brotli-compressed or not; at most its first 8 MB.
// Empty when there is none, or file cannot be read that far.
QByteArray jpegXlExifBlock(const QByteArray &file);

#endif
