// Reads image files for the whole program: only regular files, upright, in sRGB,
// within a memory limit, and no larger than needed.
#ifndef FENNICK_IMAGEREADING_H
#define FENNICK_IMAGEREADING_H

#include <atomic>
#include <functional>
#include <memory>

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "failurereasons.h"

namespace vips {
class VImage;
}

// Large enough for photos of 250 megapixels and more at four bytes a pixel.
constexpr qint64 imageAllocationLimitBytes = qint64(2048) * 1024 * 1024;
// A file may declare this many pixels whatever its size; beyond it, no more than
// largestPixelsPerByte for each of its bytes. Photos need a few bytes for ten pixels,
// flat drawings hundreds of pixels a byte; a tiny file that declares hundreds of
// megapixels is a decompression bomb.
constexpr qint64 pixelsAlwaysAllowed = 16 * 1000 * 1000;
constexpr qint64 largestPixelsPerByte = 1000;
// The most a read may cost, the decoded picture and the decoder's own buffers together.
constexpr qint64 largestReadBytes = qint64(2560) * 1024 * 1024;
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
    // The decode this picture was made from without scaling, when it has the same
    // pixels: toImage() gives it instead of a copy.
    QImage sameAsDecode;
};

// Makes the engine stop evaluating image, failing, soon after *cancel is set, from
// any thread; nothing when cancel is null. Give it an image of this evaluation's
// own (a copy() is cheap), since the engine's stop stays with the image.
void stopEngineWorkWhenCancelled(const vips::VImage &image, const std::atomic<bool> *cancel);

// Whether a file of fileBytes may declare a picture of size (see largestPixelsPerByte).
bool declaresPlausibleSize(QSize size, qint64 fileBytes);

// One image file, opened for reading: the one way into the program for image data.
// Opening looks at the file and its header only; reading decodes.
//
// Stopping: given a cancel flag, every read of this file stops soon after the flag
// is set, from any thread, and fails with wasCancelled() true. The flag must outlive
// the ImageFile and whatever reads from it.
class ImageFile
{
public:
    explicit ImageFile(const QString &path, const std::atomic<bool> *cancel = nullptr);
    ~ImageFile();
    ImageFile(const ImageFile &) = delete;
    ImageFile &operator=(const ImageFile &) = delete;

    // Empty while the file looks readable; else why it is not, for the user.
    // Empty while the file looks readable; else why it is not, for the user, in
    // words that complete "Cannot load %1: ...".
    QString failure() const { return problemText(false); }
    // The same for the original a save reads again: "the original is gone".
    QString failureOfOriginal() const { return problemText(true); }
    ReadProblem problem() const { return why; }
    bool isReadable() const { return why == ReadProblem::None; }
    // Whether the engine found truncated or corrupt data: the pictures read from
    // the file then are only what could be read, or nothing.
    bool isDamaged() const { return why == ReadProblem::Damaged; }
    bool wasCancelled() const;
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
    // The picture at its own size made from whole, this file's readWhole() held from
    // before, instead of decoding it again; with the file's metadata. Null when whole
    // is not of this file's size.
    ScaledPicture pictureFromWhole(const QImage &whole);

private:
    bool openThroughEngine();
    bool openThroughQt();
    QImage readWholeThroughEngine(bool failOnDamage);
    void fail(ReadProblem problem, int error = 0);
    // Refuses the file for what it holds (a drawing, a decompression bomb), for reason.
    void refuse(const QString &reason);
    bool refusedAsBomb(QSize declared);
    void stopWhenCancelled(const vips::VImage &evaluated) const;
    bool readFitsInMemory(bool whole) const;
    QString problemText(bool original) const;

    int descriptor = -1;
    qint64 fileBytes = 0;
    // What the engine's decoder holds for each pixel before it hands on any (see
    // decoderBytesPerPixel).
    int decoderBytes = 0;
    const std::atomic<bool> *cancel = nullptr;
    // The Qt reader's format, from the allow-list, for files the engine does not read.
    QByteArray qtFormat;
    QString refusedBecause;
    bool throughEngine = false;
    // The engine knows the format by its first bytes, even if it could not read on.
    bool hasImageSignature = false;
    bool hasColourProfile = false;
    QSize upright;
    ReadProblem why = ReadProblem::None;
    int systemError = 0;
};

// The file name suffixes of the formats the program reads, lower case, for the Open
// dialog's filter. Reading goes by content: a file need not carry one of them.
QStringList readableFileSuffixes();

// The whole picture of the file at path, as ImageFile::readWhole gives it.
QImage readImage(const QString &path);

// Bytes this program encoded itself (a JPEG it would write), decoded as readImage
// decodes a file.
QImage decodedImage(const QByteArray &encoded);

#endif
