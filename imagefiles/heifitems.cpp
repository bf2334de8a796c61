#include "heifitems.h"

#include <QBuffer>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QSet>

#include "filebytes.h"

namespace {

// Reads the fields of an ISO base media box from its bytes, in order; past the end it
// reads zeros and is no longer whole.
class BoxFields
{
public:
    explicit BoxFields(const QByteArray &bytes, qsizetype at = 0) : bytes(bytes), at(at) {}
    quint64 number(int size)
    {
        if (size == 0)
            return 0;
        if (at + size > bytes.size()) {
            at = bytes.size();
            whole = false;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | uchar(bytes.at(at + i));
        at += size;
        return value;
    }
    QByteArray type()
    {
        const QByteArray four = bytes.mid(at, 4);
        number(4);
        return four;
    }
    bool isWhole() const { return whole; }

private:
    const QByteArray &bytes;
    qsizetype at;
    bool whole = true;
};

// The boxes inside the box content from at on: each one's type and content.
QList<QPair<QByteArray, QByteArray>> childBoxes(QByteArray content, qint64 at)
{
    QBuffer inside(&content);
    inside.open(QIODevice::ReadOnly);
    QList<QPair<QByteArray, QByteArray>> boxes;
    for (BoxHeader box = boxHeaderAt(inside, at); box.size > 0; box = boxHeaderAt(inside, at)) {
        boxes.append({box.type, content.mid(at + box.headerSize, box.size - box.headerSize)});
        at += box.size;
    }
    return boxes;
}

// The items an item information box says hold metadata (EXIF, XMP), not picture.
QSet<quint32> metadataItems(const QByteArray &iinf)
{
    QSet<quint32> metadata;
    BoxFields fields(iinf);
    const int version = int(fields.number(1));
    fields.number(3);
    fields.number(version == 0 ? 2 : 4);
    const qsizetype entries = version == 0 ? 6 : 8;
    for (const auto &[type, infe] : childBoxes(iinf, entries)) {
        BoxFields entry(infe);
        const int entryVersion = int(entry.number(1));
        entry.number(3);
        if (type != "infe" || entryVersion < 2)
            continue;
        const quint32 item = quint32(entry.number(entryVersion == 2 ? 2 : 4));
        entry.number(2);
        const QByteArray itemType = entry.type();
        if (itemType == "Exif" || itemType == "mime" || itemType == "uri ")
            metadata.insert(item);
    }
    return metadata;
}

// The bytes the item location box places for every item but those of metadata;
// -1 when it cannot be read whole.
qint64 locatedPictureBytes(const QByteArray &iloc, const QSet<quint32> &metadata, qint64 fileBytes)
{
    BoxFields fields(iloc);
    const int version = int(fields.number(1));
    fields.number(3);
    const int sizes = int(fields.number(1));
    const int offsetSize = sizes >> 4, lengthSize = sizes & 15;
    const int more = int(fields.number(1));
    const int baseOffsetSize = more >> 4, indexSize = version > 0 ? more & 15 : 0;
    const quint64 items = fields.number(version < 2 ? 2 : 4);
    qint64 picture = 0;
    for (quint64 i = 0; i < items && fields.isWhole(); ++i) {
        const quint32 item = quint32(fields.number(version < 2 ? 2 : 4));
        if (version > 0)
            fields.number(2);
        fields.number(2);
        const qint64 base = qint64(qMin<quint64>(fields.number(baseOffsetSize), quint64(fileBytes)));
        const quint64 extents = fields.number(2);
        for (quint64 e = 0; e < extents && fields.isWhole(); ++e) {
            fields.number(indexSize);
            const qint64 offset = qint64(qMin<quint64>(fields.number(offsetSize), quint64(fileBytes)));
            const quint64 length = fields.number(lengthSize);
            // A length of 0 reaches the end of the file.
            const qint64 placed = length == 0 ? fileBytes - qMin(fileBytes, base + offset)
                                              : qint64(qMin<quint64>(length, quint64(fileBytes)));
            if (!metadata.contains(item))
                picture = qMin(fileBytes, picture + placed);
        }
    }
    return fields.isWhole() ? picture : -1;
}

} // namespace

qint64 heifPictureBytes(QIODevice &file)
{
    for (qint64 at = 0;;) {
        const BoxHeader box = boxHeaderAt(file, at);
        if (box.size == 0)
            return -1;
        // A meta box holds a few kilobytes of item information and locations.
        if (box.type == "meta" && box.size <= 16 * 1024 * 1024) {
            QByteArray iinf, iloc;
            for (const auto &[type, content] : childBoxes(readAt(file, at + box.headerSize, box.size - box.headerSize), 4)) {
                if (type == "iinf")
                    iinf = content;
                else if (type == "iloc")
                    iloc = content;
            }
            const qint64 picture = iloc.isEmpty() ? -1 : locatedPictureBytes(iloc, metadataItems(iinf), file.size());
            return picture > 0 ? picture : -1;
        }
        at += box.size;
    }
}
