#include "pngstorage.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <zlib.h>

#include "workerthreads.h"

namespace {

const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

struct Chunk
{
    QByteArray type;
    QByteArray data;
};

// The chunks of png in their order; empty when it is cut short or no PNG.
QList<Chunk> chunksOf(const QByteArray &png)
{
    QList<Chunk> chunks;
    if (!png.startsWith(pngSignature))
        return chunks;
    qsizetype at = pngSignature.size();
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (length > quint32(png.size() - at - 12))
            return {};
        chunks.append({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + qsizetype(length);
        if (chunks.last().type == "IEND")
            return chunks;
    }
    return {};
}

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

// Pixels as stored: rows of packed samples, without their filter bytes.
struct Storage
{
    int width = 0;
    int height = 0;
    quint8 colourType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    quint8 depth = 8;
    int channels = 1;
    QByteArray palette;      // PLTE's data
    QByteArray transparency; // tRNS's data
    QByteArray rows;

    qsizetype rowBytes() const { return (qsizetype(width) * channels * depth + 7) / 8; }
    // The bytes a filter looks back by: a whole pixel, at least one byte.
    int pixelBytes() const { return qMax(1, channels * depth / 8); }
};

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

int paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the filters of the inflated rows into storage's rows; false when they are malformed.
bool unfilter(const QByteArray &filtered, Storage *storage)
{
    const qsizetype rowBytes = storage->rowBytes();
    const int back = storage->pixelBytes();
    if (filtered.size() != (rowBytes + 1) * storage->height)
        return false;
    storage->rows = QByteArray(rowBytes * storage->height, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(storage->rows.data());
    const auto *in = reinterpret_cast<const uchar *>(filtered.constData());
    for (int y = 0; y < storage->height; ++y) {
        const uchar filter = in[y * (rowBytes + 1)];
        const uchar *source = in + y * (rowBytes + 1) + 1;
        uchar *row = out + y * rowBytes;
        const uchar *above = y > 0 ? row - rowBytes : nullptr;
        for (qsizetype i = 0; i < rowBytes; ++i) {
            const int left = i >= back ? row[i - back] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = above && i >= back ? above[i - back] : 0;
            int predicted = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                predicted = left;
                break;
            case 2:
                predicted = up;
                break;
            case 3:
                predicted = (left + up) / 2;
                break;
            case 4:
                predicted = paeth(left, up, upLeft);
                break;
            default:
                return false;
            }
            row[i] = uchar(source[i] + predicted);
        }
    }
    return true;
}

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

// The pixels of a PNG of the kind described; false for any other.
bool readStorage(const QList<Chunk> &chunks, Storage *storage)
{
    if (chunks.isEmpty() || chunks.first().type != "IHDR" || chunks.first().data.size() != 13)
        return false;
    const QByteArray &header = chunks.first().data;
    storage->width = int(qFromBigEndian<quint32>(header.constData()));
    storage->height = int(qFromBigEndian<quint32>(header.constData() + 4));
    storage->depth = quint8(header.at(8));
    storage->colourType = quint8(header.at(9));
    storage->channels = channelsOf(storage->colourType);
    const bool interlaced = header.at(12) != 0;
    if (storage->width <= 0 || storage->height <= 0 || interlaced || storage->colourType == 3 || storage->channels == 0
        || (storage->depth != 8 && storage->depth != 16)
        || qint64(storage->width) * storage->height > largestSearchedPngPixels)
        return false;
    QByteArray compressed;
    for (const Chunk &chunk : chunks) {
        if (chunk.type == "IDAT")
            compressed += chunk.data;
    }
    const QByteArray filtered = inflated(compressed, (storage->rowBytes() + 1) * storage->height);
    return !filtered.isEmpty() && unfilter(filtered, storage);
}

// The same pixels with only the channels given (of the source's), at the same depth.
Storage withChannels(const Storage &source, const std::vector<int> &kept, quint8 colourType)
{
    Storage out = source;
    out.colourType = colourType;
    out.channels = int(kept.size());
    const int sampleBytes = source.depth / 8;
    const qint64 pixels = qint64(source.width) * source.height;
    out.rows = QByteArray(qsizetype(pixels) * out.channels * sampleBytes, Qt::Uninitialized);
    const char *in = source.rows.constData();
    char *to = out.rows.data();
    for (qint64 p = 0; p < pixels; ++p) {
        for (int channel : kept) {
            for (int b = 0; b < sampleBytes; ++b)
                *to++ = in[(p * source.channels + channel) * sampleBytes + b];
        }
    }
    return out;
}

// Sample s of pixel p, 8 or 16 bits.
quint32 sample(const Storage &storage, qint64 p, int s)
{
    const auto *bytes = reinterpret_cast<const uchar *>(storage.rows.constData());
    if (storage.depth == 8)
        return bytes[p * storage.channels + s];
    const qint64 at = (p * storage.channels + s) * 2;
    return quint32(bytes[at]) << 8 | bytes[at + 1];
}

// The truecolour or grey pixels without what they do not use: the alpha where every
// pixel is opaque, the colour where every pixel is grey.
Storage leanest(const Storage &source)
{
    const qint64 pixels = qint64(source.width) * source.height;
    const bool hasAlpha = source.channels == 2 || source.channels == 4;
    const bool hasColour = source.channels >= 3;
    const quint32 opaque = source.depth == 8 ? 0xFF : 0xFFFF;
    bool allOpaque = hasAlpha, allGrey = hasColour;
    for (qint64 p = 0; p < pixels && (allOpaque || allGrey); ++p) {
        if (allOpaque && sample(source, p, source.channels - 1) != opaque)
            allOpaque = false;
        if (allGrey && (sample(source, p, 0) != sample(source, p, 1) || sample(source, p, 0) != sample(source, p, 2)))
            allGrey = false;
    }
    const bool keepAlpha = hasAlpha && !allOpaque;
    if (!allOpaque && !allGrey)
        return source;
    std::vector<int> kept;
    if (hasColour && !allGrey)
        kept = {0, 1, 2};
    else
        kept = {0};
    if (keepAlpha)
        kept.push_back(source.channels - 1);
    const quint8 colourType = kept.size() >= 3 ? (keepAlpha ? 6 : 2) : (keepAlpha ? 4 : 0);
    return withChannels(source, kept, colourType);
}

// The smallest bit depth entries values fit in.
quint8 bitsFor(int entries)
{
    return entries <= 2 ? 1 : entries <= 4 ? 2 : entries <= 16 ? 4 : 8;
}

// Values (one a pixel, each below 1 << depth) packed into rows at depth bits.
QByteArray packed(const std::vector<uchar> &values, int width, int height, quint8 depth)
{
    const qsizetype rowBytes = (qsizetype(width) * depth + 7) / 8;
    QByteArray rows(rowBytes * height, '\0');
    auto *out = reinterpret_cast<uchar *>(rows.data());
    const int perByte = 8 / depth;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uchar value = values[size_t(y) * size_t(width) + size_t(x)];
            const int shift = 8 - depth * (x % perByte + 1);
            out[y * rowBytes + x / perByte] |= uchar(value << shift);
        }
    }
    return rows;
}

