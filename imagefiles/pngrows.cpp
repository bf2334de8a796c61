/*
 * Takes a PNG apart into chunks and plain rows of samples, and puts rows back together into a PNG.
 * For reading, pngChunks splits the file and readPngPixels joins, inflates and unfilters the pixel
 * data into a PngPixels. For writing, filteredRows produces the bytes to compress, the caller
 * compresses them, and pngOf wraps the result in chunks. Filtering and unfiltering share one
 * predictor, which makes each the exact inverse of the other.
 */
#include "pngrows.h"

#include <QtEndian>

#include <cstdlib>
#include <vector>

#include <zlib.h>

namespace {

const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

// The length field counts data alone, while the CRC covers type and data but not the length. An
// empty IEND therefore still takes 12 bytes: 4 of length, 4 of type, 4 of CRC.
QByteArray chunkBytes(const QByteArray &type, const QByteArray &data)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(data.size()), bytes.data());
    bytes += type + data;
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.constData() + 4),
                            uInt(bytes.size() - 4));
    QByteArray crcBytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(crc), crcBytes.data());
    return bytes + crcBytes;
}

// Zero stands for a colour type PNG does not define; readPngPixels refuses the file on it.
int channelsOf(int colourType)
{
    switch (colourType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    }
    return 0;
}

// Picks the neighbour nearest to left + up - upLeft. Ties go to left, then up, an order the PNG
// format fixes, so changing it would garble pixels. With left 10, up 20 and upLeft 15 the estimate
// is 15, and upLeft wins at distance 0.
int paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// What a row's filter (1 to 4) predicts a byte to be from its neighbours; filter 0
// predicts nothing.
int predicted(int filter, int left, int up, int upLeft)
{
    switch (filter) {
    case 1:
        return left;
    case 2:
        return up;
    case 3:
        // The sum is taken in int, as the format asks: 200 and 100 give 150, where a sum cut to a
        // byte would give 22.
        return (left + up) / 2;
    case 4:
        return paeth(left, up, upLeft);
    default:
        return 0;
    }
}

// Undoes the filters of the inflated rows into storage's rows; false when they are malformed.
bool unfilter(const QByteArray &filtered, PngPixels *storage)
{
    const qsizetype rowBytes = storage->rowBytes();
    const int back = storage->pixelBytes();
    // This check keeps every read in the loop below inside filtered.
    if (filtered.size() != (rowBytes + 1) * storage->height)
        return false;
    storage->rows = QByteArray(rowBytes * storage->height, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(storage->rows.data());
    const auto *in = reinterpret_cast<const uchar *>(filtered.constData());
    for (int y = 0; y < storage->height; ++y) {
        const uchar filter = in[y * (rowBytes + 1)];
        if (filter > 4)
            return false;
        const uchar *source = in + y * (rowBytes + 1) + 1;
        uchar *row = out + y * rowBytes;
        const uchar *above = y > 0 ? row - rowBytes : nullptr;
        for (qsizetype i = 0; i < rowBytes; ++i) {
            // Neighbours are read from the output, since filters predict from restored bytes; rows
            // must therefore be undone from top to bottom and left to right. Neighbours outside
            // the picture count as 0.
            const int left = i >= back ? row[i - back] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = above && i >= back ? above[i - back] : 0;
            // The cast wraps modulo 256: a stored 250 with a prediction of 10 gives 260, so 4.
            row[i] = uchar(source[i] + predicted(filter, left, up, upLeft));
        }
    }
    return true;
}

// Succeeds only when the data inflates to exactly expected bytes: longer data makes uncompress
// fail, shorter data is caught by the length. Empty means failure.
QByteArray inflated(const QByteArray &compressed, qsizetype expected)
{
    QByteArray out(expected, Qt::Uninitialized);
    uLongf length = uLongf(expected);
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(compressed.constData()),
                   uLong(compressed.size()))
            != Z_OK
        || qsizetype(length) != expected)
        return QByteArray();
    return out;
}

// libpng's choice of filter row by row: the one whose bytes, read as signed, sum
// to the least.
uchar filterRow(const uchar *row, const uchar *above, qsizetype length, int back, int filter, uchar *out)
{
    for (qsizetype i = 0; i < length; ++i) {
        const int left = i >= back ? row[i - back] : 0;
        const int up = above ? above[i] : 0;
        const int upLeft = above && i >= back ? above[i - back] : 0;
        // Wraps as unfilter does in reverse: 4 less a prediction of 10 is stored as 250.
        out[i] = uchar(row[i] - predicted(filter, left, up, upLeft));
    }
    return uchar(filter);
}

} // namespace

