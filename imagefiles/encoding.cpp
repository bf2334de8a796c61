#include "encoding.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSet>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include <libimagequant.h>

#include "vipsapi.h"

#include "enginemessages.h"
#include "exifblock.h"
#include "losslessjpeg.h"
#include "pixelconversion.h"
#include "scaledpicture.h"

using vips::VImage;

namespace {

// The EXIF tags an output keeps by default, by the engine's names: IFD 0 is the
// main image's, IFD 2 the photo's own (EXIF sub-IFD). Everything else goes,
// among it the GPS IFD (3), the thumbnail's (1) and the maker notes.
const QSet<QByteArray> &descriptiveExifFields()
{
    static const QSet<QByteArray> fields = {
        "exif-ifd0-Make", "exif-ifd0-Model", "exif-ifd0-DateTime", "exif-ifd0-Artist", "exif-ifd0-Copyright",
        "exif-ifd0-XResolution", "exif-ifd0-YResolution", "exif-ifd0-ResolutionUnit", "exif-ifd0-Orientation",
        "exif-ifd2-ExifVersion", "exif-ifd2-DateTimeOriginal", "exif-ifd2-DateTimeDigitized",
        "exif-ifd2-OffsetTime", "exif-ifd2-OffsetTimeOriginal", "exif-ifd2-OffsetTimeDigitized",
        "exif-ifd2-SubSecTime", "exif-ifd2-SubSecTimeOriginal", "exif-ifd2-SubSecTimeDigitized",
        "exif-ifd2-ExposureTime", "exif-ifd2-FNumber", "exif-ifd2-ExposureProgram", "exif-ifd2-ISOSpeedRatings",
        "exif-ifd2-SensitivityType", "exif-ifd2-ShutterSpeedValue", "exif-ifd2-ApertureValue",
        "exif-ifd2-BrightnessValue", "exif-ifd2-ExposureBiasValue", "exif-ifd2-MaxApertureValue",
        "exif-ifd2-MeteringMode", "exif-ifd2-LightSource", "exif-ifd2-Flash", "exif-ifd2-FocalLength",
        "exif-ifd2-FocalLengthIn35mmFilm", "exif-ifd2-ExposureMode", "exif-ifd2-WhiteBalance",
        "exif-ifd2-SceneCaptureType", "exif-ifd2-DigitalZoomRatio", "exif-ifd2-LensMake", "exif-ifd2-LensModel",
        "exif-ifd2-LensSpecification",
    };
    return fields;
}

bool keptByDefault(const QByteArray &field)
{
    if (field.startsWith("exif-ifd"))
        return descriptiveExifFields().contains(field);
    // exif-data is the block the kept tags are written back into.
    static const QSet<QByteArray> dropped = {VIPS_META_XMP_NAME, VIPS_META_IPTC_NAME, VIPS_META_ICC_NAME,
                                             VIPS_META_PHOTOSHOP_NAME, "jpeg-thumbnail-data"};
    return !dropped.contains(field);
}

// A new header over the same pixels with only the fields that may leave.
VImage withDescriptiveMetadata(const VImage &picture)
{
    VImage out = picture.copy();
    char **fields = vips_image_get_fields(out.get_image());
    for (char **field = fields; *field; ++field) {
        if (!keptByDefault(QByteArray(*field)))
            out.remove(*field);
    }
    g_strfreev(fields);
    out.set(VIPS_META_ORIENTATION, 1);
    return out;
}

// A picture whose file said nothing of its resolution carries the engine's 1 pixel
// a millimetre, 25.4 dpi, which would print a 720-pixel picture 72 cm wide: it
// leaves at 72 dpi instead. A resolution the file gave is kept.
VImage withResolution(const VImage &picture)
{
    const auto unset = [](double pixelsPerMillimetre) {
        return pixelsPerMillimetre <= 0 || std::abs(pixelsPerMillimetre - 1.0) < 1e-9;
    };
    if (!unset(picture.xres()) || !unset(picture.yres()))
        return picture;
    constexpr double defaultPixelsPerMillimetre = 72 / 25.4;
    return picture.copy(
        VImage::option()->set("xres", defaultPixelsPerMillimetre)->set("yres", defaultPixelsPerMillimetre));
}

// The same pixels with no metadata at all: not every saver leaves out what it is
// told to strip (this libvips' WebP saver still writes the EXIF block).
VImage withoutMetadata(const VImage &picture)
{
    VImage out = picture.copy();
    char **fields = vips_image_get_fields(out.get_image());
    for (char **field = fields; *field; ++field) {
        if (QByteArray(*field).startsWith("exif-") || out.get_typeof(*field) == VIPS_TYPE_BLOB)
            out.remove(*field);
    }
    g_strfreev(fields);
    return out;
}

// Progressive scans make most photos smaller at 600 by 450 (Elephants 6%) but some
// larger (Storm 3%): pictures up to 2 megapixels get both, the progressive one coded
// again from the baseline's coefficients (a few milliseconds, without a second
// colour conversion and DCT), and the smaller is kept. Larger ones stay baseline:
// progressive takes 1.7 times as long there (24 megapixels: 512 ms against 296 ms).
constexpr qint64 largestTwoWayPixels = 2000000;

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

// Huffman tables made for the picture save about 4% of its bytes, but libjpeg keeps
// every coefficient of the picture to count them, 3 bytes a pixel or more. Past 40
// megapixels that is hundreds of megabytes to fill, which took longer than the
// encode itself (Back to Original's figure at 100 megapixels: 1.8 s with them, 0.7 s
// without): such pictures are written in one pass, with the standard tables.
constexpr qint64 largestOptimisedPixels = 40000000;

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

// Efforts, timed at 600 by 450 on a loaded two-core machine (medians, alternated):
// a quality step's figure must come within 150 ms (AVIF 400 ms), and the file is
// written at the same effort as its figure. WebP: libwebp's own default, 67 ms; 6
// saves 2.5% for 1.5 times as long. AVIF (libaom): 3 is libaom's speed 6, avifenc's
// default, and needs 2 to 25% fewer bytes than 2 for JPEG 85's SSIM (52.6% of JPEG's
// against 134.8% on average, Storm reaching it at all), for a quality step of 137 ms
// (fennick-bench formats). JPEG XL: 5 takes 92 ms against 280 at libjxl's default of
// 7, and needs no more bytes for JPEG 85's SSIM (51.0% of JPEG's against 51.3%).
constexpr int webpEffort = 4;
constexpr int avifEffort = 3;
constexpr int jpegXlEffort = 5;

quint32 littleEndian32At(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return quint32(quint8(bytes.at(at + i))); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

QByteArray littleEndian32(quint32 value)
{
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    return QByteArray(bytes, 4);
}

// This libvips' WebP saver writes an EXIF chunk (resolution, orientation) even when
// told to strip, and starts the chunk with JPEG's "Exif\0\0" header, which WebP's
// has not (readers call it improper). Stripped, the chunk is taken out, and the
// extended header's flag for it; kept, it loses that header.
QByteArray withWebpExifMended(const QByteArray &webp, bool strip)
{
    constexpr char exifFlag = 0x08;
    static const QByteArray jpegExifHeader("Exif\0\0", 6);
    QByteArray out = webp.left(12);
    for (qsizetype at = 12; at + 8 <= webp.size();) {
        const qsizetype chunk = 8 + littleEndian32At(webp, at + 4);
        const qsizetype padded = chunk + (chunk & 1);
        const QByteArray type = webp.mid(at, 4);
        if (type == "EXIF" && !strip) {
            QByteArray data = webp.mid(at + 8, chunk - 8);
            if (data.startsWith(jpegExifHeader))
                data.remove(0, jpegExifHeader.size());
            out += type + littleEndian32(quint32(data.size())) + data;
            if (data.size() & 1)
                out += '\0';
        } else if (type != "EXIF") {
            out += webp.mid(at, padded);
        }
        if (type == "VP8X" && strip)
            out[out.size() - padded + 8] = char(out.at(out.size() - padded + 8) & ~exifFlag);
        at += padded;
    }
    out.replace(4, 4, littleEndian32(quint32(out.size() - 8)));
    return out;
}

QByteArray webpBytes(const VImage &out, int quality, bool strip)
{
    const QByteArray webp = bytesOfBlob(out.webpsave_buffer(VImage::option()
                                                            ->set("Q", qBound(0, quality, 100))
                                                            ->set("effort", webpEffort)
                                                            ->set("strip", strip)));
    return withWebpExifMended(webp, strip);
}

QByteArray avifBytes(const VImage &out, int quality, bool strip)
{
    return bytesOfBlob(out.heifsave_buffer(VImage::option()
                                           ->set("Q", qBound(1, quality, 100))
                                           ->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_AV1)
                                           ->set("effort", avifEffort)
                                           ->set("strip", strip)));
}

QByteArray bigEndian32(quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

QByteArray box(const char *type, const QByteArray &payload)
{
    return bigEndian32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload;
}

// The engine's JPEG XL saver writes a bare codestream without EXIF. With EXIF to
// keep, the codestream goes into the format's box container beside an Exif box,
// whose payload is the TIFF header's offset (0) and the TIFF data. Four boxes are
// written here: libjxl's own box calls would mean driving its encoder ourselves,
// beside the engine's saver that every other JPEG XL goes through.
QByteArray jpegXlBytes(const VImage &out, int quality, bool strip)
{
    const QByteArray codestream = bytesOfBlob(out.jxlsave_buffer(VImage::option()
                                                                 ->set("Q", qBound(0, quality, 100))
                                                                 ->set("effort", jpegXlEffort)
                                                                 ->set("strip", strip)));
    QByteArray exif = strip ? QByteArray() : rebuiltExifBlock(out);
    if (exif.startsWith(QByteArray("Exif\0\0", 6)))
        exif.remove(0, 6);
    if (exif.isEmpty())
        return codestream;
    static const QByteArray signature("\0\0\0\x0cJXL \r\n\x87\n", 12);
    return signature + box("ftyp", QByteArray("jxl \0\0\0\0jxl ", 12)) + box("Exif", bigEndian32(0) + exif)
           + box("jxlc", codestream);
}

// A lossless PNG at zlib's strongest, with the filter that makes it smallest: none
// suits flat drawings and few colours, libpng's choice row by row suits photos.
// Pictures up to 2 megapixels try both, side by side where use allows a second
// core; larger ones, where each try takes seconds, take libpng's choice.
QByteArray pngWithFilter(const VImage &out, VipsForeignPngFilter filter, bool strip)
{
    return bytesOfBlob(out.pngsave_buffer(
        VImage::option()->set("compression", 9)->set("filter", int(filter))->set("strip", strip)));
}

QByteArray pngBytes(const VImage &out, bool strip, const EngineUse &use)
{
    const bool large = qint64(out.width()) * out.height() > largestTwoWayPixels;
    if (large)
        return pngWithFilter(out, VIPS_FOREIGN_PNG_FILTER_ALL, strip);
    std::future<QByteArray> unfiltered = std::async(use.progressiveTrial ? std::launch::async : std::launch::deferred, [&] {
        releaseEngineStateWhenThreadEnds();
        return pngWithFilter(out, VIPS_FOREIGN_PNG_FILTER_NONE, strip);
    });
    const QByteArray adaptive = pngWithFilter(out, VIPS_FOREIGN_PNG_FILTER_ALL, strip);
    const QByteArray none = unfiltered.get();
    return none.size() < adaptive.size() ? none : adaptive;
}

// Up to 256 colours chosen for the picture (libimagequant in the engine), at the
// quality given on its 0 to 100 scale; filters do not help palette rows.
QByteArray pngPaletteBytes(const VImage &out, int quality, bool strip)
{
    return bytesOfBlob(out.pngsave_buffer(VImage::option()
                                          ->set("palette", true)
                                          ->set("Q", qBound(0, quality, 100))
                                          ->set("compression", 9)
                                          ->set("filter", int(VIPS_FOREIGN_PNG_FILTER_NONE))
                                          ->set("strip", strip)));
}

// The smallest bit depth a palette of colours entries fits in.
int paletteBitDepth(int colours)
{
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// Frees what libimagequant made.
struct QuantiserFree
{
    void operator()(liq_attr *attributes) const { liq_attr_destroy(attributes); }
    void operator()(liq_image *image) const { liq_image_destroy(image); }
    void operator()(liq_result *result) const { liq_result_destroy(result); }
};

// libimagequant's word to stop: its progress callback returning 0.
int continueUnlessCancelled(float, void *cancel)
{
    return static_cast<const std::atomic<bool> *>(cancel)->load() ? 0 : 1;
}

// At most colours colours (below 256) chosen for the picture at the quality given:
// libvips' palette only limits them by bit depth, so libimagequant chooses them, as
// libvips would (its default speed and dithering), and the picture, drawn in those
// colours, goes through the same saver as every palette, which keeps them as they are
// at full quality without dithering.
QByteArray pngFewColoursBytes(const VImage &out, int colours, int quality, bool strip,
                              const std::atomic<bool> *cancel)
{
    VImage rgba = out.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR);
    const bool hasAlpha = rgba.bands() > 3;
    if (!hasAlpha)
        rgba = rgba.bandjoin_const({255});
    else if (rgba.bands() > 4)
        rgba = rgba.extract_band(0, VImage::option()->set("n", 4));
    // A memory image of our own, header and metadata and all, whose pixels are
    // drawn over in place.
    VipsImage *drawn = vips_image_new_memory();
    if (vips_image_write(rgba.get_image(), drawn) != 0) {
        g_object_unref(drawn);
        throw vips::VError();
    }
    const VImage picture(drawn);
    auto *pixels = static_cast<unsigned char *>(VIPS_IMAGE_ADDR(drawn, 0, 0));
    const int width = picture.width(), height = picture.height();

    const std::unique_ptr<liq_attr, QuantiserFree> attributes(liq_attr_create());
    liq_set_max_colors(attributes.get(), colours);
    liq_set_quality(attributes.get(), 0, qBound(0, quality, 100));
    constexpr int enginesDefaultSpeed = 11 - 7; // libvips' effort 7
    liq_set_speed(attributes.get(), enginesDefaultSpeed);
    if (cancel)
        liq_attr_set_progress_callback(attributes.get(), continueUnlessCancelled, const_cast<std::atomic<bool> *>(cancel));
    const std::unique_ptr<liq_image, QuantiserFree> image(liq_image_create_rgba(attributes.get(), pixels, width, height, 0));
    // What is fully transparent stays so, however few the colours.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    bool seeThrough = false;
    for (size_t alpha = 3; hasAlpha && alpha < bytes && !seeThrough; alpha += 4)
        seeThrough = pixels[alpha] == 0;
    if (image && seeThrough)
        liq_image_add_fixed_color(image.get(), liq_color{0, 0, 0, 0});
    liq_result *chosen = nullptr;
    if (!image || liq_image_quantize(image.get(), attributes.get(), &chosen) != LIQ_OK)
        throw vips::VError("libimagequant chose no palette");
    const std::unique_ptr<liq_result, QuantiserFree> result(chosen);
    constexpr float enginesDefaultDither = 1.0f;
    liq_set_dithering_level(result.get(), enginesDefaultDither);
    std::vector<unsigned char> indices(bytes / 4);
    if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) != LIQ_OK)
        throw vips::VError("libimagequant drew no picture");
    const liq_palette *palette = liq_get_palette(result.get());
    for (size_t i = 0; i < indices.size(); ++i) {
        const liq_color &colour = palette->entries[indices[i]];
        unsigned char *pixel = pixels + 4 * i;
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
        pixel[3] = colour.a;
    }
    return bytesOfBlob(picture.pngsave_buffer(VImage::option()
                                              ->set("palette", true)
                                              ->set("Q", 100)
                                              ->set("dither", 0.0)
                                              ->set("bitdepth", paletteBitDepth(colours))
                                              ->set("compression", 9)
                                              ->set("filter", int(VIPS_FOREIGN_PNG_FILTER_NONE))
                                              ->set("strip", strip)));
}

