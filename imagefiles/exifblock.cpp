/*
 * Rebuilds, shrinks and lists EXIF blocks. Rebuilding goes through libexif: the block is loaded,
 * entries that the picture no longer has as fields are removed, resolution, size and orientation
 * are written from the picture, the thumbnail is dropped and the result is saved. Shrinking does
 * without libexif: TiffData reads the entries with bounds checks, and TiffWriter lays the kept
 * ones out again in the same byte order. Listing loads a block with libexif and names what it
 * holds, using the same field names that decide what a rebuild keeps.
 */
#include "exifblock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <QtEndian>

#include <libexif/exif-data.h>

#include "vipsapi.h"

using vips::VImage;

namespace {

// libexif allocates through functions of ours, so that the thumbnail it read can be
// freed here, as its API has no call for that.
void *allocate(ExifLong size)
{
    // The memory must be zeroed, as from libexif's own allocator, because its new objects count on
    // fields that start at zero.
    return std::calloc(size, 1);
}

void *reallocate(void *block, ExifLong size)
{
    return std::realloc(block, size);
}

// The counterpart of allocate and reallocate, also called directly on the thumbnail and on the
// saved bytes, which libexif took from those two.
void release(void *block)
{
    std::free(block);
}

// Lets the unique_ptr drop the reference on every way out, including the engine errors thrown
// while a block is loaded or saved.
struct ExifDataRelease
{
    void operator()(ExifData *data) const { exif_data_unref(data); }
};
using OwnedExifData = std::unique_ptr<ExifData, ExifDataRelease>;

// The engine reads a block without the entries its format requires, and adds them
// (libexif's fix) before it makes fields of the entries: done the same way here,
// the block's entries match the picture's fields.
OwnedExifData loadedBlock(const QByteArray &block)
{
    // The engine's limits: libexif takes its length as an int.
    if (block.size() < 4 || block.size() > (1 << 23))
        throw vips::VError("exif: the EXIF block is too small or too large\n");
    // The allocator object is reference-counted: data takes a reference of its own, so ours is
    // dropped at once and the object lives as long as data does.
    ExifMem *memory = exif_mem_new(allocate, reallocate, release);
    OwnedExifData data(exif_data_new_mem(memory));
    exif_mem_unref(memory);
    // With this option on, loading would apply the fix by itself; here it is a step of its own,
    // after the load.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // Loaders other than JPEG's hand over the TIFF data without its "Exif" header.
    const QByteArray withHeader = block.startsWith("Exif") ? block : QByteArray("Exif\0\0", 6) + block;
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char *>(withHeader.constData()),
                        unsigned(withHeader.size()));
    exif_data_fix(data.get());
    return data;
}

// The engine's name for an entry's field, such as "exif-ifd2-DateTimeOriginal".
QByteArray fieldName(const ExifEntry *entry, ExifIfd ifd)
{
    // Null for a tag libexif does not know in this IFD, which becomes an empty name; callers must
    // handle that.
    const char *tag = exif_tag_get_name_in_ifd(entry->tag, ifd);
    return tag ? "exif-ifd" + QByteArray::number(int(ifd)) + '-' + tag : QByteArray();
}

void removeEntriesWithoutField(ExifData *data, const VImage &picture)
{
    for (int ifd = 0; ifd < EXIF_IFD_COUNT; ++ifd) {
        ExifContent *content = data->ifd[ifd];
        // Removing shifts the entries that follow, so the list is walked from its end.
        for (unsigned int i = content->count; i-- > 0;) {
            // An entry without a name cannot be matched to a field, so it goes too. The name is
            // tested first, so no empty name is looked up.
            const QByteArray name = fieldName(content->entries[i], ExifIfd(ifd));
            if (name.isEmpty() || !picture.get_typeof(name.constData()))
                exif_content_remove_entry(content, content->entries[i]);
        }
    }
}

// The entry for tag in ifd, made with its format's defaults when the block has none.
ExifEntry *entryFor(ExifData *data, ExifIfd ifd, ExifTag tag)
{
    // The IFD owns the entry in both cases: callers get a borrowed pointer, valid while data lives
    // and the entry stays in it.
    if (ExifEntry *entry = exif_content_get_entry(data->ifd[ifd], tag))
        return entry;
    ExifMem *memory = exif_mem_new(allocate, reallocate, release);
    ExifEntry *entry = exif_entry_new_mem(memory);
    exif_mem_unref(memory);
    entry->tag = tag;
    // The IFD takes its own reference here, so dropping ours on the next line leaves the entry
    // alive.
    exif_content_add_entry(data->ifd[ifd], entry);
    exif_entry_unref(entry);
    // Must come after the entry is in its IFD: libexif finds the byte order for the default value
    // through the IFD's parent data.
    exif_entry_initialize(entry, tag);
    return entry;
}

