#include "imagedocument.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>
#include <map>
#include <mutex>

#include "atomicwrite.h"
#include "budgetsearch.h"
#include "failurereasons.h"
#include "scaling.h"

namespace {

// Whether file can be saved at target; if not, why, in result. A size that cannot
// be written is told apart from a file that cannot be read, and nothing is decoded
// for it.
bool canSaveAt(const ImageFile &file, QSize target, SaveResult *result)
{
    if (!file.isReadable()) {
        result->outcome = SaveResult::Outcome::SourceUnreadable;
        result->failure = file.failureOfOriginal();
        return false;
    }
    if (!canWriteOutputOfSize(target)) {
        result->outcome = SaveResult::Outcome::WriteFailed;
        result->failure = tooLargeForJpegText();
        return false;
    }
    return true;
}

// Reads source at the size targetFor gives, on the threads use allows.
ScaledPicture readScaledPicture(const QString &source, const TargetSize &targetFor, SaveResult *result,
                                const std::atomic<bool> *cancel = nullptr, const EngineUse &use = {})
{
    ImageFile file(source, cancel);
    const QSize target = file.isReadable() ? targetFor(file.uprightSize()) : QSize();
    if (!canSaveAt(file, target, result))
        return ScaledPicture();
    const ScaledPicture picture = file.readScaled(target, use);
    if (picture.isNull()) {
        result->outcome = SaveResult::Outcome::SourceUnreadable;
        result->failure = file.failureOfOriginal();
    }
    return picture;
}

// The bytes of picture in format; empty, with the reason in result, when it cannot be encoded.
QByteArray encodedPicture(const ScaledPicture &picture, OutputFormat format, int quality, MetadataPolicy metadata,
                          SaveResult *result, const std::atomic<bool> *cancel = nullptr, const EngineUse &use = {})
{
    result->size = picture.size();
    if (qMax(picture.size().width(), picture.size().height()) > largestSide(format)) {
        result->outcome = SaveResult::Outcome::WriteFailed;
        result->failure = QCoreApplication::translate("ImageDocument", "the picture is too large for this format");
        return QByteArray();
    }
    const QByteArray encoded = encodePicture(picture, format, quality, metadata, cancel, use);
    if (encoded.isEmpty()) {
        result->outcome = SaveResult::Outcome::WriteFailed;
        result->failure = encodingProblemText();
    }
    return encoded;
}

// The largest picture, in pixels, whose estimate the window may count before its
// command returns: a few tens of milliseconds of encoding. WebP and JPEG XL encode
// about 6 times slower than JPEG, AVIF about 25 times (fennick-bench formats).
qint64 quickEncodePixels(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Jpeg:
        return 2000000;
    case OutputFormat::WebP:
    case OutputFormat::JpegXl:
        return 300000;
    case OutputFormat::Avif:
        return 80000;
    }
    return 0;
}

// Writes the encoded bytes of a picture of size to destination.
SaveResult writeBytes(const QByteArray &bytes, QSize size, const QString &destination)
{
    SaveResult result;
    result.size = size;
    int error = 0;
    if (!writeFileAtomically(destination, bytes, &error)) {
        result.failure = writeProblemText(error);
        return result;
    }
    result.outcome = SaveResult::Outcome::Saved;
    result.bytes = bytes.size();
    return result;
}