// The engine's words for an encode that failed: in the log, and in engineText when
// the caller asked for them.
void keepEncoderError(const vips::VError &error, OutputFormat format, QString *engineText)
{
    const QString text = loggedEngineError(error, outputFormatKey(format));
    if (engineText)
        *engineText = text;
}

} // namespace

qint64 encodeMemoryBytes(OutputFormat format, QSize size)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    switch (format) {
    case OutputFormat::Jpeg:
        return pixels * (pixels <= largestOptimisedPixels ? 3 : 1);
    case OutputFormat::WebP:
        return pixels * 6;
    case OutputFormat::Avif:
        return pixels * 28;
    case OutputFormat::JpegXl:
        return pixels * 48;
    case OutputFormat::Png:
        return pixels * 2;
    case OutputFormat::PngPalette:
        return pixels * 12;
    }
    return pixels * 48;
}

bool encodeFitsInMemory(OutputFormat format, QSize size)
{
    return encodeMemoryBytes(format, size) <= largestEncodeBytes;
}

namespace {

std::mutex encodeMemoryLock;
std::condition_variable encodeMemoryFreed;
qint64 encodeMemoryHeld = 0;

} // namespace

EncodeMemoryHold::EncodeMemoryHold(qint64 bytes, const std::atomic<bool> *cancel)
{
    bytes = qBound<qint64>(1, bytes, largestEncodeBytes);
    std::unique_lock<std::mutex> lock(encodeMemoryLock);
    // The wait wakes now and then to see the cancel flag, which no one signals.
    while (encodeMemoryHeld + bytes > largestEncodeBytes) {
        if (cancel && cancel->load())
            return;
        encodeMemoryFreed.wait_for(lock, std::chrono::milliseconds(50));
    }
    encodeMemoryHeld += bytes;
    held = bytes;
}

