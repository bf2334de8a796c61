// What of a photo's metadata leaves with it: the EXIF fields kept, the resolution, or nothing at all.
#ifndef FENNICK_METADATAPOLICY_H
#define FENNICK_METADATAPOLICY_H

#include <QByteArray>

namespace vips {
class VImage;
}

// What of a photo's metadata leaves with it.
enum class MetadataPolicy {
    // The date taken, camera, lens and exposure, artist and copyright; never the
    // location, maker notes, embedded thumbnail, XMP or IPTC.
    KeepDescriptive,
    // No metadata at all.
    RemoveAll,
};

// A new header over the same pixels with only the fields that may leave under
// KeepDescriptive, its orientation upright.
vips::VImage withDescriptiveMetadata(const vips::VImage &picture);

// The picture with the resolution its file gave, or 72 dpi when it gave none.
vips::VImage withResolution(const vips::VImage &picture);

// The same pixels with no metadata at all.
vips::VImage withoutMetadata(const vips::VImage &picture);

// The EXIF block ("Exif\0\0" and the TIFF data) of the file in encoded with only what
// metadata lets leave, for a file whose pixels stay as they are: its orientation is
// kept, under either policy, since nothing turns the picture. Empty when nothing is
// left or the file has no block.
QByteArray siftedExifBlock(const QByteArray &encoded, MetadataPolicy metadata);

// What siftedExifBlock takes out of an EXIF block ("Exif\0\0" and the TIFF data):
// whether any field it holds, and whether the location among them.
struct ExifSifting
{
    bool removesAny = false;
    bool removesLocation = false;
};
ExifSifting exifSiftingOf(const QByteArray &block, MetadataPolicy metadata);

#endif
