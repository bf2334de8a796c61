/*
 * Moves metadata between engine images through the engine's field list, leaving pixels alone.
 * Copying works on the header's name and value pairs, filtered by a predicate. An oversized EXIF
 * block is first taken out as bytes, then compacted and parsed by the engine inside a throwaway
 * JPEG, whose resulting fields are copied onto the picture. Blocks owned by a loader have to be
 * copied while that loader's image still lives.
 */
#include "imagemetadata.h"

#include <QSet>

#include "vipsapi.h"

#include "enginemessages.h"
#include "exifblock.h"

using vips::VImage;

namespace {

// The largest EXIF block the engine reads whole, and that a JPEG's segment holds.
constexpr qsizetype largestEngineExifBlock = 65000;

// Sets on to every field of from that wanted names.
template <typename Wanted>
void copyFields(const VImage &from, VImage &to, Wanted wanted)
{
    char **fields = vips_image_get_fields(from.get_image());
    for (char **field = fields; *field; ++field) {
        if (!wanted(QByteArray(*field)))
            continue;
        GValue value = G_VALUE_INIT;
        // The value is initialised only when the get succeeds, so only then may it be unset.
        if (vips_image_get(from.get_image(), *field, &value) == 0) {
            vips_image_set(to.get_image(), *field, &value);
            g_value_unset(&value);
        }
    }
    g_strfreev(fields);
}

// The fields the engine makes of an EXIF block, by loading a tiny JPEG that carries
// it: the engine's own names and texts for every entry, set on picture with the
// block itself.
void setExifFieldsFrom(const QByteArray &block, VImage &picture)
{
    QByteArray carrier = bytesOfBlob(VImage::black(8, 8).jpegsave_buffer(VImage::option()->set("strip", true)));
    // A JPEG segment's length counts its own two bytes, high byte first: a 300-byte block gives
    // 302, written as 01 2e. Callers keep the block below largestEngineExifBlock, so the sum fits
    // 16 bits.
    const quint16 length = quint16(block.size() + 2);
    // Offset 2 is just past the start-of-image marker.
    carrier.insert(2, QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + block);
    // The engine reads carrier's memory without copying it, so carrier must outlive parsed.
    const VImage parsed = VImage::new_from_buffer(carrier.constData(), size_t(carrier.size()), "");
    copyFields(parsed, picture, [](const QByteArray &field) { return field.startsWith("exif-"); });
}

} // namespace

void ownMetadataBlocks(VImage &image)
{
    VipsImage *own = image.get_image();
    char **fields = vips_image_get_fields(own);
    for (char **field = fields; *field; ++field) {
        if (vips_image_get_typeof(own, *field) != VIPS_TYPE_BLOB)
            continue;
        const void *data = nullptr;
        size_t length = 0;
        // The name list is a separate copy, so replacing a field during the loop is harmless.
        if (vips_image_get_blob(own, *field, &data, &length) == 0)
            vips_image_set_blob_copy(own, *field, data, length);
    }
    g_strfreev(fields);
}

void copyMetadata(const VImage &from, VImage &to)
{
    // These describe the target's own pixels and layout, which copying would overwrite with the
    // source's.
    static const QSet<QByteArray> ownFields = {"width", "height", "bands", "format", "coding", "interpretation",
                                               "xoffset", "yoffset", "xres", "yres", "filename", "mode",
                                               VIPS_META_ICC_NAME};
    copyFields(from, to, [](const QByteArray &field) { return !ownFields.contains(field); });
}

QByteArray oversizedExifBlock(const VImage &picture)
{
    // Asking for the blob of an absent field would throw.
    if (!picture.get_typeof(VIPS_META_EXIF_NAME))
        return QByteArray();
    size_t length = 0;
    const void *data = picture.get_blob(VIPS_META_EXIF_NAME, &length);
    // A block of exactly 65000 bytes already counts as oversized, matching the refusal in
    // setExifFieldsFromBlock.
    if (qsizetype(length) < largestEngineExifBlock)
        return QByteArray();
    return QByteArray(static_cast<const char *>(data), qsizetype(length));
}

void setExifFieldsFromBlock(const QByteArray &block, VImage &picture, const QString &subject)
{
    const QByteArray compact = block.isEmpty() ? QByteArray() : compactExifBlock(block);
    if (compact.isEmpty() || compact.size() >= largestEngineExifBlock)
        return;
    try {
        // Parsing throws before any field is copied, so a failure leaves picture unchanged.
        setExifFieldsFrom(compact, picture);
    } catch (const vips::VError &error) {
        loggedEngineError(error, subject);
    }
}
