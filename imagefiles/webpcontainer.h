// WebP files: the engine's WebP with its EXIF chunk mended, or taken out when stripping.
#ifndef FENNICK_WEBPCONTAINER_H
#define FENNICK_WEBPCONTAINER_H

#include <QByteArray>

namespace vips {
class VImage;
}

// The WebP bytes (lossy, at quality 0 to 100) of out, whose fields are what may
// leave: with an EXIF chunk of the TIFF data alone, or with none when strip is set.
// Throws the engine's error type when the encoder fails.
QByteArray webpBytes(const vips::VImage &out, int quality, bool strip);

#endif
