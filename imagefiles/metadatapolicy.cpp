#include "metadatapolicy.h"

#include <QList>
#include <QSet>

#include <cmath>

#include "vipsapi.h"

#include "enginemessages.h"
#include "exifblock.h"
#include "imageengine.h"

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

} // namespace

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

// Not every saver leaves out what it is told to strip (this libvips' WebP saver
// still writes the EXIF block), so the fields go before the saver sees them.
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

namespace {

// Whether the EXIF field name leaves, under metadata, with pixels that stay as they
// are: the orientation always does, since nothing turns the picture.
bool leavesUnchangedPixels(const QByteArray &name, MetadataPolicy metadata)
{
    return metadata == MetadataPolicy::KeepDescriptive ? descriptiveExifFields().contains(name)
                                                       : name == "exif-ifd0-Orientation";
}

// The fields of the EXIF block in encoded that the engine reads, on header.
QList<QByteArray> exifFields(const VImage &header)
{
    QList<QByteArray> names;
    char **fields = vips_image_get_fields(header.get_image());
    for (char **field = fields; *field; ++field) {
        if (QByteArray(*field).startsWith("exif-ifd"))
            names.append(QByteArray(*field));
    }
    g_strfreev(fields);
    return names;
}

} // namespace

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
        for (const QByteArray &name : exifFields(header)) {
            if (!leavesUnchangedPixels(name, metadata))
                header.remove(name.constData());
        }
        return rebuiltExifBlock(header);
    } catch (const vips::VError &error) {
        loggedEngineError(error, QStringLiteral("EXIF block"));
        return QByteArray();
    }
}

ExifSifting exifSiftingOf(const QByteArray &block, MetadataPolicy metadata)
{
    ExifSifting sifting;
    for (const QByteArray &name : exifBlockFields(block)) {
        if (leavesUnchangedPixels(name, metadata))
            continue;
        sifting.removesAny = true;
        // IFD 3 is the GPS IFD.
        sifting.removesLocation = sifting.removesLocation || name.startsWith("exif-ifd3-");
    }
    return sifting;
}
