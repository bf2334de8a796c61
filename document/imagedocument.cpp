#include "imagedocument.h"

#include <QDir>
#include <QFileInfo>

#include "atomicwrite.h"

#include "failurereasons.h"
#include "filesaves.h"
#include "scaling.h"
#include "losslessturns.h"
#include "widthpictures.h"

ImageDocument::ImageDocument()
    : widthPictures(std::make_shared<WidthPictures>())
{
}

ImageDocument::OpenResult ImageDocument::open(const QString &newPath, const std::atomic<bool> *cancel)
{
    OpenResult result;
    result.image = decodedFiles.read(newPath, &result.failure, &result.damaged, cancel);
    result.cancelled = cancel && cancel->load();
    if (result.image.isNull() || result.cancelled)
        return result;
    path = newPath;
    result.memoryBytes = decodedFiles.memoryBytes();
    viewTurn = PictureTurn();
    viewFrame = QRect();
    rememberDamage(result.damaged);
    source = result.image;
    sourceIdentity = decodedFiles.identity();
    shown = source;
    shownScaledFrom = source.cacheKey();
    // Past 40 megapixels, scaling from the source costs more than a click may: the
    // first fit, to any window up to 1920 by 1200, then finds its copy ready.
    if (qint64(source.width()) * source.height() > 40000000)
        scalingSourceFor(QSize(1920, 1200));
    return result;
}

void ImageDocument::reloadSource(const std::atomic<bool> *cancel)
{
    bool damagedNow = false;
    const QImage fromFile = decodedFiles.read(path, nullptr, &damagedNow, cancel);
    if (cancel && cancel->load())
        return;
    if (!fromFile.isNull()) {
        source = turnedImage(fromFile, viewTurn);
        sourceIdentity = decodedFiles.identity();
        rememberDamage(damagedNow);
    }
}

void ImageDocument::rememberDamage(bool isDamaged)
{
    damaged = isDamaged;
    // The identity ties the damage to the file as it is on disk now; reasonNotToSave() compares
    // against it later.
    damagedFile = isDamaged ? fileIdentity(path) : FileIdentity();
}

QString ImageDocument::reasonNotToSave() const
{
    const FileIdentity now = fileIdentity(path);
    if (!now.exists)
        return readProblemText(ReadProblem::Gone, true);
    // A damaged file that has since been replaced or repaired has another identity, so a save may
    // be tried without opening it again.
    if (damaged && now == damagedFile)
        return readProblemText(ReadProblem::Damaged, true);
    return QString();
}

// What is read of a damaged file never goes into a save, nor a picture turned from
// the file's own.
QImage ImageDocument::decodeForSaves() const
{
    return damaged || !viewTurn.isNone() ? QImage() : source;
}

void ImageDocument::showFitted(QSize area)
{
    showScaledSource(workAreaFitSize(source.size(), area));
}

void ImageDocument::showAtWidth(int width)
{
    showScaledSource(scaledSizeToWidth(source.size(), width));
}

void ImageDocument::showOriginal(const std::atomic<bool> *cancel)
{
    reloadSource(cancel);
    shown = source;
    shownScaledFrom = source.cacheKey();
}

void ImageDocument::showSaved(const QImage &saved)
{
    shown = saved;
    // No source that holds a picture has key 0, so the next fit or width step scales anew, even at
    // the same size: a saved picture 600 wide is not taken for the source shown at 600.
    shownScaledFrom = 0;
}

// The width box hands every fit on to showAtWidth(), which mostly asks for the
// size just computed; that scaling is not done twice.
void ImageDocument::showScaledSource(QSize size)
{
    if (shownScaledFrom == source.cacheKey() && shown.size() == size && !size.isEmpty())
        return;
    shown = scaledImage(scalingSourceFor(size), size);
    // The key is the source's even when a reduced copy was scaled, since the check above compares
    // with the source.
    shownScaledFrom = source.cacheKey();
}

