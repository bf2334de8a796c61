// Where a HEIF or AVIF file keeps its pictures, from its boxes: they are items that
// its meta box places in the file; its other items are EXIF and XMP, and its other
// boxes, or the bytes between its items, may hold anything.
#ifndef FENNICK_HEIFITEMS_H
#define FENNICK_HEIFITEMS_H

#include <QtGlobal>

class QIODevice;

// The bytes of file's items of picture; -1 when its boxes cannot be read whole.
qint64 heifPictureBytes(QIODevice &file);

#endif
