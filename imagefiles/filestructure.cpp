#include "filestructure.h"

#include <QIODevice>
#include <QtEndian>

#include <QSet>

#include <climits>

#include <zlib.h>

namespace {

QByteArray readAt(QIODevice &file, qint64 at, qint64 length)
{
    if (!file.seek(at))
        return QByteArray();
    return file.read(length);
}

quint16 le16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 le32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Whether run-length coded rows, from codes on, reach the end of the picture or
// its last row before the data ends. bitsPerPixel is 4 or 8.
bool runLengthCodesComplete(const QByteArray &codes, int bitsPerPixel, qint64 rows)
{
    qint64 row = 0;
    qsizetype at = 0;
    while (at + 2 <= codes.size()) {
        const uchar count = uchar(codes.at(at));
        const uchar code = uchar(codes.at(at + 1));
        at += 2;
        if (count > 0)
            continue;
        if (code == 0) {
            if (++row >= rows)
                return true;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (at + 2 <= codes.size())
                row += uchar(codes.at(at + 1));
            at += 2;
        } else {
            // Literal pixels, padded to a whole 16-bit word.
            const qsizetype bytes = bitsPerPixel == 8 ? code : (code + 1) / 2;
            at += (bytes + 1) / 2 * 2;
        }
    }
    return false;
}

quint32 be32(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Inflates the zlib stream of length bytes at at, a piece at a time, counting what it
// makes up to one byte past most: a chunk's text is never held whole.
qint64 inflatedBytes(QIODevice &file, qint64 at, qint64 length, qint64 most)
{
    if (!file.seek(at))
        return 0;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    qint64 made = 0;
    QByteArray output(64 * 1024, '\0');
    int status = Z_OK;
    while (status == Z_OK && length > 0 && made <= most) {
        QByteArray input = file.read(qMin<qint64>(length, 64 * 1024));
        if (input.isEmpty())
            break;
        length -= input.size();
        stream.next_in = reinterpret_cast<Bytef *>(input.data());
        stream.avail_in = uInt(input.size());
        while (status == Z_OK && stream.avail_in > 0 && made <= most) {
            stream.next_out = reinterpret_cast<Bytef *>(output.data());
            stream.avail_out = uInt(output.size());
            status = inflate(&stream, Z_NO_FLUSH);
            made += output.size() - qint64(stream.avail_out);
            // A stream that makes nothing more from what it has is done with it.
            if (status == Z_BUF_ERROR)
                status = Z_OK;
            if (stream.avail_out == uInt(output.size()) && stream.avail_in > 0 && status == Z_OK)
                break;
        }
    }
    inflateEnd(&stream);
    return made;
}

// Where the compressed text of a zTXt, iTXt or iCCP chunk starts, after its name and
// flags; -1 when it holds none compressed.
int compressedTextStart(const QByteArray &type, const QByteArray &start)
{
    const int name = int(start.indexOf('\0'));
    if (name < 0)
        return -1;
    if (type == "zTXt" || type == "iCCP")
        return name + 2;
    // iTXt: its flag, method, language and translated keyword.
    if (start.size() < name + 3 || start.at(name + 1) == 0)
        return -1;
    const int language = int(start.indexOf('\0', name + 3));
    const int translated = language < 0 ? -1 : int(start.indexOf('\0', language + 1));
    return translated < 0 ? -1 : translated + 1;
}

void walkPng(QIODevice &file, qint64 mostInflatedBytes, ContentCost *cost)
{
    cost->pictureBytes = 0;
    for (qint64 at = 8; at + 12 <= file.size();) {
        const QByteArray header = readAt(file, at, 8);
        if (header.size() < 8)
            break;
        const qint64 length = be32(header, 0);
        const QByteArray type = header.mid(4, 4);
        if (type == "IDAT" || type == "fdAT") {
            cost->pictureBytes += length;
        } else if (type == "zTXt" || type == "iTXt" || type == "iCCP") {
            const QByteArray start = readAt(file, at + 8, qMin<qint64>(length, 400));
            const int text = compressedTextStart(type, start);
            const qint64 left = mostInflatedBytes - cost->inflatedMetadataBytes;
            if (text >= 0 && text < length)
                cost->inflatedMetadataBytes += inflatedBytes(file, at + 8 + text, length - text, left);
            if (cost->inflatedMetadataBytes > mostInflatedBytes)
                return;
        } else if (type == "IEND") {
            return;
        }
        at += 12 + length;
    }
}

// A frame's chunks follow its 16 bytes of placement and end where it ends: walked
// flat, each frame's placement is skipped and its chunks counted as the file's.
void walkWebp(QIODevice &file, int mostFrames, ContentCost *cost)
{
    cost->pictureBytes = 0;
    int animationFrames = 0;
    for (qint64 at = 12; at + 8 <= file.size() && animationFrames <= mostFrames;) {
        const QByteArray header = readAt(file, at, 8);
        if (header.size() < 8)
            break;
        const qint64 length = le32(header, 4);
        const QByteArray type = header.left(4);
        if (type == "ANMF") {
            ++animationFrames;
            at += 8 + 16;
            continue;
        }
        if (type == "VP8 " || type == "VP8L" || type == "ALPH")
            cost->pictureBytes += length;
        at += 8 + length + (length & 1);
    }
    cost->frames = qMax(1, animationFrames);
}

void walkJpeg(QIODevice &file, ContentCost *cost)
{
    qint64 metadata = 0;
    for (qint64 at = 2; at + 4 <= file.size();) {
        const QByteArray header = readAt(file, at, 4);
        if (header.size() < 4 || uchar(header.at(0)) != 0xff)
            return;
        const uchar marker = uchar(header.at(1));
        if (marker == 0xff) {
            ++at;
            continue;
        }
        const qint64 length = qFromBigEndian<quint16>(header.constData() + 2);
        if (marker == 0xda)
            break;
        if ((marker >= 0xe0 && marker <= 0xef) || marker == 0xfe)
            metadata += 2 + length;
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            const QByteArray sof = readAt(file, at + 4, length - 2);
            const int components = sof.size() >= 6 ? uchar(sof.at(5)) : 0;
            if (sof.size() < 6 + 3 * components)
                return;
            const qint64 height = qFromBigEndian<quint16>(sof.constData() + 1);
            const qint64 width = qFromBigEndian<quint16>(sof.constData() + 3);
            int mostH = 1, mostV = 1;
            for (int c = 0; c < components; ++c) {
                mostH = qMax(mostH, uchar(sof.at(6 + 3 * c + 1)) >> 4);
                mostV = qMax(mostV, uchar(sof.at(6 + 3 * c + 1)) & 15);
            }
            cost->jpegCoefficientBytes = 0;
            for (int c = 0; c < components; ++c) {
                const int h = qMax(1, uchar(sof.at(6 + 3 * c + 1)) >> 4);
                const int v = qMax(1, uchar(sof.at(6 + 3 * c + 1)) & 15);
                const qint64 blocksWide = (width * h + 8 * mostH - 1) / (8 * mostH);
                const qint64 blocksHigh = (height * v + 8 * mostV - 1) / (8 * mostV);
                cost->jpegCoefficientBytes += blocksWide * blocksHigh * 64 * 2;
            }
        }
        at += 2 + length;
    }
    cost->pictureBytes = file.size() - metadata;
}

void walkTiff(QIODevice &file, int mostFrames, ContentCost *cost)
{
    const QByteArray header = readAt(file, 0, 8);
    const bool little = header.startsWith("II");
    const auto number = [little](const QByteArray &bytes, int at, int size) -> quint32 {
        if (size == 2)
            return little ? qFromLittleEndian<quint16>(bytes.constData() + at) : qFromBigEndian<quint16>(bytes.constData() + at);
        return little ? qFromLittleEndian<quint32>(bytes.constData() + at) : qFromBigEndian<quint32>(bytes.constData() + at);
    };
    // BigTIFF's 8-byte offsets are not walked.
    if (header.size() < 8 || number(header, 2, 2) != 42)
        return;
    QSet<qint64> seen;
    int pages = 0;
    for (qint64 at = number(header, 4, 4); at > 0 && !seen.contains(at) && pages <= mostFrames;) {
        seen.insert(at);
        const QByteArray count = readAt(file, at, 2);
        if (count.size() < 2)
            break;
        ++pages;
        const QByteArray next = readAt(file, at + 2 + 12 * qint64(number(count, 0, 2)), 4);
        at = next.size() == 4 ? number(next, 0, 4) : 0;
    }
    cost->frames = qMax(1, pages);
}

} // namespace

