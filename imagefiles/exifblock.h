// The EXIF block an output carries, rebuilt through libexif from the tags left on a picture.
#ifndef FENNICK_EXIFBLOCK_H
#define FENNICK_EXIFBLOCK_H

#include <QByteArray>
#include <QList>

namespace vips {
class VImage;
}

// The picture's EXIF block ("Exif\0\0" and the TIFF data) as the engine's savers
// write it: the source's block with only the tags that are still fields of
// picture ("exif-ifd0-Make"...), without a thumbnail, and with picture's
// resolution, size and orientation. Empty when picture has no block. Throws the
// engine's error type when the block cannot be read or written.
QByteArray rebuiltExifBlock(const vips::VImage &picture);

// The entries of block's main IFD and of its photo IFD whose values are small, in a
// block of their own: what libexif, which reads no more than 64 KB of a block,
// reads whole. Empty when block holds no such entry or is no EXIF block.
QByteArray compactExifBlock(const QByteArray &block);

// The fields block ("Exif\0\0" and the TIFF data) itself holds, by the engine's names
// ("exif-ifd0-Make"), without those libexif adds to meet the EXIF standard; a
// tag libexif cannot name as "exif-ifdN-unknown", and an embedded thumbnail as
// "exif-ifd1-thumbnail". Empty when it holds none or is no EXIF block.
QList<QByteArray> exifBlockFields(const QByteArray &block);

#endif
