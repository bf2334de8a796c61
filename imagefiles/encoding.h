// The program's only encoder: JPEG, and WebP, AVIF, JPEG XL and PNG beside it.
#ifndef FENNICK_ENCODING_H
#define FENNICK_ENCODING_H

#include <QByteArray>
#include <QString>

#include <atomic>

#include "imageengine.h"
#include "outputformat.h"

class ScaledPicture;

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

// The bytes of picture in format at quality 0 to 100 on that encoder's own scale,
// with the metadata the policy allows, upright and in sRGB, with the picture's
// transparency where the format holds it: JPEG as encodeJpeg makes it, WebP and AVIF
// (AV1) lossy, JPEG XL with the distance its quality gives, PNG lossless whatever the
// quality, PNG with reduced colours at a palette quality of the same scale. Empty
// for a null picture or when the encoder fails, with the engine's words in
// engineText when given, and soon after cancel is set.
QByteArray encodePicture(const ScaledPicture &picture, OutputFormat format, int quality, MetadataPolicy metadata,
                         const std::atomic<bool> *cancel = nullptr, const EngineUse &use = {},
                         QString *engineText = nullptr);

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
