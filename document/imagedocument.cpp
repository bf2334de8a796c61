#include "imagedocument.h"

#include <QFileInfo>

#include <mutex>

#include "atomicwrite.h"
#include "scaling.h"

namespace {

// Whether file can be saved at target; if not, why, in result. A size that cannot
// be written is told apart from a file that cannot be read, and nothing is decoded
// for it.
bool canSaveAt(const ImageFile &file, QSize target, SaveResult *result)
{
    if (!file.isReadable()) {
        result->outcome = SaveResult::Outcome::SourceUnreadable;
        result->failure = file.failure();
        result->refusal = file.refusal();
        return false;
    }
    if (!canWriteJpegOfSize(target)) {
        result->outcome = SaveResult::Outcome::WriteFailed;
        result->failure = QStringLiteral("cannot be saved at that size");
        return false;
    }
    return true;
}

// Reads source at the size targetFor gives.
ScaledPicture readScaledPicture(const QString &source, const TargetSize &targetFor, SaveResult *result,
                                const std::atomic<bool> *cancel = nullptr)
{
    ImageFile file(source, cancel);
    const QSize target = file.isReadable() ? targetFor(file.uprightSize()) : QSize();
    if (!canSaveAt(file, target, result))
        return ScaledPicture();
    const ScaledPicture picture = file.readScaled(target);
    if (picture.isNull()) {
        result->outcome = SaveResult::Outcome::SourceUnreadable;
        result->failure = file.failure();
    }
    return picture;
}

// The JPEG bytes of picture; empty, with the reason in result, when it cannot be encoded.
QByteArray encodedPicture(const ScaledPicture &picture, int quality, MetadataPolicy metadata, SaveResult *result,
                          const std::atomic<bool> *cancel = nullptr)
{
    result->size = picture.size();
    const QByteArray jpeg = encodeJpeg(picture, quality, metadata, cancel);
    if (jpeg.isEmpty()) {
        result->outcome = SaveResult::Outcome::WriteFailed;
        result->failure = QStringLiteral("could not be encoded");
    }
    return jpeg;
}

// Writes the JPEG bytes of a picture of size to destination.
SaveResult writeBytes(const QByteArray &jpeg, QSize size, const QString &destination)
{
    SaveResult result;
    result.size = size;
    if (!writeFileAtomically(destination, jpeg)) {
        result.failure = QStringLiteral("could not be written");
        return result;
    }
    result.outcome = SaveResult::Outcome::Saved;
    result.bytes = jpeg.size();
    return result;
}

SaveResult writeJpeg(const ScaledPicture &picture, int quality, MetadataPolicy metadata, const QString &destination,
                     const std::atomic<bool> *cancel = nullptr)
{
    SaveResult result;
    const QByteArray jpeg = encodedPicture(picture, quality, metadata, &result, cancel);
    return jpeg.isEmpty() ? result : writeBytes(jpeg, picture.size(), destination);
}

} // namespace

// The pictures Save Current Size writes and the estimate counts, kept between
// commands; an estimate may still be using them on its own thread while the window
// saves, so one caller at a time makes them.
class WidthPictures
{
public:
    // The file at path scaled to width in proportion, with Lanczos-3, from the file
    // decoded at no less than twice that size. The decode is kept while the file is
    // unchanged, so that width steps, quality steps and the save that follows an
    // estimate do not decode again.
    ScaledPicture at(const QString &path, int width, SaveResult *problem, const std::atomic<bool> *cancel = nullptr);
    // Whether at() would find what it needs here, without decoding.
    bool holdsDecodeFor(const QString &path, int width);

private:
    bool holdsFile(const QString &path, const FileIdentity &now) const;
    bool decodeServes(QSize target) const;

    std::mutex mutex;
    ScaledPicture picture;
    // The file decoded at a reduced size that picture and its neighbours are scaled
    // from, and the file it was read from, with its upright size.
    ScaledPicture reduced;
    QString readFrom;
    FileIdentity identity;
    QSize fileSize;
};