// Grey levels that all sit on the steps of fewer bits, stored in those bits.
QList<Storage> fewerGreyBits(const Storage &grey)
{
    if (grey.colourType != 0 || grey.depth != 8)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(grey.rows.constData());
    const qint64 pixels = qint64(grey.width) * grey.height;
    for (quint8 depth : {quint8(1), quint8(2), quint8(4)}) {
        const int step = 255 / ((1 << depth) - 1);
        if (!std::all_of(bytes, bytes + pixels, [step](uchar v) { return v % step == 0; }))
            continue;
        std::vector<uchar> levels(bytes, bytes + pixels);
        for (uchar &level : levels)
            level = uchar(level / step);
        Storage out = grey;
        out.depth = depth;
        out.rows = packed(levels, grey.width, grey.height, depth);
        return {out};
    }
    return {};
}

// The pixels (8 bits a sample) in a palette, when they have 256 colours or fewer:
// the translucent colours first, so that tRNS stays short, then the rest in the
// order they first appear, and again by how often they appear.
QList<Storage> inPalette(const Storage &source)
{
    if (source.depth != 8)
        return {};
    const qint64 pixels = qint64(source.width) * source.height;
    const auto *bytes = reinterpret_cast<const uchar *>(source.rows.constData());
    const auto colourOf = [&](qint64 p) {
        const uchar *pixel = bytes + p * source.channels;
        switch (source.channels) {
        case 1:
            return quint32(pixel[0]) * 0x010101u << 8 | 0xFF;
        case 2:
            return quint32(pixel[0]) * 0x010101u << 8 | pixel[1];
        case 3:
            return quint32(pixel[0]) << 24 | quint32(pixel[1]) << 16 | quint32(pixel[2]) << 8 | 0xFF;
        default:
            return quint32(pixel[0]) << 24 | quint32(pixel[1]) << 16 | quint32(pixel[2]) << 8 | pixel[3];
        }
    };
    struct Entry
    {
        quint32 colour;
        qint64 count;
        int first;
    };
    std::unordered_map<quint32, int> indexOf;
    std::vector<Entry> entries;
    std::vector<uchar> firstIndices(static_cast<size_t>(pixels));
    quint32 previous = 0;
    int previousIndex = -1;
    for (qint64 p = 0; p < pixels; ++p) {
        const quint32 colour = colourOf(p);
        if (previousIndex < 0 || colour != previous) {
            const auto found = indexOf.find(colour);
            if (found != indexOf.end()) {
                previousIndex = found->second;
            } else {
                if (entries.size() == 256)
                    return {};
                previousIndex = int(entries.size());
                indexOf.emplace(colour, previousIndex);
                entries.push_back({colour, 0, previousIndex});
            }
            previous = colour;
        }
        ++entries[size_t(previousIndex)].count;
        firstIndices[size_t(p)] = uchar(previousIndex);
    }
    const auto translucentFirst = [](const Entry &a, const Entry &b, bool byCount) {
        const bool aClear = (a.colour & 0xFF) != 0xFF, bClear = (b.colour & 0xFF) != 0xFF;
        if (aClear != bClear)
            return aClear;
        if (byCount && a.count != b.count)
            return a.count > b.count;
        return a.first < b.first;
    };
    QList<Storage> palettes;
    for (bool byCount : {false, true}) {
        std::vector<Entry> ordered = entries;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](const Entry &a, const Entry &b) { return translucentFirst(a, b, byCount); });
        std::vector<uchar> newIndex(ordered.size());
        Storage out = source;
        out.colourType = 3;
        out.channels = 1;
        out.depth = bitsFor(int(ordered.size()));
        out.palette.clear();
        out.transparency.clear();
        for (size_t i = 0; i < ordered.size(); ++i) {
            newIndex[size_t(ordered[i].first)] = uchar(i);
            const quint32 colour = ordered[i].colour;
            out.palette += char(colour >> 24);
            out.palette += char(colour >> 16);
            out.palette += char(colour >> 8);
            if ((colour & 0xFF) != 0xFF)
                out.transparency.resize(qsizetype(i) + 1, char(0xFF));
        }
        for (size_t i = 0; i < ordered.size() && size_t(out.transparency.size()) > i; ++i)
            out.transparency[qsizetype(i)] = char(ordered[i].colour & 0xFF);
        std::vector<uchar> indices(firstIndices.size());
        for (size_t p = 0; p < indices.size(); ++p)
            indices[p] = newIndex[firstIndices[p]];
        out.rows = packed(indices, source.width, source.height, out.depth);
        palettes.append(out);
        if (ordered.size() <= 1)
            break;
    }
    return palettes;
}

