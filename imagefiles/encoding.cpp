#include "encoding.h"

#include <QBuffer>
#include <QImageWriter>

#include <cmath>

#include "vipsapi.h"

#include "enginemessages.h"
#include "jpegxlcontainer.h"
#include "losslessjpeg.h"
#include "pixelconversion.h"
#include "scaledpicture.h"
#include "webpcontainer.h"

using vips::VImage;

namespace {

// The JPEG file format's own header, JFIF 1.01, with the resolution in dots per inch.
// The engine writes the resolution into the EXIF block, and with strip writes none
// at all; this says it where there is no EXIF block.
QByteArray withJfifResolution(QByteArray jpeg, const VImage &picture)
{
    const bool hasSegmentAfterStart = jpeg.size() > 4 && jpeg.startsWith("\xFF\xD8");
    if (!hasSegmentAfterStart || jpeg.mid(2, 2) == QByteArray("\xFF\xE0", 2))
        return jpeg;
    const auto twoBytes = [](double pixelsPerMillimetre) {
        const int dpi = qBound(1, int(std::lround(pixelsPerMillimetre * 25.4)), 65535);
        return QByteArray(1, char(dpi >> 8)) + QByteArray(1, char(dpi & 0xFF));
    };
    // Length 16, "JFIF\0", version 1.01, units of dots per inch, densities, no thumbnail.
    const QByteArray app0 = QByteArray::fromHex("FFE000104A46494600010101") + twoBytes(picture.xres())
                            + twoBytes(picture.yres()) + QByteArray(2, '\0');
    return jpeg.insert(2, app0);
}

QByteArray jpegBytes(const VImage &out, int quality, bool progressive, bool strip)
{
    const bool optimised = qint64(out.width()) * out.height() <= largestOptimisedPixels;
    // libjpeg reads quality 0 as 1; the engine accepts 1 to 100 only.
    const QByteArray bytes = bytesOfBlob(out.jpegsave_buffer(VImage::option()
                                                             ->set("Q", qBound(1, quality, 100))
                                                             ->set("optimize_coding", optimised)
                                                             ->set("interlace", progressive)
                                                             ->set("strip", strip)));
    return strip ? withJfifResolution(bytes, out) : bytes;
}

// AVIF's effort, timed at 600 by 450 on a loaded two-core machine (medians,
// alternated): a quality step's figure must come within 400 ms (the other formats'
// 150 ms), and the file is written at the same effort as its figure. 3 is libaom's
// speed 6, avifenc's default, and needs 2 to 25% fewer bytes than 2 for JPEG 85's
// SSIM (52.6% of JPEG's against 134.8% on average, Storm reaching it at all), for a
// quality step of 137 ms (fennick-bench formats).
constexpr int avifEffort = 3;

QByteArray avifBytes(const VImage &out, int quality, bool strip)
{
    return bytesOfBlob(out.heifsave_buffer(VImage::option()
                                           ->set("Q", qBound(1, quality, 100))
                                           ->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_AV1)
                                           ->set("effort", avifEffort)
                                           ->set("strip", strip)));
}

} // namespace

QByteArray encodeJpeg(const ScaledPicture &picture, int quality, MetadataPolicy metadata,
                      const std::atomic<bool> *cancel, const EngineUse &use, QString *engineText)
{
    if (picture.isNull())
        return QByteArray();
    try {
        const bool strip = metadata == MetadataPolicy::RemoveAll;
        // Both make a header of this encode's own, which a stop can be attached to.
        // JPEG holds no transparency: it goes onto white, as on paper.
        const VImage opaque = flattenedOntoWhite(picture.engineImage());
        const VImage out = withResolution(strip ? opaque.copy() : withDescriptiveMetadata(opaque));
        stopEngineWorkWhenCancelled(out, cancel);
        limitEngineThreads(out, use.threads);
        const bool large = qint64(picture.size().width()) * picture.size().height() > largestTwoWayPixels;
        const QByteArray baseline = jpegBytes(out, quality, false, strip);
        if (large || !use.progressiveTrial || baseline.isEmpty())
            return baseline;
        const QByteArray progressive = progressiveJpeg(baseline);
        return !progressive.isEmpty() && progressive.size() < baseline.size() ? progressive : baseline;
    } catch (const vips::VError &error) {
        reportEngineError(error, outputFormatKey(OutputFormat::Jpeg), engineText);
        return QByteArray();
    }
}

QByteArray encodePicture(const ScaledPicture &picture, OutputFormat format, int quality, MetadataPolicy metadata,
                         const std::atomic<bool> *cancel, const EngineUse &use, QString *engineText, int colours)
{
    if (picture.isNull())
        return QByteArray();
    if (!encodeFitsInMemory(format, picture.size())) {
        if (engineText)
            *engineText = QStringLiteral("refused: %1 bytes of memory to encode").arg(encodeMemoryBytes(format, picture.size()));
        return QByteArray();
    }
    if (format == OutputFormat::Jpeg)
        return encodeJpeg(picture, quality, metadata, cancel, use, engineText);
    loadModulesToWrite(format);
    try {
        const bool strip = metadata == MetadataPolicy::RemoveAll;
        const VImage out = withResolution(strip ? withoutMetadata(picture.engineImage())
                                                : withDescriptiveMetadata(picture.engineImage()));
        stopEngineWorkWhenCancelled(out, cancel);
        limitEngineThreads(out, use.threads);
        switch (format) {
        case OutputFormat::WebP:
            return webpBytes(out, quality, strip);
        case OutputFormat::Avif:
            return avifBytes(out, quality, strip);
        case OutputFormat::JpegXl:
            return jpegXlBytes(out, quality, strip);
        case OutputFormat::Png:
            return pngBytes(out, strip, use, cancel);
        case OutputFormat::PngPalette:
            return colours < mostPaletteColours ? pngFewColoursBytes(out, colours, quality, strip, cancel)
                                                : pngPaletteBytes(out, quality, strip);
        case OutputFormat::Jpeg:
            break;
        }
    } catch (const vips::VError &error) {
        reportEngineError(error, outputFormatKey(format), engineText);
    }
    return QByteArray();
}

QByteArray losslessCopy(const QImage &picture)
{
    if (picture.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // zlib's fastest level: a screenshot of 8 megapixels takes a fraction of a second.
    writer.setQuality(90);
    if (!writer.write(picture)) {
        qCWarning(lcImageFiles) << "Cannot keep the pasted picture:" << writer.errorString();
        return QByteArray();
    }
    return bytes;
}