ContentCost contentCost(QIODevice &file, int mostFrames, qint64 mostInflatedBytes)
{
    ContentCost cost;
    const QByteArray start = readAt(file, 0, 12);
    if (start.startsWith("\x89PNG\r\n\x1a\n"))
        walkPng(file, mostInflatedBytes, &cost);
    else if (start.startsWith("RIFF") && start.mid(8, 4) == "WEBP")
        walkWebp(file, mostFrames, &cost);
    else if (start.startsWith("\xff\xd8"))
        walkJpeg(file, &cost);
    else if (start.startsWith("II*") || start.startsWith("MM\0*"))
        walkTiff(file, mostFrames, &cost);
    return cost;
}

QSize iconPngSize(QIODevice &file)
{
    const QByteArray directory = readAt(file, 0, 6 + 16);
    if (directory.size() < 22 || le16(directory, 4) == 0)
        return QSize();
    const QByteArray start = readAt(file, le32(directory, 6 + 12), 24);
    if (start.size() < 24 || !start.startsWith("\x89PNG\r\n\x1a\n") || start.mid(12, 4) != "IHDR")
        return QSize();
    const quint32 width = qFromBigEndian<quint32>(start.constData() + 16);
    const quint32 height = qFromBigEndian<quint32>(start.constData() + 20);
    // Beyond what a size holds, it is as much a bomb as the largest it holds.
    return QSize(int(qMin<quint32>(width, INT_MAX)), int(qMin<quint32>(height, INT_MAX)));
}

