// The metadata of a picture read: its own copies of the blocks, the fields passed on, and EXIF made again.
#ifndef FENNICK_IMAGEMETADATA_H
#define FENNICK_IMAGEMETADATA_H

#include <QByteArray>
#include <QString>

namespace vips {
class VImage;
}

// Gives image its own copies of its metadata blocks (EXIF among them), which its
// loader may own: the HEIF loader frees its block with the loader's own image,
// while every image made from it still points at the block.
void ownMetadataBlocks(vips::VImage &image);

// Sets on to the fields of from's header that the encoder may pass on; the colour
// profile stays behind, since the pixels are already sRGB.
void copyMetadata(const vips::VImage &from, vips::VImage &to);

// picture's EXIF block when it is past the 64 KB the engine's EXIF library reads,
// so that the engine made fields of only a part of it; empty otherwise.
QByteArray oversizedExifBlock(const vips::VImage &picture);

// Sets on picture the EXIF fields of block's small entries (see compactExifBlock),
// with the engine's own names and texts, and the block they make; nothing for an
// empty block or one without such entries. A block the engine cannot read is only
// logged, after subject: the picture is whole without its metadata.
void setExifFieldsFromBlock(const QByteArray &block, vips::VImage &picture, const QString &subject);

#endif
