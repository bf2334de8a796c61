// The program's only encoder: JPEG, and WebP, AVIF, JPEG XL and PNG beside it.
#ifndef FENNICK_ENCODING_H
#define FENNICK_ENCODING_H

#include <QByteArray>
#include <QString>

#include <atomic>

#include "imageengine.h"
#include "outputformat.h"

class QImage;
class ScaledPicture;
class QSize;

// The most memory one encode may take, and all encodes at once: as much as a read.
constexpr qint64 largestEncodeBytes = qint64(2560) * 1024 * 1024;

// The memory an encode in format of a picture of size takes at its peak, beside the
// picture itself, measured: JPEG with tables made for the picture keeps its
// coefficients, 2.4 bytes a pixel, and streams without them; WebP 4.7; AVIF (libaom)
// 23; JPEG XL (libjxl) 41; PNG streams its rows, and its palette (libimagequant)
// takes 6 (7 megapixels, peak resident sizes, with headroom).
qint64 encodeMemoryBytes(OutputFormat format, QSize size);
// Whether that stays within largestEncodeBytes: an encode beyond it is refused.
bool encodeFitsInMemory(OutputFormat format, QSize size);

// Memory held for one encode while it runs, out of largestEncodeBytes for all at
// once: work that runs encodes side by side holds one around each, so that only as
// many big encodes run together as memory allows while small ones never wait.
class EncodeMemoryHold
{
public:
    // Waits until bytes (at most largestEncodeBytes) are free, or until cancel is
    // set, when it holds nothing.
    explicit EncodeMemoryHold(qint64 bytes, const std::atomic<bool> *cancel = nullptr);
    ~EncodeMemoryHold();
    EncodeMemoryHold(const EncodeMemoryHold &) = delete;
    EncodeMemoryHold &operator=(const EncodeMemoryHold &) = delete;
    bool isHeld() const { return held > 0; }

private:
    qint64 held = 0;
};

// What of a photo's metadata leaves with it.
enum class MetadataPolicy {
    // The date taken, camera, lens and exposure, artist and copyright; never the
    // location, maker notes, embedded thumbnail, XMP or IPTC.
    KeepDescriptive,
    // No metadata at all.
    RemoveAll,
};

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

// The EXIF block ("Exif\0\0" and the TIFF data) of the file in encoded with only what
// metadata lets leave, for a file whose pixels stay as they are: its orientation is
// kept, under either policy, since nothing turns the picture. Empty when nothing is
// left or the file has no block.
QByteArray siftedExifBlock(const QByteArray &encoded, MetadataPolicy metadata);

// The smallest lossless PNG of the PNG file png, its pixels, bit depth and colour
// profile unchanged: a palette where it has 256 colours or fewer and that gives the
// same pixels, else the best of the filters; metadata as the policy allows. Empty
// when png cannot be read.
QByteArray recodedPng(const QByteArray &png, MetadataPolicy metadata, QString *engineText = nullptr);

#endif
