// The encoder's entry points: a picture as JPEG, WebP, AVIF, JPEG XL or PNG bytes, and a pasted picture kept.
#ifndef FENNICK_ENCODING_H
#define FENNICK_ENCODING_H

#include <QByteArray>
#include <QString>

#include <atomic>

#include "encodememory.h"
#include "imageengine.h"
#include "metadatapolicy.h"
#include "outputformat.h"
#include "pngencoding.h"

class QImage;
class ScaledPicture;

// JPEG bytes of picture, flattened onto white, at quality 0 to 100, with optimised
// Huffman tables, up to 2 megapixels progressive where that is smaller and use
// allows the trial, and the metadata the policy allows. Empty for a null picture or
// when the encoder fails, with the engine's words in engineText when given. Stops,
// empty, soon after cancel, when given, is set.
QByteArray encodeJpeg(const ScaledPicture &picture, int quality, MetadataPolicy metadata,
                      const std::atomic<bool> *cancel = nullptr, const EngineUse &use = {},
                      QString *engineText = nullptr);

// The most colours of PNG with reduced colours, and the fewest one may ask for.
constexpr int mostPaletteColours = 256;
constexpr int fewestPaletteColours = 2;

// The bytes of picture in format at quality 0 to 100 on that encoder's own scale,
// with the metadata the policy allows, upright and in sRGB, with the picture's
// transparency where the format holds it: JPEG as encodeJpeg makes it, WebP and AVIF
// (AV1) lossy, JPEG XL with the distance its quality gives, PNG lossless whatever the
// quality, PNG with reduced colours at a palette quality of the same scale and with
// at most colours colours (fewestPaletteColours to mostPaletteColours). Empty for a
// null picture, for one beyond encodeFitsInMemory, when the encoder fails, with the
// engine's words in engineText when given, and soon after cancel is set.
QByteArray encodePicture(const ScaledPicture &picture, OutputFormat format, int quality, MetadataPolicy metadata,
                         const std::atomic<bool> *cancel = nullptr, const EngineUse &use = {},
                         QString *engineText = nullptr, int colours = mostPaletteColours);

// A picture that has no file (one pasted) as PNG bytes: lossless, with its alpha,
// and quickly made rather than small, since only the saves read it again. Empty when
// it cannot be encoded.
QByteArray losslessCopy(const QImage &picture);

#endif