// Fits and width steps scale from a reduced copy of the source, at least twice the
// size shown, so that a 100-megapixel photo is not scaled whole at every step; the
// copy is remade when a larger size is asked for. Scaling by half or less from it
// looks as scaling from the source does (PSNR 40 dB and more).
const QImage &ImageDocument::scalingSourceFor(QSize size)
{
    const QSize twice = size * 2;
    // A copy is made only when it is at most half the source each way. A 4000 by 3000 source shown
    // at 1000 by 750 gets a 2000 by 1500 copy; at 1200 by 900 the source itself is used.
    if (twice.width() > source.width() / 2 || twice.height() > source.height() / 2)
        return source;
    // A source read anew has another key, which retires the old copy. A copy larger than needed
    // still serves.
    const bool copyServes = workingCopyOf == source.cacheKey() && workingCopy.width() >= twice.width()
                            && workingCopy.height() >= twice.height();
    if (!copyServes) {
        // The copy must reach twice the size both ways. For 1920 by 1200, an 8000 by 6000 source
        // gives 3840 by 2880, which is enough; a 16000 by 5000 one gives a height of only 1200, so
        // it is sized by height instead, to 7680 by 2400.
        QSize copySize = scaledSizeToWidth(source.size(), twice.width());
        if (copySize.height() < twice.height())
            copySize = scaledSizeToHeight(source.size(), twice.height());
        workingCopy = scaledImage(source, copySize);
        workingCopyOf = source.cacheKey();
    }
    return workingCopy;
}

SaveResult ImageDocument::saveShorterSide450(const QString &destination, QImage *savedImage,
                                             const std::atomic<bool> *cancel)
{
    SaveResult result;
    const ShapeFor shapeFor = [this](QSize upright) { return shapeForUpright(upright, shorterSideSaveSize); };
    const ScaledPicture picture = readShapedPicture(path, shapeFor, OutputFormat::Jpeg, &result, cancel);
    if (picture.isNull())
        return result;
    const QByteArray encoded =
        encodedPicture(picture, OutputFormat::Jpeg, shorterSideSaveQuality, metadata, &result, cancel);
    if (encoded.isEmpty())
        return result;
    result = writeBytes(gateRequest(encoded, OutputFormat::Jpeg, IfNotSmaller::WriteIt), picture.size(), destination);
    if (savedImage && result.outcome == SaveResult::Outcome::Saved)
        *savedImage = picture.toImage();
    return result;
}

UnderSizeResult ImageDocument::saveUnderSize(const QString &destination, int width, qint64 limitBytes,
                                             OutputFormat format, const std::atomic<bool> *cancel,
                                             const UnderSizeSearch::Trying &trying)
{
    UnderSizeSearch search(*widthPictures, path, metadata);
    search.useWholeDecode(decodeForSaves(), sourceIdentity);
    if (!viewTurn.isNone() || !viewFrame.isNull())
        search.useShapes([this](int atWidth) { return shapeAtWidth(atWidth); });
    UnderSizeResult result = search.find(width, limitBytes, format, cancel, trying);
    // Written only when the search found a file.
    if (!result.bytes.isEmpty())
        result.saved = writeBytes(gateRequest(result.bytes, format, IfNotSmaller::WriteIt), result.saved.size, destination);
    return result;
}

SaveResult ImageDocument::saveAtWidth(const QString &destination, int width, int quality, OutputFormat format,
                                      const std::atomic<bool> *cancel, bool askedForLarger)
{
    SaveResult result;
    const PictureShape shape = shapeAtWidth(width);
    const ScaledPicture picture =
        widthPictures->at(path, uprightReadSize(shape).width(), format, &result, decodeForSaves(), sourceIdentity, cancel)
            .shaped(shape);
    if (picture.isNull())
        return result;
    const QByteArray encoded = encodedPicture(picture, format, quality, metadata, &result, cancel);
    if (cancel && cancel->load()) {
        result.outcome = SaveResult::Outcome::Cancelled;
        return result;
    }
    if (encoded.isEmpty())
        return result;
    return writeBytes(gateRequest(encoded, format, askedForLarger ? IfNotSmaller::WriteIt : IfNotSmaller::RefuseLarger),
                      picture.size(), destination);
}

