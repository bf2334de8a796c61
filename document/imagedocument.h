// The open image and every command on it, without widgets: the window, the
// benchmark and the tests all drive this one class.
#ifndef FENNICK_IMAGEDOCUMENT_H
#define FENNICK_IMAGEDOCUMENT_H

#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>

#include "decodedimagecache.h"
#include "encoding.h"
#include "losslesssave.h"
#include "savesteps.h"
#include "shaping.h"
#include "undersizesearch.h"

class WidthPictures;

// Stopping work: open, the saves and the estimate take an optional cancel flag.
// Once it is set, from any thread, their reading stops soon and they fail, writing
// nothing; the flag must outlive the call (and, for previewWork, the work).

// The file Save Current Size would write now, made in memory: what the file size
// figure counts and the Compare window shows.
struct SavePreview
{
    int width = 0;
    int quality = 0;
    OutputFormat format = OutputFormat::Jpeg;
    // The file's bytes; empty when it would write none.
    QByteArray bytes;
    // Why no bytes were made, for the user: "AVIF: too large to estimate (150 MP;
    // limit 95 MP)"; empty when they were, or when the count was stopped or dropped.
    QString notMade;
    // Made only when asked for: the picture the bytes encode, before any loss, and
    // the bytes decoded again.
    QImage original;
    QImage decoded;
    // The size of the current file on disk.
    qint64 fileBytes = -1;
    qint64 byteCount() const { return bytes.isEmpty() ? -1 : bytes.size(); }
};

class ImageDocument
{
public:
    ImageDocument();

    // Makes path the current file, its image the source and the shown image. When
    // it cannot be read, nothing changes and the reason comes back.
    // A damaged file opens with what could be read of it; cancel, once set, leaves
    // everything as it was.
    struct OpenResult
    {
        QImage image;
        QString failure;
        bool damaged = false;
        bool cancelled = false;
        // What reading it needed, the picture and the decoder's own buffers.
        qint64 memoryBytes = 0;
    };
    OpenResult open(const QString &path, const std::atomic<bool> *cancel = nullptr);

    // A picture from the clipboard, kept as a file of its own that this document
    // owns, so that it opens, shows and saves as any file does: fileBytes as they
    // are, in the file type suffix names, or else picture, losslessly. Returns the
    // file to open, or empty with the reason in failure.
    QString keepPasted(const QByteArray &fileBytes, const QString &suffix, const QImage &picture, QString *failure);
    // Whether the current file is a pasted picture: its saves are dated now.
    bool isPasted() const;

    QString fileName() const { return path; }
    // Whether the current file was damaged when last read.
    bool isDamaged() const { return damaged; }
    // Why no save can be made from the current file, told before asking where to
    // save: it is gone, or damaged; empty when a save may be tried.
    QString reasonNotToSave() const;
    const QImage &sourceImage() const { return source; }
    const QImage &shownImage() const { return shown; }

    // The turn after the photo's own orientation, which the view and every save
    // follow: step comes after the turns made before, and turns the frame too.
    // Opening a file starts it upright.
    void turnBy(const PictureTurn &step);
    const PictureTurn &turn() const { return viewTurn; }
    // The frame: the part of the turned picture, in its pixels, that every save and
    // measure keeps, at the scale shown; null for all of it. Kept inside the picture.
    void setFrame(const QRect &frame);
    QRect frame() const { return viewFrame; }
    // The size a save at width writes: the framed part at that scale, or the whole.
    QSize savedSizeAtWidth(int width) const;
    // The turn and cut of a save at width.
    PictureShape shapeAtWidth(int width) const;

    // What of a photo's metadata the saves keep.
    void setMetadataPolicy(MetadataPolicy policy) { metadata = policy; }
    MetadataPolicy metadataPolicy() const { return metadata; }

    // Reads the current file again into the source image; one that can no longer be
    // read, or whose read is cancelled, leaves the image in memory as it was.
    void reloadSource(const std::atomic<bool> *cancel = nullptr);
    // Each show* makes shownImage(): the source scaled to fit area less its margin,
    // the source scaled to width in proportion, or the file as it is on disk now, whole.
    void showFitted(QSize area);
    void showAtWidth(int width);
    void showOriginal(const std::atomic<bool> *cancel = nullptr);
    // Shows the picture a save wrote.
    void showSaved(const QImage &saved);

