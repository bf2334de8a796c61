// The program's only JPEG encoder.
#ifndef FENNICK_JPEGENCODING_H
#define FENNICK_JPEGENCODING_H

#include <QByteArray>

#include <atomic>

class ScaledPicture;

// What of a photo's metadata leaves with it.
enum class MetadataPolicy {
    // The date taken, camera, lens and exposure, artist and copyright; never the
    // location, maker notes, embedded thumbnail, XMP or IPTC.
    KeepDescriptive,
    // No metadata at all.
    RemoveAll,
};

// JPEG bytes of picture at quality 0 to 100, with optimised Huffman tables, up to
// 2 megapixels progressive where that is smaller, and the metadata the policy allows. Empty for a null picture or when the encoder fails.
// Stops, empty, soon after cancel, when given, is set.
QByteArray encodeJpeg(const ScaledPicture &picture, int quality, MetadataPolicy metadata,
                      const std::atomic<bool> *cancel = nullptr);

#endif