// A picture turned or framed is asked for as it is: the original holds no copy of it.
IfNotSmaller ImageDocument::losslessIfNotSmaller() const
{
    return viewTurn.isNone() && viewFrame.isNull() ? IfNotSmaller::RefuseNotSmaller : IfNotSmaller::WriteIt;
}

SaveResult ImageDocument::saveLosslessly(const QString &destination, const LosslessBytes &made) const
{
    return writeBytes(gateRequest(made.bytes, made.format, losslessIfNotSmaller()), made.result.size, destination);
}

bool ImageDocument::losslessIsSmaller(const LosslessBytes &made) const
{
    return gatedBytes(gateRequest(made.bytes, made.format, losslessIfNotSmaller())).kind
           != GatedBytes::Kind::NotSmaller;
}

// Every save is weighed against its original and dated as it; a pasted picture's
// file, kept as it came, is weighed but gives no date.
GateRequest ImageDocument::gateRequest(const QByteArray &bytes, OutputFormat format, IfNotSmaller ifNotSmaller) const
{
    GateRequest request;
    request.bytes = bytes;
    request.suffix = outputFormatSuffixes(format).first();
    request.original = path;
    request.keepDate = !isPasted();
    request.metadata = metadata;
    request.ifNotSmaller = ifNotSmaller;
    return request;
}

QString ImageDocument::keepPasted(const QByteArray &fileBytes, const QString &suffix, const QImage &picture,
                                  QString *failure)
{
    if (!pastedFolder)
        pastedFolder = std::make_shared<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("fennick-pasted-XXXXXX")));
    // Bytes without a suffix, or a suffix without bytes, are not enough: the picture is then coded
    // losslessly and named png.
    const bool asItIs = !fileBytes.isEmpty() && !suffix.isEmpty();
    const QByteArray bytes = asItIs ? fileBytes : losslessCopy(picture);
    if (bytes.isEmpty()) {
        *failure = encodingProblemText();
        return QString();
    }
    // The count rises even when the write fails, so no paste overwrites an earlier one that may
    // still be open.
    const QString kept = pastedFolder->filePath(
        QStringLiteral("pasted-%1.%2").arg(++pastedCount).arg(asItIs ? suffix : QStringLiteral("png")));
    int error = 0;
    if (!pastedFolder->isValid() || !writeFileAtomically(kept, bytes, &error)) {
        *failure = writeProblemText(error);
        return QString();
    }
    return kept;
}

bool ImageDocument::isPasted() const
{
    // An empty path is ruled out first, as it would otherwise resolve to the working directory.
    return pastedFolder && !path.isEmpty() && QFileInfo(path).absolutePath() == QDir(pastedFolder->path()).absolutePath();
}

LosslessBytes ImageDocument::losslessCoding(bool asJpegXl, const std::atomic<bool> *cancel, bool trim,
                                            bool *partialEdge) const
{
    if (viewTurn.isNone() && viewFrame.isNull())
        return losslessBytes(path, metadata, asJpegXl, cancel);
    // The frame at the file's own scale, as Save Losslessly keeps the file's size.
    const QRect frame = viewFrame;
    const QSize shownSource = source.size();
    const KeptPart keptFor = [frame, shownSource](QSize turned) {
        if (frame.isNull() || shownSource.isEmpty())
            return QRect();
        return scaledRect(frame, double(turned.width()) / shownSource.width());
    };
    return turnedLosslessBytes(path, viewTurn, keptFor, trim, metadata, asJpegXl, partialEdge, cancel);
}