// Only a list that reaches IEND is returned; what follows IEND is ignored.
QList<PngChunk> pngChunks(const QByteArray &png)
{
    QList<PngChunk> chunks;
    if (!png.startsWith(pngSignature))
        return chunks;
    qsizetype at = pngSignature.size();
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        // The loop condition keeps the remaining size from going negative here. Comparing against
        // what is left also avoids adding an unchecked length to at.
        if (length > quint32(png.size() - at - 12))
            return {};
        chunks.append({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + qsizetype(length);
        if (chunks.last().type == "IEND")
            return chunks;
    }
    return {};
}

bool readPngPixels(const QList<PngChunk> &chunks, qint64 largestPixels, PngPixels *storage)
{
    if (chunks.isEmpty() || chunks.first().type != "IHDR" || chunks.first().data.size() != 13)
        return false;
    const QByteArray &header = chunks.first().data;
    // A width or height of 2^31 or more turns negative in the cast and is refused below.
    storage->width = int(qFromBigEndian<quint32>(header.constData()));
    storage->height = int(qFromBigEndian<quint32>(header.constData() + 4));
    storage->depth = quint8(header.at(8));
    storage->colourType = quint8(header.at(9));
    storage->channels = channelsOf(storage->colourType);
    const bool interlaced = header.at(12) != 0;
    // Everything is checked before any pixel memory is taken, as the header alone decides how much
    // inflated allocates.
    if (storage->width <= 0 || storage->height <= 0 || interlaced || storage->colourType == 3 || storage->channels == 0
        || (storage->depth != 8 && storage->depth != 16)
        || qint64(storage->width) * storage->height > largestPixels)
        return false;
    // The IDAT chunks hold one zlib stream cut at arbitrary places, so they are joined before
    // inflating.
    QByteArray compressed;
    for (const PngChunk &chunk : chunks) {
        if (chunk.type == "IDAT")
            compressed += chunk.data;
    }
    const QByteArray filtered = inflated(compressed, (storage->rowBytes() + 1) * storage->height);
    return !filtered.isEmpty() && unfilter(filtered, storage);
}

QByteArray filteredRows(const PngPixels &storage, int filter, const std::atomic<bool> *cancel)
{
    const qsizetype rowBytes = storage.rowBytes();
    const int back = storage.pixelBytes();
    QByteArray out((rowBytes + 1) * storage.height, Qt::Uninitialized);
    std::vector<uchar> trial(static_cast<size_t>(rowBytes));
    const auto *rows = reinterpret_cast<const uchar *>(storage.rows.constData());
    for (int y = 0; y < storage.height; ++y) {
        if (y % 64 == 0 && cancel && cancel->load())
            return QByteArray();
        const uchar *row = rows + y * rowBytes;
        const uchar *above = y > 0 ? row - rowBytes : nullptr;
        auto *to = reinterpret_cast<uchar *>(out.data()) + y * (rowBytes + 1);
        if (filter != chosenRowByRow) {
            to[0] = filterRow(row, above, rowBytes, back, filter, to + 1);
            continue;
        }
        // Starting at the largest value makes filter 0 win at first, so each row gets a filter
        // byte and its data.
        quint64 leastSum = ~quint64(0);
        for (int candidate = 0; candidate < 5; ++candidate) {
            filterRow(row, above, rowBytes, back, candidate, trial.data());
            quint64 sum = 0;
            // A byte counts by its distance from zero as a signed value: 3 adds 3, and 250 adds 6.
            for (uchar v : trial)
                sum += v < 128 ? v : 256 - v;
            // On a tie the lower filter number stays.
            if (sum < leastSum) {
                leastSum = sum;
                to[0] = uchar(candidate);
                std::copy(trial.begin(), trial.end(), to + 1);
            }
        }
    }
    return out;
}

QByteArray pngOf(const PngPixels &storage, const QByteArray &compressed, const QList<PngChunk> &chunks,
                     const PngPixels &original)
{
    // The last three bytes stay zero: deflate, the standard filters, no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(storage.width), header.data());
    qToBigEndian<quint32>(quint32(storage.height), header.data() + 4);
    header[8] = char(storage.depth);
    header[9] = char(storage.colourType);
    const bool sameSamples = storage.colourType == original.colourType && storage.depth == original.depth;
    QByteArray png = pngSignature + chunkBytes("IHDR", header);
    bool pixelsWritten = false;
    for (const PngChunk &chunk : chunks) {
        // The new pixel chunks take the place of the first IDAT, palette and transparency ahead of
        // it as the format requires. Later IDAT chunks are dropped, their data being replaced
        // already.
        if (chunk.type == "IDAT" && !pixelsWritten) {
            if (!storage.palette.isEmpty())
                png += chunkBytes("PLTE", storage.palette);
            if (!storage.transparency.isEmpty())
                png += chunkBytes("tRNS", storage.transparency);
            png += chunkBytes("IDAT", compressed);
            pixelsWritten = true;
        }
        static const QList<QByteArray> pixelsOwn = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
        // Their layout follows the colour type: sBIT has three bytes for RGB but one for grey, so
        // a copy would be malformed after a change.
        static const QList<QByteArray> samplesOwn = {"bKGD", "sBIT", "hIST"};
        if (pixelsOwn.contains(chunk.type) || (!sameSamples && samplesOwn.contains(chunk.type)))
            continue;
        png += chunkBytes(chunk.type, chunk.data);
    }
    return png + chunkBytes("IEND", QByteArray());
}
