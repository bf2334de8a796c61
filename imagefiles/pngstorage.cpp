/*
 * Finds a small lossless storage for a PNG's pixels by trying several and measuring them.
 * smallestPngStorage reads the pixels, leanest drops unused channels, and fewerGreyBits and
 * inPalette derive further candidates from that lean form. Each candidate is filtered in two ways
 * and deflated with four zlib strategies, and the winner goes to pngOf. The candidates are
 * complete before the first trial starts and are only read afterwards, which lets two trials share
 * them.
 */
#include "pngstorage.h"

#include <QList>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <zlib.h>

#include "pngrows.h"
#include "workerthreads.h"

namespace {

// The same pixels with only the channels given (of the source's), at the same depth.
PngPixels withChannels(const PngPixels &source, const std::vector<int> &kept, quint8 colourType)
{
    // The copy carries over size and depth; only the rows and channel layout are replaced. Depth
    // must be 8 or 16, as samples are copied in whole bytes. With kept {0, 3}, an 8-bit RGBA pixel
    // 10 10 10 128 becomes 10 128.
    PngPixels out = source;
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
quint32 sample(const PngPixels &storage, qint64 p, int s)
{
    const auto *bytes = reinterpret_cast<const uchar *>(storage.rows.constData());
    if (storage.depth == 8)
        return bytes[p * storage.channels + s];
    const qint64 at = (p * storage.channels + s) * 2;
    // PNG stores 16-bit samples high byte first: 0x12 0x34 reads as 0x1234.
    return quint32(bytes[at]) << 8 | bytes[at + 1];
}

// The truecolour or grey pixels without what they do not use: the alpha where every
// pixel is opaque, the colour where every pixel is grey.
PngPixels leanest(const PngPixels &source)
{
    const qint64 pixels = qint64(source.width) * source.height;
    const bool hasAlpha = source.channels == 2 || source.channels == 4;
    const bool hasColour = source.channels >= 3;
    const quint32 opaque = source.depth == 8 ? 0xFF : 0xFFFF;
    // Each flag starts true only where there is something to drop, and one pixel to the contrary
    // clears it. The scan ends once both are false, so a typical colour photo without alpha costs
    // a few pixels only.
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
    // In a grey picture red, green and blue are equal, so the first channel stands for all three.
    if (hasColour && !allGrey)
        kept = {0, 1, 2};
    else
        kept = {0};
    // Alpha is the last channel in both layouts that have it: index 1 for grey, 3 for RGBA.
    if (keepAlpha)
        kept.push_back(source.channels - 1);
    const quint8 colourType = kept.size() >= 3 ? (keepAlpha ? 6 : 2) : (keepAlpha ? 4 : 0);
    return withChannels(source, kept, colourType);
}

// The smallest bit depth entries values fit in.
quint8 bitsFor(int entries)
{
    // Only 1, 2, 4 and 8 bits exist for a palette index, so 5 entries already take 4 bits.
    return entries <= 2 ? 1 : entries <= 4 ? 2 : entries <= 16 ? 4 : 8;
}

// Values (one a pixel, each below 1 << depth) packed into rows at depth bits.
QByteArray packed(const std::vector<uchar> &values, int width, int height, quint8 depth)
{
    // Each row starts on a new byte: 10 pixels at 1 bit take 2 bytes, the last 6 bits being
    // padding.
    const qsizetype rowBytes = (qsizetype(width) * depth + 7) / 8;
    // Zeros are needed, because values are ORed in and the padding is left untouched.
    QByteArray rows(rowBytes * height, '\0');
    auto *out = reinterpret_cast<uchar *>(rows.data());
    const int perByte = 8 / depth;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uchar value = values[size_t(y) * size_t(width) + size_t(x)];
            // The leftmost pixel goes in the highest bits. At depth 2, pixel 0 is shifted by 6 and
            // pixel 3 by 0.
            const int shift = 8 - depth * (x % perByte + 1);
            out[y * rowBytes + x / perByte] |= uchar(value << shift);
        }
    }
    return rows;
}

