#include "jpegencoding.h"

#include <QSet>

#include <future>

#include "vipsapi.h"

#include "imagereading.h"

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

// Progressive scans make most photos smaller at 600 by 450 (Elephants 6%) but some
// larger (Storm 3%): pictures up to 2 megapixels are encoded both ways, a few
// milliseconds each, and the smaller kept. Larger ones stay baseline: progressive
// takes 1.7 times as long there (24 megapixels: 512 ms against 296 ms).
constexpr qint64 largestTwoWayPixels = 2000000;

QByteArray jpegBytes(const VImage &out, int quality, bool progressive, bool strip)
{
    // libjpeg reads quality 0 as 1; the engine accepts 1 to 100 only.
    VipsBlob *blob = out.jpegsave_buffer(VImage::option()
                                             ->set("Q", qBound(1, quality, 100))
                                             ->set("optimize_coding", true)
                                             ->set("interlace", progressive)
                                             ->set("strip", strip));
    size_t length = 0;
    const void *data = vips_blob_get(blob, &length);
    QByteArray bytes(static_cast<const char *>(data), qsizetype(length));
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

} // namespace

QByteArray encodeJpeg(const ScaledPicture &picture, int quality, MetadataPolicy metadata,
                      const std::atomic<bool> *cancel)
{
    if (picture.isNull())
        return QByteArray();
    try {
        const bool strip = metadata == MetadataPolicy::RemoveAll;
        // Both make a header of this encode's own, which a stop can be attached to.
        const VImage out = strip ? picture.engineImage().copy() : withDescriptiveMetadata(picture.engineImage());
        stopEngineWorkWhenCancelled(out, cancel);
        if (qint64(picture.size().width()) * picture.size().height() > largestTwoWayPixels)
            return jpegBytes(out, quality, false, strip);
        // The two encodes run side by side, on two cores.
        std::future<QByteArray> progressive =
            std::async(std::launch::async, [&] { return jpegBytes(out, quality, true, strip); });
        const QByteArray baseline = jpegBytes(out, quality, false, strip);
        const QByteArray progressiveBytes = progressive.get();
        return progressiveBytes.size() < baseline.size() ? progressiveBytes : baseline;
    } catch (const vips::VError &) {
        vips_error_clear();
        return QByteArray();
    }
}
