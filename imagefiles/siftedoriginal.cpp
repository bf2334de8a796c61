#include "siftedoriginal.h"

#include <QtEndian>

#include <zlib.h>

#include "metadatapolicy.h"

namespace {

constexpr uchar startOfScan = 0xda;
constexpr uchar endOfImage = 0xd9;

bool segmentSays(const QByteArray &jpeg, qsizetype at, qsizetype length, const char *signature)
{
    const qsizetype size = qsizetype(qstrlen(signature)) + 1;
    return length >= 2 + size && jpeg.mid(at + 4, size) == QByteArray(signature, size);
}

// The segments that stay whatever the rules: JFIF and Adobe say how the colours are
// coded, the profile what they mean.
bool keptApplicationSegment(const QByteArray &jpeg, qsizetype at, qsizetype length)
{
    const uchar marker = uchar(jpeg.at(at + 1));
    return (marker == 0xe0 && segmentSays(jpeg, at, length, "JFIF"))
           || (marker == 0xe2 && segmentSays(jpeg, at, length, "ICC_PROFILE"))
           || (marker == 0xee && jpeg.mid(at + 4, 5) == "Adobe");
}

// Where the coded data of a scan starting at at ends: at the first marker that is
// neither a stuffed zero, a fill byte nor a restart marker.
qsizetype endOfCodedData(const QByteArray &jpeg, qsizetype at)
{
    const qsizetype size = jpeg.size();
    while (at + 1 < size) {
        if (uchar(jpeg.at(at)) != 0xff) {
            ++at;
            continue;
        }
        const uchar next = uchar(jpeg.at(at + 1));
        if (next == 0x00 || next == 0xff || (next >= 0xd0 && next <= 0xd7)) {
            at += next == 0xff ? 1 : 2;
            continue;
        }
        return at;
    }
    return size;
}

QByteArray siftedJpeg(const QByteArray &jpeg, MetadataPolicy metadata)
{
    const QByteArray exif = siftedExifBlock(jpeg, metadata);
    bool exifWritten = false;
    QByteArray sifted = jpeg.left(2);
    const qsizetype size = jpeg.size();
    qsizetype at = 2;
    while (at + 1 < size) {
        if (uchar(jpeg.at(at)) != 0xff)
            return QByteArray();
        const uchar marker = uchar(jpeg.at(at + 1));
        if (marker == 0xff) {
            ++at;
            continue;
        }
        if (marker == endOfImage)
            return sifted + jpeg.mid(at, 2);
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            sifted += jpeg.mid(at, 2);
            at += 2;
            continue;
        }
        if (at + 4 > size)
            return QByteArray();
        const qsizetype length = qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        if (length < 2 || at + 2 + length > size)
            return QByteArray();
        const bool metadataSegment = (marker >= 0xe0 && marker <= 0xef) || marker == 0xfe;
        if (marker == 0xe1 && segmentSays(jpeg, at, length, "Exif") && !exifWritten) {
            // A JPEG segment holds at most 65533 bytes.
            if (!exif.isEmpty() && exif.size() <= 65533) {
                sifted += "\xff\xe1";
                sifted += char((exif.size() + 2) >> 8);
                sifted += char((exif.size() + 2) & 0xff);
                sifted += exif;
            }
            exifWritten = true;
        } else if (!metadataSegment || keptApplicationSegment(jpeg, at, length)) {
            sifted += jpeg.mid(at, 2 + length);
        }
        at += 2 + length;
        if (marker == startOfScan) {
            const qsizetype end = endOfCodedData(jpeg, at);
            sifted += jpeg.mid(at, end - at);
            at = end;
        }
    }
    // A file cut short before its end marker is damaged: it is not written again.
    return QByteArray();
}

// The chunks that make the picture, say what its colours mean, how large it prints
// and how it moves; the EXIF chunk comes sifted, every other (text, XMP, times,
// private chunks) goes.
bool keptChunk(const QByteArray &type)
{
    static const QList<QByteArray> kept = {"IHDR", "PLTE", "IDAT", "IEND", "tRNS", "gAMA", "cHRM", "sRGB",
                                           "iCCP", "sBIT", "bKGD", "pHYs", "cICP", "mDCv", "cLLi", "acTL",
                                           "fcTL", "fdAT"};
    return kept.contains(type);
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += type + data;
    const QByteArray checked = type + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(::crc32(0, reinterpret_cast<const Bytef *>(checked.constData()), uInt(checked.size()))),
                          crc.data());
    return chunk + crc;
}

QByteArray siftedPng(const QByteArray &png, MetadataPolicy metadata)
{
    QByteArray sifted = png.left(8);
    const qsizetype size = png.size();
    qsizetype at = 8;
    while (at + 12 <= size) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        if (length > size - at - 12)
            return QByteArray();
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "eXIf") {
            const QByteArray exif = siftedExifBlock(png, metadata);
            if (exif.startsWith(QByteArray("Exif\0\0", 6)))
                sifted += pngChunk(type, exif.mid(6));
        } else if (keptChunk(type)) {
            sifted += png.mid(at, 12 + length);
        }
        at += 12 + length;
        if (type == "IEND")
            return sifted;
    }
    return QByteArray();
}

} // namespace

QByteArray siftedOriginal(const QByteArray &original, MetadataPolicy metadata)
{
    if (original.startsWith("\xff\xd8\xff"))
        return siftedJpeg(original, metadata);
    if (original.startsWith("\x89PNG\r\n\x1a\n"))
        return siftedPng(original, metadata);
    return QByteArray();
}