ScaledPicture WidthPictures::at(const QString &path, int width, SaveResult *problem,
                                const std::atomic<bool> *cancel)
{
    const std::lock_guard<std::mutex> lock(mutex);
    const FileIdentity now = fileIdentity(path);
    const bool sameFile = holdsFile(path, now);
    if (sameFile && !picture.isNull() && picture.size().width() == width)
        return picture;
    ImageFile file(path, cancel);
    const QSize target = scaledSizeToWidth(file.uprightSize(), width);
    if (!canSaveAt(file, target, problem))
        return ScaledPicture();
    if (!(sameFile && decodeServes(target)))
        reduced = file.readReduced(target * 2);
    picture = reduced.scaledTo(target);
    readFrom = path;
    identity = now;
    fileSize = file.uprightSize();
    if (picture.isNull()) {
        problem->outcome = SaveResult::Outcome::SourceUnreadable;
        problem->failure = file.failure();
    }
    return picture;
}

bool WidthPictures::holdsDecodeFor(const QString &path, int width)
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (!holdsFile(path, fileIdentity(path)))
        return false;
    return (!picture.isNull() && picture.size().width() == width) || decodeServes(scaledSizeToWidth(fileSize, width));
}

bool WidthPictures::holdsFile(const QString &path, const FileIdentity &now) const
{
    return readFrom == path && identity == now;
}

// Twice the size or more, or the whole picture when that is less; and no more than
// four times, beyond which decoding again costs less than scaling from it.
bool WidthPictures::decodeServes(QSize target) const
{
    const QSize decoded = reduced.size();
    const bool largeEnough = decoded == fileSize
                             || (decoded.width() >= 2 * target.width() && decoded.height() >= 2 * target.height());
    return !reduced.isNull() && largeEnough && decoded.width() <= 4 * target.width();
}

ImageDocument::ImageDocument()
    : widthPictures(std::make_shared<WidthPictures>())
{
}

ImageDocument::OpenResult ImageDocument::open(const QString &newPath, const std::atomic<bool> *cancel)
{
    OpenResult result;
    result.image = decodedFiles.read(newPath, &result.failure, &result.refusal, cancel);
    if (result.image.isNull())
        return result;
    path = newPath;
    source = result.image;
    shown = source;
    shownScaledFrom = source.cacheKey();
    // Past 40 megapixels, scaling from the source costs more than a click may: the
    // first fit, to any window up to 1920 by 1200, then finds its copy ready.
    if (qint64(source.width()) * source.height() > 40000000)
        scalingSourceFor(QSize(1920, 1200));
    return result;
}

void ImageDocument::reloadSource()
{
    const QImage fromFile = decodedFiles.read(path);
    if (!fromFile.isNull())
        source = fromFile;
}

void ImageDocument::showFitted(QSize area)
{
    showScaledSource(workAreaFitSize(source.size(), area));
}

void ImageDocument::showAtWidth(int width)
{
    showScaledSource(scaledSizeToWidth(source.size(), width));
}

void ImageDocument::showOriginal()
{
    reloadSource();
    shown = source;
    shownScaledFrom = source.cacheKey();
}

void ImageDocument::showSaved(const QImage &saved)
{
    shown = saved;
    shownScaledFrom = 0;
}

// The width box hands every fit on to showAtWidth(), which mostly asks for the
// size just computed; that scaling is not done twice.
void ImageDocument::showScaledSource(QSize size)
{
    if (shownScaledFrom == source.cacheKey() && shown.size() == size && !size.isEmpty())
        return;
    shown = scaledImage(scalingSourceFor(size), size);
    shownScaledFrom = source.cacheKey();
}