// libpng's choice of filter row by row: the one whose bytes, read as signed, sum
// to the least.
uchar filterRow(const uchar *row, const uchar *above, qsizetype length, int back, int filter, uchar *out)
{
    for (qsizetype i = 0; i < length; ++i) {
        const int left = i >= back ? row[i - back] : 0;
        const int up = above ? above[i] : 0;
        const int upLeft = above && i >= back ? above[i - back] : 0;
        int predicted = 0;
        switch (filter) {
        case 1:
            predicted = left;
            break;
        case 2:
            predicted = up;
            break;
        case 3:
            predicted = (left + up) / 2;
            break;
        case 4:
            predicted = paeth(left, up, upLeft);
            break;
        default:
            break;
        }
        out[i] = uchar(row[i] - predicted);
    }
    return uchar(filter);
}

constexpr int chosenRowByRow = 5;

// The rows with their filter bytes: no filter on any row, or each row's choice.
QByteArray filtered(const Storage &storage, int filter)
{
    const qsizetype rowBytes = storage.rowBytes();
    const int back = storage.pixelBytes();
    QByteArray out((rowBytes + 1) * storage.height, Qt::Uninitialized);
    std::vector<uchar> trial(static_cast<size_t>(rowBytes));
    const auto *rows = reinterpret_cast<const uchar *>(storage.rows.constData());
    for (int y = 0; y < storage.height; ++y) {
        const uchar *row = rows + y * rowBytes;
        const uchar *above = y > 0 ? row - rowBytes : nullptr;
        auto *to = reinterpret_cast<uchar *>(out.data()) + y * (rowBytes + 1);
        if (filter != chosenRowByRow) {
            to[0] = filterRow(row, above, rowBytes, back, filter, to + 1);
            continue;
        }
        quint64 leastSum = ~quint64(0);
        for (int candidate = 0; candidate < 5; ++candidate) {
            filterRow(row, above, rowBytes, back, candidate, trial.data());
            quint64 sum = 0;
            for (uchar v : trial)
                sum += v < 128 ? v : 256 - v;
            if (sum < leastSum) {
                leastSum = sum;
                to[0] = uchar(candidate);
                std::copy(trial.begin(), trial.end(), to + 1);
            }
        }
    }
    return out;
}