// Writes in the format the entry already has, since a source may store a size as SHORT or as LONG.
// An entry of another format, or without data, stays as it is.
void setNumber(ExifData *data, ExifIfd ifd, ExifTag tag, int value)
{
    ExifEntry *entry = entryFor(data, ifd, tag);
    if (!entry->data || entry->components < 1)
        return;
    const ExifByteOrder order = exif_data_get_byte_order(data);
    if (entry->format == EXIF_FORMAT_SHORT)
        exif_set_short(entry->data, order, ExifShort(value));
    else if (entry->format == EXIF_FORMAT_LONG)
        exif_set_long(entry->data, order, ExifLong(value));
}

// A value already within a ten-thousandth is left as the source wrote it;
// another is written in thousandths, as the engine writes it.
void setRational(ExifData *data, ExifIfd ifd, ExifTag tag, double value)
{
    ExifEntry *entry = entryFor(data, ifd, tag);
    if (!entry->data || entry->components < 1 || entry->format != EXIF_FORMAT_RATIONAL)
        return;
    const ExifByteOrder order = exif_data_get_byte_order(data);
    const ExifRational old = exif_get_rational(entry->data, order);
    // A zero denominator counts as 0, so such a value is replaced unless the new one is about 0 as
    // well.
    const double oldValue = old.denominator == 0 ? 0 : double(old.numerator) / old.denominator;
    // A source's 72/1 stays for 72.0, while 300.5 over it is written as 300500/1000. Digits beyond
    // the thousandths are cut off, not rounded.
    if (std::abs(oldValue - value) > 0.0001)
        exif_set_rational(entry->data, order, ExifRational{ExifLong(value * 1000), 1000});
}

// The engine's resolution is in pixels a millimetre; EXIF's in the unit the
// picture's file gave, inches unless it said otherwise.
void setResolution(ExifData *data, const VImage &picture)
{
    // EXIF's codes for the unit: 1 none, 2 inch, 3 centimetre. The factor beside it turns pixels a
    // millimetre into that unit: 4 a millimetre are 101.6 an inch or 40 a centimetre.
    int unit = 2;
    double perMillimetre = 25.4;
    if (picture.get_typeof(VIPS_META_RESOLUTION_UNIT)) {
        const QByteArray given(picture.get_string(VIPS_META_RESOLUTION_UNIT));
        if (given.startsWith("cm")) {
            unit = 3;
            perMillimetre = 10;
        } else if (given.startsWith("none")) {
            unit = 1;
            perMillimetre = 1;
        }
    }
    setRational(data, EXIF_IFD_0, EXIF_TAG_X_RESOLUTION, picture.xres() * perMillimetre);
    setRational(data, EXIF_IFD_0, EXIF_TAG_Y_RESOLUTION, picture.yres() * perMillimetre);
    // The unit has to come from the same branch as the factor, or the two numbers above would be
    // read at the wrong scale.
    setNumber(data, EXIF_IFD_0, EXIF_TAG_RESOLUTION_UNIT, unit);
}

void dropThumbnail(ExifData *data)
{
    // Works only on data made with our allocator, as loadedBlock makes it. The pointer and size
    // are cleared so that the save writes no thumbnail and libexif does not free the block a
    // second time.
    release(data->data);
    data->data = nullptr;
    data->size = 0;
}

QByteArray savedBlock(ExifData *data)
{
    unsigned char *bytes = nullptr;
    unsigned int length = 0;
    exif_data_save_data(data, &bytes, &length);
    // A deep copy, so libexif's buffer can be freed straight after. If the save gave nothing, the
    // pointer is null and the length 0, which makes an empty array.
    const QByteArray block(reinterpret_cast<const char *>(bytes), qsizetype(length));
    release(bytes);
    if (block.isEmpty())
        throw vips::VError("exif: the EXIF block could not be written\n");
    return block;
}

} // namespace

QByteArray rebuiltExifBlock(const VImage &picture)
{
    if (!picture.get_typeof(VIPS_META_EXIF_NAME))
        return QByteArray();
    size_t length = 0;
    const void *bytes = picture.get_blob(VIPS_META_EXIF_NAME, &length);
    const OwnedExifData data = loadedBlock(QByteArray(static_cast<const char *>(bytes), qsizetype(length)));
    // Removal comes before the setters: an entry they add, such as an orientation, may have no
    // field in the picture and would be taken out again.
    removeEntriesWithoutField(data.get(), picture);
    setResolution(data.get(), picture);
    setNumber(data.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, picture.width());
    setNumber(data.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, picture.height());
    // The engine gives 1, upright, for a picture without an orientation.
    setNumber(data.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION, vips_image_get_orientation(picture.get_image()));
    dropThumbnail(data.get());
    return savedBlock(data.get());
}

