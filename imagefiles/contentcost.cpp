#include "contentcost.h"

#include <QIODevice>
#include <QSet>
#include <QtEndian>

#include <cstring>

#include <zlib.h>

#include "filebytes.h"
#include "formatpolicy.h"
#include "heifitems.h"

namespace {

// A file's bytes one at a time, read from the device a piece at a time: for walks
// that step a few bytes at once.
class ByteReader
{
public:
    explicit ByteReader(QIODevice &file) : file(file) {}
    // The byte at position; -1 beyond the file's end.
    int at(qint64 position)
    {
        if (position < start || position >= start + piece.size()) {
            piece = readAt(file, position, 64 * 1024);
            start = position;
        }
        return position - start < piece.size() ? uchar(piece.at(position - start)) : -1;
    }

private:
    QIODevice &file;
    QByteArray piece;
    qint64 start = 0;
};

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
            const QByteArray placement = readAt(file, at + 8, 16);
            if (placement.size() == 16)
                cost->animationPixels += (qint64(le24(placement, 6)) + 1) * (le24(placement, 9) + 1);
            at += 8 + 16;
            continue;
        }
        if (type == "VP8 " || type == "VP8L" || type == "ALPH")
            cost->pictureBytes += length;
        at += 8 + length + (length & 1);
    }
    cost->frames = qMax(1, animationFrames);
}

// Where the end-of-image marker starts in piece, or -1. Coded data holds a 0xff byte
// every few hundred bytes, each one found with memchr: a photo's megabytes are passed
// at memory speed, where QByteArray::indexOf's search for two bytes took 6 ms a photo.
qsizetype endOfImageIn(const QByteArray &piece)
{
    const char *start = piece.constData();
    const char *end = start + piece.size();
    for (const char *at = start; (at = static_cast<const char *>(std::memchr(at, 0xff, end - at))); ++at) {
        if (at + 1 < end && at[1] == char(0xd9))
            return at - start;
    }
    return -1;
}

// Where the coded data of a JPEG from its first scan on ends: after its end-of-image
// marker, which coded data cannot hold, or at the file's end. What follows (a
// phone's video, padding) pays for no pixel of the picture.
qint64 jpegDataEnd(QIODevice &file, qint64 from)
{
    if (!file.seek(from))
        return file.size();
    char before = 0;
    for (qint64 at = from;;) {
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty())
            return file.size();
        if (before == char(0xff) && piece.at(0) == char(0xd9))
            return at + 1;
        const qsizetype marker = endOfImageIn(piece);
        if (marker >= 0)
            return at + marker + 2;
        before = piece.back();
        at += piece.size();
    }
}

void walkJpeg(QIODevice &file, ContentCost *cost)
{
    qint64 metadata = 0;
    qint64 at = 2;
    while (at + 4 <= file.size()) {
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
    cost->pictureBytes = jpegDataEnd(file, at) - metadata;
}

// The sub-blocks from at on, to the empty one that ends them; where they end.
qint64 gifSubBlocksEnd(ByteReader &bytes, qint64 at)
{
    for (int size = bytes.at(at); size > 0; size = bytes.at(at))
        at += 1 + size;
    return at + 1;
}

// A GIF's coded picture is its frames' colours and LZW data; extensions (comments,
// application blocks) pay for none.
void walkGif(QIODevice &file, ContentCost *cost)
{
    ByteReader bytes(file);
    const auto colourTable = [&](qint64 packedAt) {
        const int packed = bytes.at(packedAt);
        return packed >= 0 && (packed & 0x80) ? 3 * (2 << (packed & 7)) : 0;
    };
    qint64 picture = 0;
    bool framed = false;
    for (qint64 at = 13 + colourTable(10); at < file.size();) {
        const int introducer = bytes.at(at);
        if (introducer == 0x21) {
            at = gifSubBlocksEnd(bytes, at + 2);
        } else if (introducer == 0x2c) {
            // A frame's own colours are its picture as much as its data is.
            const qint64 frame = at + 10;
            at = gifSubBlocksEnd(bytes, frame + colourTable(at + 9) + 1);
            picture += qMin(at, file.size()) - frame;
            framed = true;
        } else {
            break;
        }
    }
    if (framed)
        cost->pictureBytes = picture;
}

// In JPEG XL's box container the codestream is in jxlc or jxlp boxes; the others
// hold metadata, or anything at all.
void walkJpegXlContainer(QIODevice &file, ContentCost *cost)
{
    qint64 picture = 0;
    for (qint64 at = 0;;) {
        const BoxHeader box = boxHeaderAt(file, at);
        if (box.size == 0)
            break;
        if (box.type == "jxlc" || box.type == "jxlp")
            picture += box.size - box.headerSize;
        at += box.size;
    }
    cost->pictureBytes = picture;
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
        walkWebp(file, mostAnimationFrames, &cost);
    else if (start.startsWith("\xff\xd8"))
        walkJpeg(file, &cost);
    else if (start.startsWith("GIF87a") || start.startsWith("GIF89a"))
        walkGif(file, &cost);
    else if (start.mid(4, 4) == "ftyp")
        cost.pictureBytes = heifPictureBytes(file);
    else if (start.startsWith(QByteArray::fromHex("0000000c4a584c200d0a870a")))
        walkJpegXlContainer(file, &cost);
    else if (start.startsWith("II*") || start.startsWith("MM\0*"))
        walkTiff(file, mostFrames, &cost);
    return cost;
}