// Grey levels that all sit on the steps of fewer bits, stored in those bits.
QList<PngPixels> fewerGreyBits(const PngPixels &grey)
{
    // One byte a pixel is what the scan below relies on.
    if (grey.colourType != 0 || grey.depth != 8)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(grey.rows.constData());
    const qint64 pixels = qint64(grey.width) * grey.height;
    // Depths go upwards, so the first that fits is the smallest and ends the search.
    for (quint8 depth : {quint8(1), quint8(2), quint8(4)}) {
        // The distance between neighbouring levels once a decoder scales them to 8 bits: 255, 85
        // and 17. At 2 bits a level of 170 is stored as 2 and comes back as 2 * 85; a level of 100
        // rules that depth out.
        const int step = 255 / ((1 << depth) - 1);
        if (!std::all_of(bytes, bytes + pixels, [step](uchar v) { return v % step == 0; }))
            continue;
        std::vector<uchar> levels(bytes, bytes + pixels);
        for (uchar &level : levels)
            level = uchar(level / step);
        PngPixels out = grey;
        out.depth = depth;
        out.rows = packed(levels, grey.width, grey.height, depth);
        return {out};
    }
    return {};
}

// The pixels (8 bits a sample) in a palette, when they have 256 colours or fewer:
// the translucent colours first, so that tRNS stays short, then the rest in the
// order they first appear, and again by how often they appear.
QList<PngPixels> inPalette(const PngPixels &source)
{
    if (source.depth != 8)
        return {};
    const qint64 pixels = qint64(source.width) * source.height;
    const auto *bytes = reinterpret_cast<const uchar *>(source.rows.constData());
    // Red sits in the top byte and alpha in the lowest, whatever the source's channels: grey 0x80
    // becomes 0x808080FF. Transparent pixels of different colours remain different entries, which
    // keeps the storage exact.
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
        // The entry's place in order of first appearance, which is also the value firstIndices
        // holds for its pixels.
        int first;
    };
    std::unordered_map<quint32, int> indexOf;
    std::vector<Entry> entries;
    std::vector<uchar> firstIndices(static_cast<size_t>(pixels));
    quint32 previous = 0;
    int previousIndex = -1;
    for (qint64 p = 0; p < pixels; ++p) {
        const quint32 colour = colourOf(p);
        // A run of one colour skips the hash lookup. The test for a negative index keeps a first
        // pixel of colour 0 from passing as already seen.
        if (previousIndex < 0 || colour != previous) {
            const auto found = indexOf.find(colour);
            if (found != indexOf.end()) {
                previousIndex = found->second;
            } else {
                // A 257th colour ends the attempt at once, so pictures with many colours usually
                // cost little here.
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
        // Clear here means anything short of full opacity, not only alpha 0.
        const bool aClear = (a.colour & 0xFF) != 0xFF, bClear = (b.colour & 0xFF) != 0xFF;
        if (aClear != bClear)
            return aClear;
        if (byCount && a.count != b.count)
            return a.count > b.count;
        return a.first < b.first;
    };
    QList<PngPixels> palettes;
    // Which order compresses better depends on the picture, so both become candidates to be
    // measured.
    for (bool byCount : {false, true}) {
        std::vector<Entry> ordered = entries;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](const Entry &a, const Entry &b) { return translucentFirst(a, b, byCount); });
        // Maps first-appearance indices to places in the sorted palette. If an opaque colour came
        // first and a translucent one second, the latter moves to the front: newIndex[0] is 1 and
        // newIndex[1] is 0.
        std::vector<uchar> newIndex(ordered.size());
        PngPixels out = source;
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
            // Grows tRNS just up to the last translucent entry. PNG takes entries beyond its end
            // as opaque, so a palette without translucent colours gets no tRNS at all.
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
        // With a single colour both orders are the same.
        if (ordered.size() <= 1)
            break;
    }
    return palettes;
}

