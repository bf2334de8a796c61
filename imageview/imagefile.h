// Reads image files for the whole program: upright, within a memory limit, and no
// larger than needed.
#ifndef FENNICK_IMAGEFILE_H
#define FENNICK_IMAGEFILE_H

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

// What identifies a file's content on disk without reading it.
struct FileIdentity
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &other) const;
};
FileIdentity fileIdentity(const QString &path);

// Keeps the last image read whole, so that reading the same unchanged file again
// costs a look at the file instead of a decode.
class DecodedImageCache
{
public:
    QImage read(const QString &path);
    // From the image in memory while the file is unchanged, else readImageAtSize.
    QImage readAtSize(const QString &path, const TargetSize &targetFor);
    // Whether image is what read(path) would give now without decoding.
    bool holdsCurrent(const QString &path, const QImage &image) const;

private:
    QString cachedPath;
    FileIdentity cachedIdentity;
    QImage cachedImage;
};

// The image formats this program cannot work without that the toolkit is missing,
// as texts such as "reading gif"; empty when all are there.
QStringList missingImageFormats();

#endif