EncodeMemoryHold::~EncodeMemoryHold()
{
    if (held == 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(encodeMemoryLock);
        encodeMemoryHeld -= held;
    }
    encodeMemoryFreed.notify_all();
}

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
        keepEncoderError(error, OutputFormat::Jpeg, engineText);
        return QByteArray();
    }
}

QByteArray siftedExifBlock(const QByteArray &encoded, MetadataPolicy metadata)
{
    if (!ensureImageEngine())
        return QByteArray();
    try {
        VImage header = VImage::new_from_buffer(encoded.constData(), size_t(encoded.size()), "").copy();
        if (!header.get_typeof(VIPS_META_EXIF_NAME))
            return QByteArray();
        const int orientation = header.get_typeof(VIPS_META_ORIENTATION) ? header.get_int(VIPS_META_ORIENTATION) : 1;
        if (metadata == MetadataPolicy::RemoveAll && orientation == 1)
            return QByteArray();
        char **fields = vips_image_get_fields(header.get_image());
        for (char **field = fields; *field; ++field) {
            const QByteArray name(*field);
            const bool kept = metadata == MetadataPolicy::KeepDescriptive
                                  ? !name.startsWith("exif-ifd") || descriptiveExifFields().contains(name)
                                  : name == "exif-ifd0-Orientation";
            if (name.startsWith("exif-ifd") && !kept)
                header.remove(*field);
        }
        g_strfreev(fields);
        return rebuiltExifBlock(header);
    } catch (const vips::VError &error) {
        loggedEngineError(error, QStringLiteral("EXIF block"));
        return QByteArray();
    }
}

