// Reads image files for the whole program: upright, within a memory limit, and no
// larger than needed.
#ifndef FENNICK_IMAGEREADING_H
#define FENNICK_IMAGEREADING_H

#include <functional>

#include <QImage>
#include <QString>
#include <QStringList>

// Large enough for photos of 250 megapixels and more at four bytes a pixel.
constexpr int imageAllocationLimitMb = 2048;

// Gives the size wanted for an image of the given upright size.
using TargetSize = std::function<QSize(QSize uprightSize)>;

// Reads the image at path, turned as its EXIF orientation says (GIF: the first
// frame). Returns a null image when the file cannot be read or its header declares
// an image larger than the allocation limit; such an image is never allocated.
QImage readImage(const QString &path);

// The same image smoothly scaled to exactly targetFor(its upright size), as if read
// whole and then scaled. JPEG files are decoded at a reduced size of at least twice
// the target first, which is much faster. Null when the target is empty.
QImage readImageAtSize(const QString &path, const TargetSize &targetFor);

// The image formats this program cannot work without that the toolkit is missing,
// as texts such as "reading gif"; empty when all are there.
QStringList missingImageFormats();

#endif
