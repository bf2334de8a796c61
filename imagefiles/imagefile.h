// Reads image files for the whole program: regular files only, upright, sRGB, within limits.
#ifndef FENNICK_IMAGEFILE_H
#define FENNICK_IMAGEFILE_H

#include <atomic>
#include <memory>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "failurereasons.h"
#include "contentcost.h"
#include "imageengine.h"
#include "scaledpicture.h"
#include "shaping.h"

class TileLossWatch;

namespace vips {
class VError;
class VImage;
}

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

    // Empty while the file looks readable; else why it is not, for the user, in
    // words that complete "Cannot load %1: ...".
    QString failure() const { return problemText(false); }
    // The same for the original a save reads again: "the original is gone".
    QString failureOfOriginal() const { return problemText(true); }
    ReadProblem problem() const { return why; }
    // The engine's own words for the last thing it failed at with this file, for
    // the log or a detail line; empty when it failed at nothing.
    QString engineText() const { return engineFailure; }
    bool isReadable() const { return why == ReadProblem::None; }
    // Whether the engine found truncated or corrupt data: the pictures read from
    // the file then are only what could be read, or nothing.
    bool isDamaged() const { return why == ReadProblem::Damaged; }
    bool wasCancelled() const;
    QSize uprightSize() const { return upright; }

    // The memory a read needs at its peak, counted before it starts: whole, for the
    // view, or scaled to target for a save, with the decoder's own buffers where it
    // cannot stream.
    qint64 readMemoryBytes(bool whole, QSize target = QSize()) const;
    // Those buffers alone: what the file costs beyond the picture asked of it.
    qint64 decodingBytes(bool whole) const;
    // The DCT coefficients of a JPEG, which a lossless recode holds all at once; 0
    // for other formats.
    qint64 jpegCoefficientBytes() const { return content.jpegCoefficientBytes; }
    // Whether work that needs neededBytes of memory may start under budgetBytes, and
    // the file's coded picture accounts for the fileBytes of them that the file
    // itself costs (a decoder that cannot stream, a recode); the picture asked for
    // and its encode are the user's choice. If not, the file is refused with the
    // reason, before anything is spent.
    bool affords(qint64 fileCostBytes, qint64 neededBytes, qint64 budgetBytes);

    // The whole picture, upright and in sRGB, for the view: of a damaged file, what
    // could be read of it. Null on failure.
    QImage readWhole();
    // The picture scaled to exactly target with Lanczos-3, decoded at a reduced size
    // first where the format allows, on the threads use allows. Null on failure, for
    // an empty target, and for a damaged file.
    ScaledPicture readScaled(QSize target, const EngineUse &use = {});
    // The picture turned, scaled, cut and padded as shape says, read as readScaled
    // reads: of size shape.outputSize().
    ScaledPicture readShaped(const PictureShape &shape, const EngineUse &use = {});
    // The picture reduced, decoding at a reduced size where the format allows, to no
    // less than atLeast in either direction (or whole, when it is smaller): a
    // picture to scale several nearby sizes from.
    ScaledPicture readReduced(QSize atLeast, const EngineUse &use = {});
    // The size readReduced(atLeast) reads.
    QSize reducedSize(QSize atLeast) const;
    // The picture at its own size made from whole, this file's readWhole() held from
    // before, instead of decoding it again; with the file's metadata. Null when whole
    // is not of this file's size.
    ScaledPicture pictureFromWhole(const QImage &whole);

private:
    bool openThroughEngine();
    bool openThroughQt();
    QImage readWholeThroughEngine(bool failOnDamage);
    QImage readWholeThroughQt();
    std::shared_ptr<const vips::VImage> readScaledPicture(const PictureShape &shape, const EngineUse &use,
                                                          const TileLossWatch &tiles);
    void fail(ReadProblem problem, int error = 0);
    // Refuses the file for what it holds (a drawing, a decompression bomb), for reason.
    void refuse(const QString &reason);
    bool refusedAsBomb(QSize declared);
    void refuseForScans(QSize size);
    // Refuses what the file's structure costs beyond its pixels, from its bytes: frames
    // or pages by the thousand, metadata that inflates without bound.
    bool refusedForStructure();
    // Refuses an icon whose picture is larger than any icon's.
    void refuseForIcon();
    void readExifItself(vips::VImage &picture);
    // The file's bytes, all of them.
    QByteArray fileContent() const;
    void keepEngineError(const vips::VError &error);
    void stopWhenCancelled(const vips::VImage &evaluated) const;
    // Whether error, a decode's failure, was only the decoder's warnings of data that
    // costs no pixels; if so, such warnings are allowed from now on.
    bool forgaveHarmlessWarnings(const vips::VError &error);
    const char *failOnDamageLevel() const;
    bool readFitsInMemory(bool whole) const;
    QString problemText(bool original) const;

    QString path;
    int descriptor = -1;
    qint64 fileBytes = 0;
    ContentCost content;
    // What the engine's decoder holds for each pixel before it hands on any (see
    // decoderBytesPerPixel).
    int decoderBytes = 0;
    const std::atomic<bool> *cancel = nullptr;
    // The Qt reader's format, from the allow-list, for files the engine does not read.
    QByteArray qtFormat;
    QString refusedBecause;
    QString engineFailure;
    bool throughEngine = false;
    // The engine knows the format by its first bytes, even if it could not read on.
    bool hasImageSignature = false;
    bool hasColourProfile = false;
    // Whether the decoder's warnings count as damage: libjpeg only warns of corrupt
    // data, and fills what it lost in grey.
    bool warningsAreDamage = false;
    bool jpegXlSource = false;
    bool progressiveJpeg = false;
    QSize upright;
    ReadProblem why = ReadProblem::None;
    int systemError = 0;
};

// The whole picture of the file at path, as ImageFile::readWhole gives it.
QImage readImage(const QString &path);

// Bytes this program encoded itself (a file it would write), decoded as readImage
// decodes a file.
QImage decodedImage(const QByteArray &encoded);

#endif
