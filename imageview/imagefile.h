// Reads image files for the whole program: upright, and within a memory limit.
#ifndef FENNICK_IMAGEFILE_H
#define FENNICK_IMAGEFILE_H

#include <QImage>
#include <QString>
#include <QStringList>

// Large enough for photos of 250 megapixels and more at four bytes a pixel.
constexpr int imageAllocationLimitMb = 2048;

// Reads the image at path, turned as its EXIF orientation says (GIF: the first
// frame). Returns a null image when the file cannot be read or its header declares
// an image larger than the allocation limit; such an image is never allocated.
QImage readImage(const QString &path);

// The image formats this program cannot work without that the toolkit is missing,
// as texts such as "reading gif"; empty when all are there.
QStringList missingImageFormats();

#endif