// Fits and width steps scale from a reduced copy of the source, at least twice the
// size shown, so that a 100-megapixel photo is not scaled whole at every step; the
// copy is remade when a larger size is asked for. Scaling by half or less from it
// looks as scaling from the source does (PSNR 40 dB and more).
const QImage &ImageDocument::scalingSourceFor(QSize size)
{
    const QSize twice = size * 2;
    if (twice.width() > source.width() / 2 || twice.height() > source.height() / 2)
        return source;
    const bool copyServes = workingCopyOf == source.cacheKey() && workingCopy.width() >= twice.width()
                            && workingCopy.height() >= twice.height();
    if (!copyServes) {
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
    const ScaledPicture picture = readScaledPicture(path, shorterSideSaveSize, &result, cancel);
    if (picture.isNull())
        return result;
    result = writeJpeg(picture, saveQuality, metadata, destination, cancel);
    if (savedImage && result.outcome == SaveResult::Outcome::Saved)
        *savedImage = picture.toImage();
    return result;
}

SaveResult ImageDocument::saveFileShorterSide450(const QString &source, const QString &destination,
                                                 MetadataPolicy metadata)
{
    SaveResult result;
    const QByteArray jpeg = shorterSide450Jpeg(source, metadata, &result);
    return jpeg.isEmpty() ? result : writeBytes(jpeg, result.size, destination);
}

QByteArray ImageDocument::shorterSide450Jpeg(const QString &source, MetadataPolicy metadata, SaveResult *problem)
{
    const ScaledPicture picture = readScaledPicture(source, shorterSideSaveSize, problem);
    return picture.isNull() ? QByteArray() : encodedPicture(picture, saveQuality, metadata, problem);
}

// Bytes grow with quality and with width, so both searches halve their range.
ImageDocument::BudgetResult ImageDocument::saveUnderSize(const QString &destination, int width, qint64 limitBytes,
                                                         const std::atomic<bool> *cancel)
{
    BudgetResult result;
    const auto fits = [&](const ScaledPicture &picture, int quality, QByteArray *jpeg) {
        ++result.encodes;
        *jpeg = encodeJpeg(picture, quality, metadata);
        return !jpeg->isEmpty() && jpeg->size() <= limitBytes;
    };
    ScaledPicture picture = widthPictures->at(path, width, &result.saved, cancel);
    if (picture.isNull())
        return result;
    QByteArray best;
    if (fits(picture, lowestBudgetQuality, &best)) {
        int low = lowestBudgetQuality, high = 101; // low fits, high does not
        QByteArray jpeg;
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            if (fits(picture, middle, &jpeg)) {
                low = middle;
                best = jpeg;
            } else {
                high = middle;
            }
        }
        result.quality = low;
    } else {
        // Too large at every quality: the widest picture at quality 75 that fits, made
        // as Save Current Size and the estimate make it, so they agree with it after.
        SaveResult ignored;
        int low = narrowestBudgetWidth - 1, high = width; // low fits (or is below the narrowest), high does not
        best.clear();
        QByteArray jpeg;
        while (high - low > 1) {
            const int middle = low + (high - low) / 2;
            const ScaledPicture candidate = widthPictures->at(path, middle, &ignored, cancel);
            if (!candidate.isNull() && fits(candidate, shrinkingBudgetQuality, &jpeg)) {
                low = middle;
                best = jpeg;
                picture = candidate;
            } else {
                high = middle;
            }
        }
        if (best.isEmpty()) {
            result.saved.outcome = SaveResult::Outcome::DoesNotFit;
            return result;
        }
        result.quality = shrinkingBudgetQuality;
    }
    result.saved = writeBytes(best, picture.size(), destination);
    return result;
}

SaveResult ImageDocument::saveAtWidth(const QString &destination, int width, int quality,
                                      const std::atomic<bool> *cancel)
{
    SaveResult result;
    const ScaledPicture picture = widthPictures->at(path, width, &result, cancel);
    return picture.isNull() ? result : writeJpeg(picture, quality, metadata, destination, cancel);
}

qint64 ImageDocument::estimateBytes(int width, int quality)
{
    return estimateWork(width, quality)();
}

std::function<qint64()> ImageDocument::estimateWork(int width, int quality, std::function<bool()> stillWanted,
                                                    const std::atomic<bool> *cancel) const
{
    return [pictures = widthPictures, path = path, metadata = metadata, width, quality, stillWanted, cancel] {
        SaveResult problem;
        const ScaledPicture picture = pictures->at(path, width, &problem, cancel);
        if ((stillWanted && !stillWanted()) || (cancel && *cancel))
            return qint64(-1);
        const QByteArray jpeg = encodeJpeg(picture, quality, metadata, cancel);
        return jpeg.isEmpty() ? qint64(-1) : qint64(jpeg.size());
    };
}

bool ImageDocument::estimatesQuickly(int width) const
{
    constexpr qint64 quickPixels = 2000000;
    const auto pixels = [](QSize size) { return qint64(size.width()) * size.height(); };
    if (pixels(scaledSizeToWidth(source.size(), width)) > quickPixels)
        return false;
    return pixels(source.size()) <= quickPixels || widthPictures->holdsDecodeFor(path, width);
}

qint64 ImageDocument::fileBytes() const
{
    return QFileInfo(path).size();
}
