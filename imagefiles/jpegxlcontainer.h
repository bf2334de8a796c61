// JPEG XL's box container: the engine's codestream written with an Exif box, and a file's Exif box read.
#ifndef FENNICK_JPEGXLCONTAINER_H
#define FENNICK_JPEGXLCONTAINER_H

#include <QByteArray>

namespace vips {
class VImage;
}

// The lowest quality a JPEG XL file is written at: those below it are written at it.
constexpr int lowestJpegXlQuality = 5;

// The JPEG XL bytes of out at quality 0 to 100, whose fields are what may leave: a
// bare codestream, or one in the box container beside an Exif box when there is
// EXIF to keep and strip is not set. Throws the engine's error type when the
// encoder fails.
QByteArray jpegXlBytes(const vips::VImage &out, int quality, bool strip);

// The EXIF block (TIFF data) in the Exif box of the JPEG XL file open as descriptor,
// read through libjxl, Brotli-compressed or not; at most its first 8 MB. The file is
// read from its start a piece at a time, never held whole, and with pread, so that
// the descriptor's offset stays where it was. Empty when there is none, and when
// the file ends before the box does (or before its first 8 MB): a cut-short box is
// no block. Where libjxl has no Brotli, a compressed box counts as none.
QByteArray jpegXlExifBlock(int descriptor);

#endif
