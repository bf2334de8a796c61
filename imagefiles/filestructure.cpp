#include "filestructure.h"

#include <QIODevice>
#include <QtEndian>

#include <climits>

#include "filebytes.h"

namespace {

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

} // namespace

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