namespace {

// The entries of one IFD of a TIFF structure, each with its value's own bytes.
struct IfdEntry
{
    quint16 tag;
    quint16 type;
    // The number of values, not of bytes: three SHORTs count 3 and take 6 bytes.
    quint32 count;
    // Kept undecoded in the source's byte order, so it may only be written into a block of that
    // same order.
    QByteArray value;
};

constexpr quint16 exifIfdPointer = 0x8769;
// Values beyond this are descriptions and notes, not the dates, camera and
// copyright that leave with a picture.
constexpr qsizetype largestKeptValue = 4096;

// Reads a TIFF structure whose offsets count from its first byte, so any "Exif" header must be cut
// off before. Check isValid first: firstIfd reads bytes 4 to 7 without a check of its own.
class TiffData
{
public:
    explicit TiffData(const QByteArray &tiff) : bytes(tiff), little(tiff.startsWith("II")) {}
    bool isValid() const { return bytes.size() >= 8 && (bytes.startsWith("II*\0") || bytes.startsWith("MM\0*")); }
    bool isLittleEndian() const { return little; }
    quint32 firstIfd() const { return u32(4); }

    QList<IfdEntry> entries(quint32 ifd) const
    {
        // Bytes of one value, indexed by TIFF type 1 to 12; type 5, a rational, takes 8. Index 0
        // only fills the place, as entries of type 0 are skipped.
        static const int typeBytes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
        QList<IfdEntry> found;
        // The sums are made in 64 bits, since an offset near the top of 32 bits would otherwise
        // wrap round and pass the check.
        if (qint64(ifd) + 2 > bytes.size())
            return found;
        const int count = u16(ifd);
        for (int i = 0; i < count; ++i) {
            // Each entry takes 12 bytes after the 2 of the count: in an IFD at 8, the second entry
            // is at 8 + 2 + 12 = 22.
            const qint64 at = qint64(ifd) + 2 + 12 * i;
            if (at + 12 > bytes.size())
                break;
            IfdEntry entry{u16(at), u16(at + 2), u32(at + 4), QByteArray()};
            if (entry.type == 0 || entry.type > 12)
                continue;
            const qint64 length = qint64(typeBytes[entry.type]) * entry.count;
            // Up to 4 bytes sit in the entry itself; for longer values that place holds their
            // offset. One SHORT (2 bytes) is inline, one rational (8 bytes) is elsewhere.
            const qint64 from = length <= 4 ? at + 8 : qint64(u32(at + 8));
            // Only this entry is dropped; the ones after it may still be readable.
            if (length > largestKeptValue || from + length > bytes.size())
                continue;
            entry.value = bytes.mid(from, length);
            found << entry;
        }
        return found;
    }

private:
    quint16 u16(qint64 at) const
    {
        // No bounds check here: callers have made sure that the bytes exist. The Qt calls read
        // from any alignment.
        return little ? qFromLittleEndian<quint16>(bytes.constData() + at) : qFromBigEndian<quint16>(bytes.constData() + at);
    }
    quint32 u32(qint64 at) const
    {
        return little ? qFromLittleEndian<quint32>(bytes.constData() + at) : qFromBigEndian<quint32>(bytes.constData() + at);
    }

    QByteArray bytes;
    bool little;
};

class TiffWriter
{
public:
    explicit TiffWriter(bool little) : little(little) {}
    QByteArray u16(quint16 value) const
    {
        QByteArray out(2, '\0');
        little ? qToLittleEndian(value, out.data()) : qToBigEndian(value, out.data());
        return out;
    }
    QByteArray u32(quint32 value) const
    {
        QByteArray out(4, '\0');
        little ? qToLittleEndian(value, out.data()) : qToBigEndian(value, out.data());
        return out;
    }
    // An IFD written at offset, its larger values after it; no next IFD.
    QByteArray ifd(const QList<IfdEntry> &entries, quint32 offset) const
    {
        QByteArray table = u16(quint16(entries.size()));
        QByteArray values;
        // Larger values start after the count, the entries and the 4 bytes of the next IFD's
        // offset: for three entries at offset 8, at 8 + 2 + 36 + 4 = 50.
        const quint32 valuesAt = offset + 2 + 12 * quint32(entries.size()) + 4;
        for (const IfdEntry &entry : entries) {
            table += u16(entry.tag) + u16(entry.type) + u32(entry.count);
            if (entry.value.size() <= 4) {
                // Short values stand at the start of the 4 bytes in either byte order, so the
                // padding goes after them.
                table += entry.value + QByteArray(4 - entry.value.size(), '\0');
            } else {
                table += u32(valuesAt + quint32(values.size()));
                values += entry.value;
                // TIFF wants values at even offsets. The padding byte is not in the entry's count.
                if (values.size() & 1)
                    values += '\0';
            }
        }
        return table + u32(0) + values;
    }

private:
    bool little;
};

} // namespace