SaveResult writeEncoded(const ScaledPicture &picture, OutputFormat format, int quality, MetadataPolicy metadata,
                        const QString &destination, const std::atomic<bool> *cancel = nullptr)
{
    SaveResult result;
    const QByteArray encoded = encodedPicture(picture, format, quality, metadata, &result, cancel);
    return encoded.isEmpty() ? result : writeBytes(encoded, picture.size(), destination);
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
    // A whole decode of the file that is already held (source, decoded when the file
    // was as decodedAs says) serves where the file would be decoded whole. When it
    // must decode, it leaves room for widths up to headroom times wider, so that a
    // search among nearby widths decodes once. Reading stops once cancel is set, and
    // runs on the threads use allows.
    ScaledPicture at(const QString &path, int width, SaveResult *problem, const QImage &source = QImage(),
                     const FileIdentity &decodedAs = FileIdentity(), const std::atomic<bool> *cancel = nullptr,
                     double headroom = 1.0, const EngineUse &use = {});
    // Whether at() would find what it needs here, without decoding.
    bool holdsDecodeFor(const QString &path, int width);
    // Makes kept, made by at() from the file at path, the picture at() gives for its
    // width from now on, so that what follows a search agrees with what it wrote.
    void keep(const QString &path, const ScaledPicture &kept);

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

ScaledPicture WidthPictures::at(const QString &path, int width, SaveResult *problem, const QImage &source,
                                const FileIdentity &decodedAs, const std::atomic<bool> *cancel, double headroom,
                                const EngineUse &use)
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
    if (!(sameFile && decodeServes(target))) {
        // Twice the target reaches the whole picture: a 100-megapixel decode held
        // for the view saves seconds of decoding it again.
        const bool readsWhole = 2 * target.width() >= file.uprightSize().width()
                                || 2 * target.height() >= file.uprightSize().height();
        const bool sourceServes = readsWhole && !source.isNull() && decodedAs.exists && decodedAs == now;
        reduced = sourceServes ? file.pictureFromWhole(source) : ScaledPicture();
        if (reduced.isNull())
            reduced = file.readReduced(target * 2 * headroom, use);
    }
    picture = reduced.scaledTo(target, use);
    readFrom = path;
    identity = now;
    fileSize = file.uprightSize();
    if (picture.isNull()) {
        problem->outcome = SaveResult::Outcome::SourceUnreadable;
        problem->failure = file.failureOfOriginal();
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

void WidthPictures::keep(const QString &path, const ScaledPicture &kept)
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (readFrom == path && !kept.isNull())
        picture = kept;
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
    result.image = decodedFiles.read(newPath, &result.failure, &result.damaged, cancel);
    result.cancelled = cancel && cancel->load();
    if (result.image.isNull() || result.cancelled)
        return result;
    path = newPath;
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

void ImageDocument::reloadSource()
{
    bool damagedNow = false;
    const QImage fromFile = decodedFiles.read(path, nullptr, &damagedNow);
    if (!fromFile.isNull()) {
        source = fromFile;
        sourceIdentity = decodedFiles.identity();
        rememberDamage(damagedNow);
    }
}

void ImageDocument::rememberDamage(bool isDamaged)
{
    damaged = isDamaged;
    damagedFile = isDamaged ? fileIdentity(path) : FileIdentity();
}

QString ImageDocument::reasonNotToSave() const
{
    const FileIdentity now = fileIdentity(path);
    if (!now.exists)
        return readProblemText(ReadProblem::Gone, true);
    if (damaged && now == damagedFile)
        return readProblemText(ReadProblem::Damaged, true);
    return QString();
}

// What is read of a damaged file never goes into a save.
QImage ImageDocument::decodeForSaves() const
{
    return damaged ? QImage() : source;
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
    result = writeEncoded(picture, OutputFormat::Jpeg, saveQuality, metadata, destination, cancel);
    if (savedImage && result.outcome == SaveResult::Outcome::Saved)
        *savedImage = picture.toImage();
    return result;
}

SaveResult ImageDocument::saveFileShorterSide450(const QString &source, const QString &destination,
                                                 MetadataPolicy metadata, OutputFormat format)
{
    SaveResult result;
    const QByteArray bytes = shorterSide450Bytes(source, metadata, &result, format);
    return bytes.isEmpty() ? result : writeBytes(bytes, result.size, destination);
}

QByteArray ImageDocument::shorterSide450Bytes(const QString &source, MetadataPolicy metadata, SaveResult *problem,
                                             OutputFormat format)
{
    const ScaledPicture picture = readScaledPicture(source, shorterSideSaveSize, problem);
    return picture.isNull() ? QByteArray() : encodedPicture(picture, format, saveQuality, metadata, problem);
}

QByteArray ImageDocument::scaledBytes(const QString &source, const TargetSize &targetFor, int quality,
                                      MetadataPolicy metadata, SaveResult *problem, OutputFormat format,
                                      const EngineUse &use)
{
    const ScaledPicture picture = readScaledPicture(source, targetFor, problem, nullptr, use);
    return picture.isNull() ? QByteArray()
                            : encodedPicture(picture, format, quality, metadata, problem, nullptr, use);
}

ImageDocument::BudgetResult ImageDocument::fileUnderSize(const QString &source, int width, qint64 limitBytes,
                                                         MetadataPolicy metadata, OutputFormat format,
                                                         const EngineUse &use)
{
    // The search reads the file itself, so the document needs its name, not its picture.
    ImageDocument document;
    document.path = source;
    document.metadata = metadata;
    return document.underSize(width, limitBytes, format, nullptr, {}, use);
}

namespace {

// Pictures this large are guessed from a sample of their rows, of about 3
// megapixels, before they are encoded whole; smaller ones encode in tens of
// milliseconds.
constexpr qint64 sampledPixels = 12000000;
constexpr double samplePixels = 3000000;

qint64 pixelsOf(QSize size)
{
    return qint64(size.width()) * size.height();
}

// The search's answer: the file of a picture of size, as it is to be written.
ImageDocument::BudgetResult found(ImageDocument::BudgetResult result, const QByteArray &bytes, QSize size)
{
    result.bytes = bytes;
    result.saved.outcome = SaveResult::Outcome::Saved;
    result.saved.size = size;
    result.saved.bytes = bytes.size();
    return result;
}

} // namespace

ImageDocument::BudgetResult ImageDocument::saveUnderSize(const QString &destination, int width, qint64 limitBytes,
                                                         OutputFormat format, const std::atomic<bool> *cancel,
                                                         const BudgetProgress &trying)
{
    BudgetResult result = underSize(width, limitBytes, format, cancel, trying, {});
    // Written only when the search found a file.
    if (!result.bytes.isEmpty())
        result.saved = writeBytes(result.bytes, result.saved.size, destination);
    return result;
}

// Quality first, at the shown width; only when even the lowest quality is too large,
// the width at quality 75. A 24-megapixel JPEG takes a third of a second to encode,
// so the search encodes whole only what it must to be sure: guesses come from the
// JPEGs of a sample of the picture's rows at each quality, and from how bytes grow
// with width.
ImageDocument::BudgetResult ImageDocument::underSize(int width, qint64 limitBytes, OutputFormat format,
                                                     const std::atomic<bool> *cancel, const BudgetProgress &trying,
                                                     const EngineUse &use)
{
    BudgetResult result;
    const ScaledPicture picture =
        widthPictures->at(path, width, &result.saved, decodeForSaves(), sourceIdentity, cancel, 1.0, use);
    if (picture.isNull())
        return result;
    const bool sampled = pixelsOf(picture.size()) >= sampledPixels;
    const ScaledPicture sample = sampled ? picture.rowsSample(samplePixels / pixelsOf(picture.size())) : ScaledPicture();
    std::map<int, qint64> sampleBytes;
    BudgetSearch byQuality;
    byQuality.encode = [&](int quality) { return encodePicture(picture, format, quality, metadata, cancel, use); };
    if (!sample.isNull()) {
        byQuality.estimate = [&](int quality) {
            auto known = sampleBytes.find(quality);
            if (known == sampleBytes.end()) {
                ++result.encodes;
                known = sampleBytes.emplace(quality, encodePicture(sample, format, quality, metadata, cancel, use).size())
                            .first;
            }
            return double(known->second) * pixelsOf(picture.size()) / pixelsOf(sample.size());
        };
    }
    byQuality.trying = [&](int quality) {
        if (trying)
            trying(BudgetStep::Quality, quality);
    };
    byQuality.cancel = cancel;
    const BudgetSearchResult quality = highestFitting(lowestBudgetQuality, highestBudgetQuality, limitBytes, byQuality);
    result.encodes += quality.encodes;
    // Cancel may come during the last encodes too: then nothing is written.
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    if (quality.cancelled || cancelled()) {
        result.saved.outcome = SaveResult::Outcome::Cancelled;
        return result;
    }
    if (quality.setting >= lowestBudgetQuality) {
        result.quality = quality.setting;
        return found(result, quality.bytes, picture.size());
    }

    // Too large at every quality: the widest picture at quality 75 that fits, made
    // as Save Current Size and the estimate make theirs, and kept for them, so that
    // they agree with it after. The first guess has bytes grow as the width to the
    // power 1.8 from the whole width at quality 75; the encodes then show how they
    // grow in this picture.
    const double bytesAtWidth = byQuality.estimate ? byQuality.estimate(shrinkingBudgetQuality) : double(limitBytes) * 4;
    BudgetSearch byWidth;
    // Each width is scaled from a decode of the file, which serves a few widths
    // near it: one width at a time, the wider first.
    byWidth.sideBySide = false;
    ScaledPicture lastTried, widestFitting;
    byWidth.encode = [&](int candidateWidth) {
        SaveResult ignored;
        lastTried =
            widthPictures->at(path, candidateWidth, &ignored, decodeForSaves(), sourceIdentity, cancel, 1.25, use);
        return encodePicture(lastTried, format, shrinkingBudgetQuality, metadata, cancel, use);
    };
    byWidth.fitted = [&](int) { widestFitting = lastTried; };
    byWidth.estimate = [&](int candidateWidth) { return bytesAtWidth * std::pow(double(candidateWidth) / width, 1.8); };
    byWidth.trying = [&](int candidateWidth) {
        if (trying)
            trying(BudgetStep::Width, candidateWidth);
    };
    byWidth.cancel = cancel;
    const BudgetSearchResult narrower = highestFitting(narrowestBudgetWidth, width - 1, limitBytes, byWidth);
    result.encodes += narrower.encodes;
    if (narrower.cancelled || cancelled()) {
        result.saved.outcome = SaveResult::Outcome::Cancelled;
        return result;
    }
    if (narrower.setting < narrowestBudgetWidth) {
        result.saved.outcome = SaveResult::Outcome::DoesNotFit;
        return result;
    }
    widthPictures->keep(path, widestFitting);
    result.quality = shrinkingBudgetQuality;
    return found(result, narrower.bytes, scaledSizeToWidth(picture.size(), narrower.setting));
}

SaveResult ImageDocument::saveAtWidth(const QString &destination, int width, int quality, OutputFormat format,
                                      const std::atomic<bool> *cancel)
{
    SaveResult result;
    const ScaledPicture picture = widthPictures->at(path, width, &result, decodeForSaves(), sourceIdentity, cancel);
    if (picture.isNull())
        return result;
    const QByteArray encoded = encodedPicture(picture, format, quality, metadata, &result, cancel);
    if (cancel && cancel->load()) {
        result.outcome = SaveResult::Outcome::Cancelled;
        return result;
    }
    return encoded.isEmpty() ? result : writeBytes(encoded, picture.size(), destination);
}

qint64 ImageDocument::estimateBytes(int width, int quality, OutputFormat format)
{
    return estimateWork(width, quality, format)();
}

std::function<qint64()> ImageDocument::estimateWork(int width, int quality, OutputFormat format,
                                                    std::function<bool()> stillWanted,
                                                    const std::atomic<bool> *cancel) const
{
    return [preview = previewWork(width, quality, format, false, std::move(stillWanted), {}, cancel)] {
        return preview().byteCount();
    };
}

// Encodes as Save Current Size does (encodedPicture), so the figure and the window
// always show what it writes.
std::function<SavePreview()> ImageDocument::previewWork(int width, int quality, OutputFormat format,
                                                        bool withPictures,
                                                        std::function<bool()> stillWanted,
                                                        std::function<void(qint64)> counted,
                                                        const std::atomic<bool> *cancel) const
{
    return [pictures = widthPictures, path = path, metadata = metadata, source = decodeForSaves(),
            sourceIdentity = sourceIdentity, fileBytes = fileBytes(), width, quality, format, withPictures,
            stillWanted, counted, cancel] {
        SavePreview preview;
        preview.width = width;
        preview.quality = quality;
        preview.format = format;
        preview.fileBytes = fileBytes;
        const auto unwanted = [&] { return (stillWanted && !stillWanted()) || (cancel && *cancel); };
        SaveResult problem;
        const ScaledPicture picture = pictures->at(path, width, &problem, source, sourceIdentity, cancel);
        if (picture.isNull() || unwanted())
            return preview;
        preview.bytes = encodedPicture(picture, format, quality, metadata, &problem, cancel);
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
    const qint64 quickPixels = quickEncodePixels(format);
    const auto pixels = [](QSize size) { return qint64(size.width()) * size.height(); };
    if (pixels(scaledSizeToWidth(source.size(), width)) > quickPixels)
        return false;
    return pixels(source.size()) <= quickPixels || widthPictures->holdsDecodeFor(path, width);
}

qint64 ImageDocument::fileBytes() const
{
    return QFileInfo(path).size();
}
