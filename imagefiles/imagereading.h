// Reads image files for the whole program: only regular files, upright, in sRGB,
// within a memory limit, and no larger than needed.
#ifndef FENNICK_IMAGEREADING_H
#define FENNICK_IMAGEREADING_H

#include <functional>
#include <memory>

#include <QImage>
#include <QSize>
#include <QString>

namespace vips {
class VImage;
}

// Large enough for photos of 250 megapixels and more at four bytes a pixel.
constexpr qint64 imageAllocationLimitBytes = qint64(2048) * 1024 * 1024;
// The longest side a JPEG file can hold.
constexpr int largestJpegSide = 65500;

// Whether an image of size may be made at all: not empty and within the memory limit.
bool fitsInMemory(QSize size);
// Whether a JPEG of size may be written: fitsInMemory and no side beyond JPEG's limit.
bool canWriteJpegOfSize(QSize size);

// Gives the size wanted for an image of the given upright size.
using TargetSize = std::function<QSize(QSize uprightSize)>;

// A picture as it is to be encoded: upright, sRGB, opaque, at its final size, with
// the source's metadata attached for the encoder to sift. Cheap to copy.
class ScaledPicture
{
public:
    bool isNull() const { return !picture; }
    QSize size() const;
    QImage toImage() const;
    // This picture scaled to exactly target with Lanczos-3; null for an empty target.
    ScaledPicture scaledTo(QSize target) const;
    const vips::VImage &engineImage() const { return *picture; }

private:
    friend class ImageFile;
    std::shared_ptr<const vips::VImage> picture;
    // The decode this picture was made from without scaling, when it has the same
    // pixels: toImage() gives it instead of a copy.
    QImage sameAsDecode;
};

// One image file, opened for reading: the one way into the program for image data.
// Opening looks at the file and its header only; reading decodes.
class ImageFile
{
public:
    explicit ImageFile(const QString &path);
    ~ImageFile();
    ImageFile(const ImageFile &) = delete;
    ImageFile &operator=(const ImageFile &) = delete;

    // Empty while the file looks readable; else why it is not, for the user.
    QString failure() const { return why; }
    bool isReadable() const { return why.isEmpty(); }
    QSize uprightSize() const { return upright; }

    // The whole picture, upright and in sRGB, for the view. Null on failure.
    QImage readWhole();
    // The picture scaled to exactly target with Lanczos-3, decoded at a reduced size
    // first where the format allows. Null on failure or for an empty target.
    ScaledPicture readScaled(QSize target);
    // The picture reduced, decoding at a reduced size where the format allows, to no
    // less than atLeast in either direction (or whole, when it is smaller): a
    // picture to scale several nearby sizes from.
    ScaledPicture readReduced(QSize atLeast);
    // The picture at its own size made from whole, this file's readWhole() held from
    // before, instead of decoding it again; with the file's metadata. Null when whole
    // is not of this file's size.
    ScaledPicture pictureFromWhole(const QImage &whole);

private:
    bool openThroughEngine();
    bool openThroughQt();
    void fail(const QString &reason);

    int descriptor = -1;
    bool throughEngine = false;
    bool hasColourProfile = false;
    QSize upright;
    QString why;
};

// The whole picture of the file at path, as ImageFile::readWhole gives it.
QImage readImage(const QString &path);

// Bytes this program encoded itself (a JPEG it would write), decoded as readImage
// decodes a file.
QImage decodedImage(const QByteArray &encoded);

#endif
