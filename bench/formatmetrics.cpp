// The formats' metrics: each format's bytes and SSIM against JPEG's, and the qualities that give JPEG's look.
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "benchcommands.h"
#include "equallook.h"
#include "imagedocument.h"
#include "imageengine.h"
#include "imagefile.h"
#include "lumassim.h"
#include "scaling.h"
#include "vipsapi.h"

using vips::VImage;

namespace bench {

namespace {

// One encode of a picture: its bytes and its SSIM against the picture encoded.
struct Encoded
{
    qint64 bytes = 0;
    double ssim = 0;
};

Encoded encodedAndCompared(const ScaledPicture &picture, OutputFormat format, int quality,
                           const std::vector<unsigned char> &referenceLuma)
{
    // Without metadata, so that the pixels' bytes compare alone.
    const QByteArray bytes = encodePicture(picture, format, quality, MetadataPolicy::RemoveAll);
    const VImage decoded = VImage::new_from_buffer(bytes.constData(), size_t(bytes.size()), "");
    const int width = picture.size().width(), height = picture.size().height();
    return {bytes.size(), ssim(referenceLuma, lumaOf(decoded, width, height), width, height)};
}

// AVIF by the reference encoder, avifenc, at its default speed: the picture given as
// the PNG file png, at one quantizer (0 to 63, lower is better), 4:2:0 as ours.
Encoded avifencAndCompared(const QString &png, int quantizer, QSize size, const std::vector<unsigned char> &referenceLuma)
{
    const QTemporaryDir dir;
    const QString avif = dir.filePath("reference.avif");
    const QString q = QString::number(quantizer);
    QProcess avifenc;
    avifenc.start("avifenc", {"--speed", "6", "--min", q, "--max", q, "--yuv", "420", png, avif});
    avifenc.waitForFinished(-1);
    QFile file(avif);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const VImage decoded = VImage::new_from_buffer(bytes.constData(), size_t(bytes.size()), "");
    return {bytes.size(), ssim(referenceLuma, lumaOf(decoded, size.width(), size.height()), size.width(), size.height())};
}

// The bytes at which a format's quality curve reaches targetSsim, between the two
// qualities either side of it, linearly; -1 when even the highest does not.
double bytesAtSsim(const QList<Encoded> &curve, double targetSsim)
{
    if (curve.first().ssim >= targetSsim)
        return curve.first().bytes;
    for (qsizetype i = 1; i < curve.size(); ++i) {
        const Encoded &low = curve.at(i - 1), &high = curve.at(i);
        if (high.ssim >= targetSsim)
            return low.bytes + (high.bytes - low.bytes) * (targetSsim - low.ssim) / (high.ssim - low.ssim);
    }
    return -1;
}

// The quality at which a format's curve, measured at qualities, first reaches
// targetSsim, between the two qualities either side of it, linearly; the highest
// quality when it never does.
double qualityAtSsim(const QList<Encoded> &curve, const QList<int> &qualities, double targetSsim)
{
    if (curve.first().ssim >= targetSsim)
        return qualities.first();
    for (qsizetype i = 1; i < curve.size(); ++i) {
        const Encoded &low = curve.at(i - 1), &high = curve.at(i);
        if (high.ssim >= targetSsim)
            return qualities.at(i - 1)
                   + (qualities.at(i) - qualities.at(i - 1)) * (targetSsim - low.ssim) / (high.ssim - low.ssim);
    }
    return qualities.last();
}

// For each JPEG quality of the table kept in imagefiles/equallook.cpp, the median
// over photos of the quality in WebP, AVIF and JPEG XL whose file has the same SSIM
// as JPEG's at that quality; printed as the table's rows, to be pasted there. A
// column never falls as JPEG's quality rises.
int printEqualLookRows(const QStringList &photos)
{
    const QList<OutputFormat> matched = {OutputFormat::WebP, OutputFormat::Avif, OutputFormat::JpegXl};
    QList<int> jpegQualities;
    for (const EqualLookRow &row : equalLookRows())
        jpegQualities << row.jpeg;
    QList<int> sweep;
    // From 5: below it libvips 8.14 asks libjxl for a distance it refuses.
    for (int quality = 5; quality <= 100; quality += 5)
        sweep << quality;
    // Per format, per JPEG quality: the matching quality on each photo.
    QMap<OutputFormat, QList<QList<double>>> matches;
    for (OutputFormat format : matched)
        matches[format] = QList<QList<double>>(jpegQualities.size());
    try {
        for (const QString &photo : photos) {
            ImageFile file(photo);
            const ScaledPicture picture = file.readScaled(shorterSideSaveSize(file.uprightSize()));
            const QSize size = picture.size();
            const std::vector<unsigned char> reference = lumaOf(picture.engineImage(), size.width(), size.height());
            QList<double> jpegSsims;
            for (int quality : std::as_const(jpegQualities))
                jpegSsims << encodedAndCompared(picture, OutputFormat::Jpeg, quality, reference).ssim;
            for (OutputFormat format : matched) {
                QList<Encoded> curve;
                for (int quality : std::as_const(sweep))
                    curve << encodedAndCompared(picture, format, quality, reference);
                for (qsizetype row = 0; row < jpegQualities.size(); ++row)
                    matches[format][row] << qualityAtSsim(curve, sweep, jpegSsims.at(row));
            }
        }
    } catch (const vips::VError &error) {
        err << error.what() << "\n";
        return 1;
    }
    out << "equal look: the median over " << photos.size()
        << " photos of the quality at the SSIM of JPEG's, as imagefiles/equallook.cpp keeps it\n";
    out << "        // JPEG, WebP, AVIF, JPEG XL\n";
    QMap<OutputFormat, int> lowest;
    for (qsizetype row = 0; row < jpegQualities.size(); ++row) {
        out << "        {" << jpegQualities.at(row);
        for (OutputFormat format : matched) {
            lowest[format] = qMax(lowest.value(format), int(std::lround(median(matches[format][row]))));
            out << ", " << lowest[format];
        }
        out << "},\n";
    }
    return 0;
}

} // namespace

// Each format against JPEG at 85 on every JPEG photo under folder, at the size Save
// (600 X 450) gives: mean bytes and SSIM per quality, the bytes each needs to reach
// JPEG 85's SSIM, and the time a quality step's file size takes once the decode is held.
int formats(const QString &folder)
{
    constexpr int jpegReferenceQuality = 85;
    constexpr int highestQuality = 100;
    QList<int> qualities;
    for (int quality = 50; quality <= 90; quality += 5)
        qualities << quality;
    QStringList photos;
    for (QDirIterator it(folder, {"*.jpg", "*.jpeg", "*.JPG"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        photos << it.next();
    std::sort(photos.begin(), photos.end());
    if (photos.isEmpty())
        return usage();
    ensureImageEngine();
    const QList<OutputFormat> all = outputFormats();
    QMap<OutputFormat, QList<double>> ratioSums;   // per quality: bytes / JPEG 85's bytes
    QMap<OutputFormat, QList<double>> ssimSums;    // per quality
    QMap<OutputFormat, QList<double>> ratiosAtEqualSsim;
    QMap<OutputFormat, int> notReached;
    QMap<OutputFormat, QList<double>> stepTimes;
    // Ours against the reference encoder at its default speed, where it is installed.
    const bool withAvifenc = !QStandardPaths::findExecutable("avifenc").isEmpty();
    QList<double> avifencRatios, oursToAvifenc;
    for (OutputFormat format : all) {
        ratioSums[format] = QList<double>(qualities.size(), 0);
        ssimSums[format] = QList<double>(qualities.size(), 0);
    }
    try {
        for (const QString &photo : std::as_const(photos)) {
            ImageFile file(photo);
            const ScaledPicture picture = file.readScaled(shorterSideSaveSize(file.uprightSize()));
            const QSize size = picture.size();
            const std::vector<unsigned char> reference = lumaOf(picture.engineImage(), size.width(), size.height());
            const Encoded jpeg85 = encodedAndCompared(picture, OutputFormat::Jpeg, jpegReferenceQuality, reference);
            out << QFileInfo(photo).fileName() << " " << size.width() << "x" << size.height() << ": JPEG 85 "
                << jpeg85.bytes << " bytes, SSIM " << QString::number(jpeg85.ssim, 'f', 4);
            for (OutputFormat format : all) {
                QList<Encoded> curve;
                for (qsizetype i = 0; i < qualities.size(); ++i) {
                    curve << encodedAndCompared(picture, format, qualities.at(i), reference);
                    ratioSums[format][i] += double(curve.last().bytes) / jpeg85.bytes;
                    ssimSums[format][i] += curve.last().ssim;
                }
                double bytes = bytesAtSsim(curve, jpeg85.ssim);
                const bool reached = bytes >= 0;
                if (!reached) {
                    // Counted at what the format costs at its highest quality, not left
                    // out: leaving out the photos a format does worst on flatters it.
                    ++notReached[format];
                    bytes = encodedAndCompared(picture, format, highestQuality, reference).bytes;
                }
                ratiosAtEqualSsim[format] << bytes / jpeg85.bytes;
                out << "; " << outputFormatKey(format) << " " << QString::number(100 * bytes / jpeg85.bytes, 'f', 1)
                    << "%" << (reached ? "" : " (not reached; at quality 100)");
            }
            if (withAvifenc) {
                const QTemporaryDir dir;
                const QString png = dir.filePath("picture.png");
                picture.engineImage().pngsave(png.toLocal8Bit().data(), VImage::option()->set("compression", 1));
                QList<Encoded> curve;
                for (int quantizer = 52; quantizer >= 4; quantizer -= 4)
                    curve << avifencAndCompared(png, quantizer, size, reference);
                const double bytes = bytesAtSsim(curve, jpeg85.ssim);
                if (bytes > 0) {
                    avifencRatios << bytes / jpeg85.bytes;
                    oursToAvifenc << ratiosAtEqualSsim[OutputFormat::Avif].last() / avifencRatios.last();
                    out << "; avifenc -s 6 " << QString::number(100 * avifencRatios.last(), 'f', 1) << "%";
                }
            }
            out << "\n";
            out.flush();
            // A quality step as the window makes it: the decode held, the default
            // metadata policy, only the encode left to do.
            ImageDocument document;
            if (document.open(photo).image.isNull())
                return 1;
            for (OutputFormat format : all) {
                document.estimateBytes(size.width(), jpegReferenceQuality, format);
                for (int quality : {70, 80, 90}) {
                    QElapsedTimer timer;
                    timer.start();
                    document.estimateBytes(size.width(), quality, format);
                    stepTimes[format] << timer.nsecsElapsed() / 1e6;
                }
            }
        }
    } catch (const vips::VError &error) {
        err << error.what() << "\n";
        return 1;
    }
    const auto mean = [](const QList<double> &values) {
        return std::accumulate(values.begin(), values.end(), 0.0) / qMax<qsizetype>(1, values.size());
    };
    out << "mean over " << photos.size() << " photos, bytes as % of JPEG 85's / SSIM (JPEG 85: SSIM "
        << "per photo above)\n";
    out << QString("%1").arg("quality", -8);
    for (int quality : std::as_const(qualities))
        out << QString("%1").arg(quality, 15);
    out << "\n";
    for (OutputFormat format : all) {
        out << QString("%1").arg(outputFormatKey(format), -8);
        for (qsizetype i = 0; i < qualities.size(); ++i)
            out << QString("%1% /%2").arg(100 * ratioSums[format][i] / photos.size(), 6, 'f', 1)
                       .arg(ssimSums[format][i] / photos.size(), 7, 'f', 4);
        out << "\n";
    }
    for (OutputFormat format : all) {
        const QList<double> &ratios = ratiosAtEqualSsim[format];
        const auto smaller = std::count_if(ratios.begin(), ratios.end(), [](double ratio) { return ratio < 1; });
        out << outputFormatKey(format) << ": bytes at equal SSIM vs JPEG 85: mean "
            << QString::number(100 * mean(ratios), 'f', 1) << "%, median "
            << QString::number(100 * median(ratios), 'f', 1) << "%, smaller than JPEG on " << smaller << " of "
            << ratios.size() << " photos (from "
            << QString::number(100 * *std::min_element(ratios.begin(), ratios.end()), 'f', 1) << "% to "
            << QString::number(100 * *std::max_element(ratios.begin(), ratios.end()), 'f', 1) << "%";
        if (notReached[format])
            out << "; " << notReached[format] << " never reached it by quality 90, counted at quality 100";
        out << ")\n";
    }
    if (!avifencRatios.isEmpty())
        out << "avifenc -s 6 (reference AV1 encoder at its default speed): bytes at equal SSIM vs JPEG 85: mean "
            << QString::number(100 * mean(avifencRatios), 'f', 1) << "%, median "
            << QString::number(100 * median(avifencRatios), 'f', 1) << "%; our AVIF's bytes / its: mean "
            << QString::number(mean(oursToAvifenc), 'f', 3) << ", median " << QString::number(median(oursToAvifenc), 'f', 3)
            << ", smallest " << QString::number(*std::min_element(oursToAvifenc.begin(), oursToAvifenc.end()), 'f', 3)
            << ", largest " << QString::number(*std::max_element(oursToAvifenc.begin(), oursToAvifenc.end()), 'f', 3)
            << "\n";
    for (OutputFormat format : all)
        out << outputFormatKey(format) << " quality step: " << QString::number(median(stepTimes[format]), 'f', 1)
            << " ms\n";
    return printEqualLookRows(photos);
}

} // namespace bench