bool bitmapIsCutShort(QIODevice &file)
{
    const QByteArray header = readAt(file, 0, 14 + 40);
    if (header.size() < 14 + 12 || !header.startsWith("BM"))
        return false;
    const qint64 pixelsAt = le32(header, 10);
    const quint32 infoSize = le32(header, 14);
    qint64 width, height;
    int bitsPerPixel;
    quint32 compression = 0;
    if (infoSize == 12) {
        width = le16(header, 18);
        height = le16(header, 20);
        bitsPerPixel = le16(header, 24);
    } else {
        if (header.size() < 14 + 40)
            return true;
        width = qint32(le32(header, 18));
        height = qAbs(qint64(qint32(le32(header, 22))));
        bitsPerPixel = le16(header, 28);
        compression = le32(header, 30);
    }
    enum { Rle8 = 1, Rle4 = 2 };
    if (file.size() < pixelsAt)
        return true;
    if (compression == Rle8 || compression == Rle4) {
        const QByteArray codes = readAt(file, pixelsAt, file.size() - pixelsAt);
        return !runLengthCodesComplete(codes, compression == Rle8 ? 8 : 4, height);
    }
    // Other compressions (JPEG, PNG inside) Qt's reader refuses itself.
    const qint64 stride = (qAbs(width) * bitsPerPixel + 31) / 32 * 4;
    return file.size() < pixelsAt + stride * height;
}

int jpegScanCount(const QByteArray &jpeg)
{
    int scans = 0;
    qsizetype at = 2;
    const qsizetype size = jpeg.size();
    while (at + 4 <= size) {
        if (uchar(jpeg.at(at)) != 0xff) {
            ++at;
            continue;
        }
        const uchar marker = uchar(jpeg.at(at + 1));
        // Fill bytes, stuffed zeros and restart markers belong to the coded data.
        if (marker == 0xff) {
            ++at;
            continue;
        }
        if (marker == 0x00 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        if (marker == 0xd9)
            break;
        const qsizetype length = qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        if (marker == 0xda)
            ++scans;
        // A segment's own bytes (an EXIF thumbnail among them) are no scans; the coded
        // data after a scan's header is walked byte by byte to its next marker.
        at += 2 + length;
    }
    return scans;
}