qint64 ImageDocument::estimateBytes(int width, int quality, OutputFormat format)
{
    // The work is called at once on the calling thread, so this waits for the whole encode.
    return previewWork(width, quality, format, false)().byteCount();
}

namespace {

// Why a picture of upright size is not counted at width in format, before anything
// is decoded: its encoder would take more memory than an encode may. Empty when it may.
QString tooLargeToEstimate(QSize upright, int width, OutputFormat format)
{
    const QSize target = scaledSizeToWidth(upright, width);
    if (target.isEmpty() || encodeFitsInMemory(format, target))
        return QString();
    return tooLargeToEstimateText(outputFormatName(format), qint64(target.width()) * target.height(),
                                  largestEncodePixels(format));
}

// Why no bytes were made, when not by the user's stopping them.
QString notEstimatedBecause(const SaveResult &problem, OutputFormat format)
{
    if (problem.outcome == SaveResult::Outcome::Cancelled)
        return QString();
    return cannotEstimateText(outputFormatName(format),
                              problem.failure.isEmpty() ? encodingProblemText() : problem.failure);
}

} // namespace

// Encodes as Save Current Size does (encodedPicture), so the figure and the window
// always show what it writes.
std::function<SavePreview()> ImageDocument::previewWork(int width, int quality, OutputFormat format,
                                                        bool withPictures,
                                                        std::function<bool()> stillWanted,
                                                        std::function<void(qint64)> counted,
                                                        const std::atomic<bool> *cancel) const
{
    return [pictures = widthPictures, path = path, metadata = metadata, source = decodeForSaves(),
            sourceIdentity = sourceIdentity, fileBytes = fileBytes(), upright = this->source.size(),
            shape = shapeAtWidth(width), width, quality, format, withPictures, stillWanted, counted, cancel] {
        SavePreview preview;
        preview.width = width;
        preview.quality = quality;
        preview.format = format;
        preview.fileBytes = fileBytes;
        const auto unwanted = [&] { return (stillWanted && !stillWanted()) || (cancel && *cancel); };
        // With nothing open, or no width, nothing is asked that needs a reason.
        if (path.isEmpty() || width <= 0)
            return preview;
        // Told before anything is decoded for it.
        preview.notMade = tooLargeToEstimate(upright, width, format);
        if (!preview.notMade.isEmpty())
            return preview;
        SaveResult problem;
        const ScaledPicture picture =
            pictures->at(path, uprightReadSize(shape).width(), format, &problem, source, sourceIdentity, cancel)
                .shaped(shape);
        if (unwanted())
            return preview;
        if (picture.isNull()) {
            preview.notMade = notEstimatedBecause(problem, format);
            return preview;
        }
        preview.bytes = encodedPicture(picture, format, quality, metadata, &problem, cancel);
        if (preview.bytes.isEmpty() && !unwanted())
            preview.notMade = notEstimatedBecause(problem, format);
        if (counted)
            counted(preview.byteCount());
        if (withPictures && !preview.bytes.isEmpty() && !unwanted()) {
            preview.original = picture.toImage();
            preview.decoded = decodedImage(preview.bytes);
        }
        return preview;
    };
}

bool ImageDocument::estimatesQuickly(int width, OutputFormat format) const
{
    const qint64 quickPixels = outputFormatEntry(format).quickEncodePixels;
    const auto pixels = [](QSize size) { return qint64(size.width()) * size.height(); };
    if (pixels(scaledSizeToWidth(source.size(), width)) > quickPixels)
        return false;
    return pixels(source.size()) <= quickPixels
           || widthPictures->holdsDecodeFor(path, uprightReadSize(shapeAtWidth(width)).width());
}

qint64 ImageDocument::fileBytes() const
{
    // Asked of the disk at each call; a file that is gone gives 0, not -1.
    return QFileInfo(path).size();
}