QByteArray compactExifBlock(const QByteArray &block)
{
    const TiffData tiff(block.startsWith("Exif") ? block.mid(6) : block);
    if (!tiff.isValid())
        return QByteArray();
    // Pointers to what never leaves (GPS, interoperability) and the maker's notes
    // stay behind.
    const auto kept = [](const IfdEntry &entry) {
        return entry.tag != 0x8825 && entry.tag != 0xa005 && entry.tag != 0x927c;
    };
    QList<IfdEntry> main;
    QList<IfdEntry> photo;
    for (const IfdEntry &entry : tiff.entries(tiff.firstIfd())) {
        // The old offset means nothing in the new block, so the pointer is followed but not
        // copied.
        if (entry.tag == exifIfdPointer && entry.value.size() == 4) {
            const quint32 at = tiff.isLittleEndian() ? qFromLittleEndian<quint32>(entry.value.constData())
                                                     : qFromBigEndian<quint32>(entry.value.constData());
            for (const IfdEntry &photoEntry : tiff.entries(at)) {
                if (kept(photoEntry))
                    photo << photoEntry;
            }
        } else if (kept(entry)) {
            main << entry;
        }
    }
    if (main.isEmpty() && photo.isEmpty())
        return QByteArray();
    const TiffWriter writer(tiff.isLittleEndian());
    // A placeholder of four zero bytes: where the photo IFD goes is known only once the main IFD
    // has been laid out.
    if (!photo.isEmpty())
        main << IfdEntry{exifIfdPointer, 4, 1, QByteArray(4, '\0')};
    // TIFF asks for ascending tags, and the pointer was just added at the end. Its final index is
    // also needed for the patch below.
    std::sort(main.begin(), main.end(), [](const IfdEntry &a, const IfdEntry &b) { return a.tag < b.tag; });
    QByteArray mainIfd = writer.ifd(main, 8);
    QByteArray out = QByteArray(tiff.isLittleEndian() ? "II*\0" : "MM\0*", 4) + writer.u32(8);
    if (!photo.isEmpty()) {
        // With an orientation and the pointer, the main IFD takes 2 + 24 + 4 = 30 bytes, so the
        // photo IFD starts at 8 + 30 = 38. The pointer is entry 1, its value at byte 2 + 12 + 8 =
        // 22 of the main IFD. Replacing 4 bytes by 4 keeps that layout.
        const quint32 photoAt = quint32(out.size() + mainIfd.size());
        for (qsizetype i = 0; i < main.size(); ++i) {
            if (main.at(i).tag == exifIfdPointer)
                mainIfd.replace(2 + 12 * i + 8, 4, writer.u32(photoAt));
        }
        out += mainIfd + writer.ifd(photo, photoAt);
    } else {
        out += mainIfd;
    }
    return QByteArray("Exif\0\0", 6) + out;
}

QList<QByteArray> exifBlockFields(const QByteArray &block)
{
    QList<QByteArray> fields;
    if (!block.startsWith(QByteArray("Exif\0\0", 6)))
        return fields;
    const std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(exif_data_new(), exif_data_unref);
    // Not an empty list, which would tell the caller that the block holds nothing.
    if (!data)
        return {QByteArrayLiteral("exif-ifd0-unknown")};
    // Keeps the load from adding the entries the standard requires. Unlike loadedBlock, no fix
    // follows, so only the block's own entries are listed.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char *>(block.constData()), unsigned(block.size()));
    for (int ifd = 0; ifd < EXIF_IFD_COUNT; ++ifd) {
        const ExifContent *content = data->ifd[ifd];
        for (unsigned int i = 0; i < content->count; ++i) {
            const QByteArray name = fieldName(content->entries[i], ExifIfd(ifd));
            fields.append(name.isEmpty() ? "exif-ifd" + QByteArray::number(ifd) + "-unknown" : name);
        }
    }
    // libexif keeps the thumbnail apart from the entries, so the loop above does not meet it.
    if (data->data && data->size > 0)
        fields.append(QByteArrayLiteral("exif-ifd1-thumbnail"));
    return fields;
}