// zlib at its strongest level with strategy; empty when cancelled.
QByteArray deflated(const QByteArray &data, int strategy)
{
    z_stream stream{};
    constexpr int memoryLevel = 8;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, memoryLevel, strategy) != Z_OK)
        return QByteArray();
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const qsizetype length = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return QByteArray();
    out.resize(length);
    return out;
}

// The smallest compression of storage's rows with filter, over zlib's strategies.
QByteArray smallestCompression(const Storage &storage, int filter, const std::atomic<bool> *cancel)
{
    const QByteArray rows = filtered(storage, filter);
    QByteArray smallest;
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE}) {
        if (cancel && cancel->load())
            return QByteArray();
        const QByteArray compressed = deflated(rows, strategy);
        if (!compressed.isEmpty() && (smallest.isEmpty() || compressed.size() < smallest.size()))
            smallest = compressed;
    }
    return smallest;
}

// The PNG of storage's pixels with its compressed rows, and the other chunks of the
// original, in their order; those that say what a sample means in the original's
// colour type left out where that changed.
QByteArray assembled(const Storage &storage, const QByteArray &compressed, const QList<Chunk> &chunks,
                     const Storage &original)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(storage.width), header.data());
    qToBigEndian<quint32>(quint32(storage.height), header.data() + 4);
    header[8] = char(storage.depth);
    header[9] = char(storage.colourType);
    const bool sameSamples = storage.colourType == original.colourType && storage.depth == original.depth;
    QByteArray png = pngSignature + chunkBytes("IHDR", header);
    bool pixelsWritten = false;
    for (const Chunk &chunk : chunks) {
        if (chunk.type == "IDAT" && !pixelsWritten) {
            if (!storage.palette.isEmpty())
                png += chunkBytes("PLTE", storage.palette);
            if (!storage.transparency.isEmpty())
                png += chunkBytes("tRNS", storage.transparency);
            png += chunkBytes("IDAT", compressed);
            pixelsWritten = true;
        }
        static const QList<QByteArray> pixelsOwn = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
        static const QList<QByteArray> samplesOwn = {"bKGD", "sBIT", "hIST"};
        if (pixelsOwn.contains(chunk.type) || (!sameSamples && samplesOwn.contains(chunk.type)))
            continue;
        png += chunkBytes(chunk.type, chunk.data);
    }
    return png + chunkBytes("IEND", QByteArray());
}

} // namespace

QByteArray smallestPngStorage(const QByteArray &png, bool sideBySide, const std::atomic<bool> *cancel)
{
    const QList<Chunk> chunks = chunksOf(png);
    Storage original;
    if (!readStorage(chunks, &original))
        return QByteArray();
    const Storage lean = leanest(original);
    QList<Storage> ways = {lean};
    ways += fewerGreyBits(lean);
    ways += inPalette(lean);
    struct Trial
    {
        qsizetype way;
        int filter;
    };
    QList<Trial> trials;
    for (qsizetype way = 0; way < ways.size(); ++way) {
        for (int filter : {0, chosenRowByRow})
            trials.append({way, filter});
    }
    // Two trials at a time, one of them aside: each holds its filtered rows and
    // their compressions.
    std::vector<QByteArray> results(size_t(trials.size()));
    const auto run = [&](qsizetype i) {
        return smallestCompression(ways.at(trials.at(i).way), trials.at(i).filter, cancel);
    };
    for (qsizetype i = 0; i < trials.size(); i += 2) {
        AwaitedWork aside;
        QFuture<QByteArray> second;
        const bool pair = i + 1 < trials.size();
        if (pair && sideBySide) {
            second = runAside([&run, i] { return run(i + 1); });
            aside.add(second);
        }
        results[size_t(i)] = run(i);
        if (pair)
            results[size_t(i + 1)] = sideBySide ? second.result() : run(i + 1);
    }
    if (cancel && cancel->load())
        return QByteArray();
    // Each way's bytes with its palette's chunks, of twelve bytes of their own each.
    const auto bytesOf = [&](qsizetype i) {
        const Storage &way = ways.at(trials.at(i).way);
        const auto chunk = [](const QByteArray &data) { return data.isEmpty() ? 0 : data.size() + 12; };
        return results[size_t(i)].size() + chunk(way.palette) + chunk(way.transparency);
    };
    qsizetype best = -1;
    for (qsizetype i = 0; i < trials.size(); ++i) {
        if (!results[size_t(i)].isEmpty() && (best < 0 || bytesOf(i) < bytesOf(best)))
            best = i;
    }
    if (best < 0)
        return QByteArray();
    const Storage &way = ways.at(trials.at(best).way);
    return assembled(way, results[size_t(best)], chunks, original);
}
