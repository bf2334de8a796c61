// Reads image files for the whole program: only regular files, upright, in sRGB,
// within a memory limit, and no larger than needed.
#ifndef FENNICK_IMAGEREADING_H
#define FENNICK_IMAGEREADING_H

#include <functional>
#include <memory>

#include <QImage>
#include <QSize>
#include <QString>

#include "failurereasons.h"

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
    // Bands of rows from across this picture, about share of it, joined into one
    // picture: its JPEG takes about that share of the bytes and of the time, since
    // its detail is the picture's own, unscaled.
    ScaledPicture rowsSample(double share) const;
    const vips::VImage &engineImage() const { return *picture; }

private:
    friend class ImageFile;
    std::shared_ptr<const vips::VImage> picture;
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
    QString failure() const { return readProblemText(why, false, systemError); }
    // The same for the original a save reads again: "the original is gone".
    QString failureOfOriginal() const { return readProblemText(why, true, systemError); }
    ReadProblem problem() const { return why; }
    bool isReadable() const { return why == ReadProblem::None; }
    // Whether the engine found truncated or corrupt data: the pictures read from
    // the file then are only what could be read, or nothing.
    bool isDamaged() const { return why == ReadProblem::Damaged; }
    QSize uprightSize() const { return upright; }

    // The whole picture, upright and in sRGB, for the view: of a damaged file, what
    // could be read of it. Null on failure.
    QImage readWhole();
    // The picture scaled to exactly target with Lanczos-3, decoded at a reduced size
    // first where the format allows. Null on failure, for an empty target, and for
    // a damaged file.
    ScaledPicture readScaled(QSize target);
    // The picture reduced, decoding at a reduced size where the format allows, to no
    // less than atLeast in either direction (or whole, when it is smaller): a
    // picture to scale several nearby sizes from.
    ScaledPicture readReduced(QSize atLeast);

private:
    bool openThroughEngine();
    bool openThroughQt();
    QImage readWholeThroughEngine(bool failOnDamage);
    void fail(ReadProblem problem, int error = 0);

    int descriptor = -1;
    bool throughEngine = false;
    // The engine knows the format by its first bytes, even if it could not read on.
    bool hasImageSignature = false;
    bool hasColourProfile = false;
    QSize upright;
    ReadProblem why = ReadProblem::None;
    int systemError = 0;
};

// The whole picture of the file at path, as ImageFile::readWhole gives it.
QImage readImage(const QString &path);

#endif