// zlib at its strongest level with strategy; empty when cancelled. The rows go in a
// megabyte at a time, so that a stop is seen between them: one call over a large
// picture's rows takes seconds.
QByteArray deflated(const QByteArray &data, int strategy, const std::atomic<bool> *cancel)
{
    z_stream stream{};
    constexpr int memoryLevel = 8;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, memoryLevel, strategy) != Z_OK)
        return QByteArray();
    // The bound depends on the settings given to deflateInit2, so it is asked for afterwards. The
    // loop never adds output room, so all of it must be there from the start.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    constexpr qsizetype piece = 1024 * 1024;
    int status = Z_OK;
    for (qsizetype given = 0; status == Z_OK;) {
        // Leaves the loop rather than the function, so that deflateEnd still frees zlib's state;
        // status is then not Z_STREAM_END, and the result is empty.
        if (cancel && cancel->load())
            break;
        if (stream.avail_in == 0) {
            const qsizetype next = qMin(piece, data.size() - given);
            stream.avail_in = uInt(next);
            given += next;
        }
        // Z_FINISH is passed once the last piece has been handed over. Rows of 2.5 MB go in as 1
        // MB and 1 MB with Z_NO_FLUSH, then 0.5 MB with Z_FINISH.
        status = deflate(&stream, given == data.size() ? Z_FINISH : Z_NO_FLUSH);
    }
    const qsizetype length = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return QByteArray();
    out.resize(length);
    return out;
}

// The smallest compression of storage's rows with filter, over zlib's strategies.
QByteArray smallestCompression(const PngPixels &storage, int filter, const std::atomic<bool> *cancel)
{
    // Filtering does not depend on the strategy, so one set of rows serves all four.
    const QByteArray rows = filteredRows(storage, filter, cancel);
    QByteArray smallest;
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE}) {
        if (cancel && cancel->load())
            return QByteArray();
        const QByteArray compressed = deflated(rows, strategy, cancel);
        // An empty result is a failed compression and must not win as the smallest.
        if (!compressed.isEmpty() && (smallest.isEmpty() || compressed.size() < smallest.size()))
            smallest = compressed;
    }
    return smallest;
}

} // namespace

QByteArray smallestPngStorage(const QByteArray &png, bool sideBySide, const std::atomic<bool> *cancel)
{
    const QList<PngChunk> chunks = pngChunks(png);
    PngPixels original;
    if (!readPngPixels(chunks, largestSearchedPngPixels, &original))
        return QByteArray();
    const PngPixels lean = leanest(original);
    // The lean form comes first and is always a candidate. An 8-bit grey picture of few levels can
    // add one way with fewer bits and two palettes: 4 ways, 8 trials, 32 compressions.
    QList<PngPixels> ways = {lean};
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
    // Captures by reference, so ways and trials must neither change nor go away while a trial runs
    // aside.
    const auto run = [&](qsizetype i) {
        return smallestCompression(ways.at(trials.at(i).way), trials.at(i).filter, cancel);
    };
    for (qsizetype i = 0; i < trials.size(); i += 2) {
        AwaitedWork aside;
        QFuture<QByteArray> second;
        const bool pair = i + 1 < trials.size();
        if (pair && sideBySide) {
            // The second trial is started before this thread begins its own; result() then waits
            // for it, so a pair is finished before the next one starts.
            second = runAside([&run, i] { return run(i + 1); });
            aside.add(second);
        }
        results[size_t(i)] = run(i);
        if (pair)
            results[size_t(i + 1)] = sideBySide ? second.result() : run(i + 1);
    }
    // Cancelled trials leave empty results, and choosing among the rest would pass off a partial
    // search as a full one.
    if (cancel && cancel->load())
        return QByteArray();
    // Each way's bytes with its palette's chunks, of twelve bytes of their own each.
    const auto bytesOf = [&](qsizetype i) {
        // A palette of 4 colours with one translucent adds 12 + 12 bytes for PLTE and 1 + 12 for
        // tRNS, 37 in all, which can outweigh better compressed rows in a small picture.
        const PngPixels &way = ways.at(trials.at(i).way);
        const auto chunk = [](const QByteArray &data) { return data.isEmpty() ? 0 : data.size() + 12; };
        return results[size_t(i)].size() + chunk(way.palette) + chunk(way.transparency);
    };
    qsizetype best = -1;
    for (qsizetype i = 0; i < trials.size(); ++i) {
        // The comparison is strict, so on equal sizes the earlier trial wins, and with it the
        // simpler way.
        if (!results[size_t(i)].isEmpty() && (best < 0 || bytesOf(i) < bytesOf(best)))
            best = i;
    }
    if (best < 0)
        return QByteArray();
    const PngPixels &way = ways.at(trials.at(best).way);
    // The original goes along so that pngOf can tell whether the sample format changed. The result
    // is not measured against png itself; a caller wanting the smaller of the two has to compare
    // them.
    return pngOf(way, results[size_t(best)], chunks, original);
}
