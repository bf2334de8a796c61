#include "undersizesearch.h"

#include <cmath>
#include <map>

#include "budgetsearch.h"
#include "scaling.h"
#include "widthpictures.h"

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
UnderSizeResult found(UnderSizeResult result, const QByteArray &bytes, QSize size)
{
    result.bytes = bytes;
    result.saved.outcome = SaveResult::Outcome::Saved;
    result.saved.size = size;
    result.saved.bytes = bytes.size();
    return result;
}

} // namespace

UnderSizeSearch::UnderSizeSearch(WidthPictures &pictures, const QString &path, MetadataPolicy policy,
                                 const EngineUse &use)
    : pictures(pictures), path(path), metadata(policy), use(use)
{
}

void UnderSizeSearch::useWholeDecode(const QImage &decode, const FileIdentity &decodedAs)
{
    whole = decode;
    wholeDecodedAs = decodedAs;
}

ScaledPicture UnderSizeSearch::pictureAt(int width, OutputFormat format, SaveResult *problem,
                                         const std::atomic<bool> *cancel, double headroom) const
{
    if (!shapes)
        return pictures.at(path, width, format, problem, whole, wholeDecodedAs, cancel, headroom, use);
    const PictureShape shape = shapes(width);
    return pictures.at(path, uprightReadSize(shape).width(), format, problem, whole, wholeDecodedAs, cancel, headroom, use)
        .shaped(shape, use);
}

void UnderSizeSearch::useShapes(std::function<PictureShape(int width)> shapeAt)
{
    shapes = std::move(shapeAt);
}

// Encoded as every save encodes: big encodes side by side in a batch take turns.
QByteArray UnderSizeSearch::encoded(const ScaledPicture &picture, OutputFormat format, int quality,
                                    const std::atomic<bool> *cancel) const
{
    SaveResult ignored;
    return encodedPicture(picture, format, quality, metadata, &ignored, cancel, use);
}

// Quality first, at the shown width; only when even the lowest quality is too large,
// the width at quality 75. A 24-megapixel JPEG takes a third of a second to encode,
// so the search encodes whole only what it must to be sure: guesses come from the
// JPEGs of a sample of the picture's rows at each quality, and from how bytes grow
// with width.
UnderSizeResult UnderSizeSearch::find(int width, qint64 limitBytes, OutputFormat format,
                                      const std::atomic<bool> *cancel, const Trying &trying)
{
    UnderSizeResult result;
    const ScaledPicture picture = pictureAt(width, format, &result.saved, cancel, 1.0);
    if (picture.isNull())
        return result;
    const bool sampled = pixelsOf(picture.size()) >= sampledPixels;
    const ScaledPicture sample = sampled ? picture.rowsSample(samplePixels / pixelsOf(picture.size())) : ScaledPicture();
    std::map<int, qint64> sampleBytes;
    BudgetSearch byQuality;
    byQuality.encode = [&](int quality) { return encoded(picture, format, quality, cancel); };
    if (!sample.isNull()) {
        byQuality.estimate = [&](int quality) {
            auto known = sampleBytes.find(quality);
            if (known == sampleBytes.end()) {
                ++result.encodes;
                known = sampleBytes.emplace(quality, encoded(sample, format, quality, cancel).size()).first;
            }
            return double(known->second) * pixelsOf(picture.size()) / pixelsOf(sample.size());
        };
    }
    byQuality.trying = [&](int quality) {
        if (trying)
            trying(Step::Quality, quality);
    };
    byQuality.cancel = cancel;
    byQuality.sideBySide = use.sideBySide;
    // A sample needing over twice the limit at the lowest quality leaves no doubt (it
    // comes within a few percent of the whole): the whole picture is not encoded to
    // be sure, which takes most of a second at 24 megapixels.
    const bool clearlyTooLarge = byQuality.estimate && byQuality.estimate(lowestQuality) > 2.0 * limitBytes;
    BudgetSearchResult quality;
    quality.setting = lowestQuality - 1;
    if (!clearlyTooLarge)
        quality = highestFitting(lowestQuality, highestQuality, limitBytes, byQuality);
    result.encodes += quality.encodes;
    // Cancel may come during the last encodes too: then nothing is written.
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    if (quality.cancelled || cancelled()) {
        result.saved.outcome = SaveResult::Outcome::Cancelled;
        return result;
    }
    if (quality.setting >= lowestQuality) {
        result.quality = quality.setting;
        return found(result, quality.bytes, picture.size());
    }

    // Too large at every quality: the widest picture at quality 75 that fits, made
    // as Save Current Size and the estimate make theirs, and kept for them, so that
    // they agree with it after. The first guess has bytes grow as the width to the
    // power 1.8 from the whole width at quality 75; the encodes then show how they
    // grow in this picture.
    const double bytesAtWidth = byQuality.estimate ? byQuality.estimate(shrinkingQuality) : double(limitBytes) * 4;
    BudgetSearch byWidth;
    // Each width is scaled from a decode of the file, which serves a few widths
    // near it: one width at a time, the wider first.
    byWidth.sideBySide = false;
    ScaledPicture lastTried, widestFitting;
    byWidth.encode = [&](int candidateWidth) {
        SaveResult ignored;
        lastTried = pictureAt(candidateWidth, format, &ignored, cancel, 1.25);
        return encoded(lastTried, format, shrinkingQuality, cancel);
    };
    byWidth.fitted = [&](int) { widestFitting = lastTried; };
    byWidth.estimate = [&](int candidateWidth) { return bytesAtWidth * std::pow(double(candidateWidth) / width, 1.8); };
    byWidth.trying = [&](int candidateWidth) {
        if (trying)
            trying(Step::Width, candidateWidth);
    };
    byWidth.cancel = cancel;
    const BudgetSearchResult narrower = highestFitting(narrowestWidth, width - 1, limitBytes, byWidth);
    result.encodes += narrower.encodes;
    if (narrower.cancelled || cancelled()) {
        result.saved.outcome = SaveResult::Outcome::Cancelled;
        return result;
    }
    if (narrower.setting < narrowestWidth) {
        result.saved.outcome = SaveResult::Outcome::DoesNotFit;
        return result;
    }
    result.quality = shrinkingQuality;
    // A shaped picture is not the width's own, which Save Current Size shapes anew.
    if (shapes)
        return found(result, narrower.bytes, widestFitting.size());
    pictures.keep(path, widestFitting);
    return found(result, narrower.bytes, scaledSizeToWidth(picture.size(), narrower.setting));
}