namespace {

// Whether two decodes hold the same values in every band of every pixel.
bool samePixels(const VImage &a, const VImage &b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.bands() != b.bands() || a.format() != b.format())
        return false;
    return (a == b).min() == 255.0;
}

} // namespace

QByteArray recodedPng(const QByteArray &png, MetadataPolicy metadata, QString *engineText)
{
    if (!ensureImageEngine())
        return QByteArray();
    try {
        const VImage source = VImage::new_from_buffer(png.constData(), size_t(png.size()), "",
                                                      VImage::option()->set("fail_on", VIPS_FAIL_ON_WARNING))
                                  .copy_memory();
        VImage out = metadata == MetadataPolicy::RemoveAll ? withoutMetadata(source) : withDescriptiveMetadata(source);
        // The profile says what the pixels' values mean, and the orientation how they
        // stand: both stay with the unchanged pixels.
        if (source.get_typeof(VIPS_META_ICC_NAME)) {
            size_t length = 0;
            const void *profile = source.get_blob(VIPS_META_ICC_NAME, &length);
            vips_image_set_blob_copy(out.get_image(), VIPS_META_ICC_NAME, profile, length);
        }
        if (source.get_typeof(VIPS_META_ORIENTATION))
            out.set(VIPS_META_ORIENTATION, source.get_int(VIPS_META_ORIENTATION));
        QByteArray best = bytesOfBlob(out.pngsave_buffer(VImage::option()
                                                         ->set("compression", 9)
                                                         ->set("filter", int(VIPS_FOREIGN_PNG_FILTER_ALL))
                                                         ->set("strip", false)));
        const auto tryInstead = [&](const QByteArray &candidate) {
            if (!candidate.isEmpty() && candidate.size() < best.size()) {
                const VImage decoded = VImage::new_from_buffer(candidate.constData(), size_t(candidate.size()), "");
                if (samePixels(decoded, source))
                    best = candidate;
            }
        };
        tryInstead(bytesOfBlob(out.pngsave_buffer(VImage::option()
                                                  ->set("compression", 9)
                                                  ->set("filter", int(VIPS_FOREIGN_PNG_FILTER_NONE))
                                                  ->set("strip", false))));
        // A palette at full quality keeps every colour of a picture with 256 or fewer;
        // the decode tells whether it did.
        if (source.format() == VIPS_FORMAT_UCHAR && source.bands() >= 3)
            tryInstead(bytesOfBlob(out.pngsave_buffer(VImage::option()
                                                      ->set("palette", true)
                                                      ->set("Q", 100)
                                                      ->set("dither", 0.0)
                                                      ->set("effort", 10)
                                                      ->set("compression", 9)
                                                      ->set("filter", int(VIPS_FOREIGN_PNG_FILTER_NONE))
                                                      ->set("strip", false))));
        return best;
    } catch (const vips::VError &error) {
        keepEncoderError(error, OutputFormat::Png, engineText);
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
            return pngBytes(out, strip, use);
        case OutputFormat::PngPalette:
            return colours < mostPaletteColours ? pngFewColoursBytes(out, colours, quality, strip, cancel)
                                                : pngPaletteBytes(out, quality, strip);
        case OutputFormat::Jpeg:
            break;
        }
    } catch (const vips::VError &error) {
        keepEncoderError(error, format, engineText);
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