    // Save (600 X 450): the current file read again, the shorter side at 450,
    // written as JPEG at quality 85. savedImage, when given, receives the picture.
    SaveResult saveShorterSide450(const QString &destination, QImage *savedImage = nullptr,
                                  const std::atomic<bool> *cancel = nullptr);
    // Save Current Size: the current file read again, scaled to width in proportion,
    // in format at quality. Once cancel is set, nothing more is written.
    // Unless askedForLarger, a file larger than its original is not written:
    // DoesNotFit, with its size, for the window to ask.
    SaveResult saveAtWidth(const QString &destination, int width, int quality,
                           OutputFormat format = OutputFormat::Jpeg, const std::atomic<bool> *cancel = nullptr,
                           bool askedForLarger = true);
    // Save Under Size: the search (UnderSizeSearch) over the current file read again,
    // from the decode held where it serves; what it found is written to destination.
    UnderSizeResult saveUnderSize(const QString &destination, int width, qint64 limitBytes,
                                  OutputFormat format = OutputFormat::Jpeg, const std::atomic<bool> *cancel = nullptr,
                                  const UnderSizeSearch::Trying &trying = {});

    // Save Losslessly: the current file's own pixels coded again (losslessBytes),
    // written nowhere yet; Cancelled once cancel is set. Turned or framed, a JPEG's
    // blocks are turned and cut (turnedLosslessBytes): where that would move a
    // partial edge block, partialEdge is set and nothing made, unless trim.
    LosslessBytes losslessCoding(bool asJpegXl, const std::atomic<bool> *cancel = nullptr, bool trim = false,
                                 bool *partialEdge = nullptr) const;
    // Whether what losslessCoding() made is smaller than the current file: nothing
    // else is written.
    bool losslessIsSmaller(const LosslessBytes &made) const;
    // Writes what losslessCoding() made to destination; NotSmaller, writing nothing,
    // when it is no smaller than the current file.
    SaveResult saveLosslessly(const QString &destination, const LosslessBytes &made) const;

    // The exact size of the file saveAtWidth would write; -1 when it would write none.
    qint64 estimateBytes(int width, int quality, OutputFormat format = OutputFormat::Jpeg);
    // The file saveAtWidth would write, made in memory by work for another thread,
    // which may go on while this document runs other commands: it holds the file and
    // the metadata policy as they are now. Once the picture is made it encodes only
    // while stillWanted, when given, says so. withPictures, it also gives the picture
    // before and after encoding; counted, when given, hears the byte count as soon as
    // it is known, before the pictures are made.
    std::function<SavePreview()> previewWork(int width, int quality, OutputFormat format, bool withPictures,
                                             std::function<bool()> stillWanted = {},
                                             std::function<void(qint64)> counted = {},
                                             const std::atomic<bool> *cancel = nullptr) const;
    // Whether the estimate at width in format takes tens of milliseconds at most: a
    // picture of up to 2 megapixels for JPEG, fewer for the slower encoders, from a
    // file as small or from a decode already held.
    bool estimatesQuickly(int width, OutputFormat format = OutputFormat::Jpeg) const;
    // The size of the current file on disk.
    qint64 fileBytes() const;

private:
    void showScaledSource(QSize size);
    const QImage &scalingSourceFor(QSize size);

    void rememberDamage(bool isDamaged);
    IfNotSmaller losslessIfNotSmaller() const;
    GateRequest gateRequest(const QByteArray &bytes, OutputFormat format, IfNotSmaller ifNotSmaller) const;
    QImage decodeForSaves() const;

    // The turn and cut of the file's upright picture read at upright size: as
    // shapeAtWidth, at the scale that upright size gives.
    PictureShape shapeForUpright(QSize upright, const std::function<QSize(QSize)> &sizeOfFramed) const;

    QString path;
    PictureTurn viewTurn;
    QRect viewFrame;
    // Where pasted pictures are kept, made at the first paste; removed with the document.
    std::shared_ptr<QTemporaryDir> pastedFolder;
    int pastedCount = 0;
    bool damaged = false;
    // The file as it was when it was found damaged.
    FileIdentity damagedFile;
    MetadataPolicy metadata = MetadataPolicy::KeepDescriptive;
    DecodedImageCache decodedFiles;
    QImage source;
    // The file's identity when source was decoded from it.
    FileIdentity sourceIdentity;
    QImage shown;
    // The cache key of the source that shown was scaled from; 0 when it was not.
    qint64 shownScaledFrom = 0;
    // The source reduced for the view's interactive scaling, and the source's key.
    QImage workingCopy;
    qint64 workingCopyOf = 0;

    // The current file scaled to width for the encoder, kept while the file and the
    // width stay the same, so that quality steps and the save that follows an
    // estimate only encode. Shared with estimates still running.
    std::shared_ptr<WidthPictures> widthPictures;
};

#endif
