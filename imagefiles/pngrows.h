// A PNG's chunks and the rows of its pixels: read from a PNG, filtered, and made into a PNG again.
#ifndef FENNICK_PNGROWS_H
#define FENNICK_PNGROWS_H

#include <QByteArray>
#include <QList>

#include <atomic>

struct PngChunk
{
    QByteArray type;
    QByteArray data;
};

// Pixels as stored: rows of packed samples, without their filter bytes.
struct PngPixels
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

// The chunks of png in their order; empty when it is cut short or no PNG.
QList<PngChunk> pngChunks(const QByteArray &png);

// The pixels of the PNG of chunks, not interlaced, of 8 or 16 bits a sample, in no
// palette, and of at most largestPixels; false for any other.
bool readPngPixels(const QList<PngChunk> &chunks, qint64 largestPixels, PngPixels *storage);

// The filter chosen for each row: libpng's choice, the bytes that, read as signed,
// sum to the least.
constexpr int chosenRowByRow = 5;

// The rows with their filter bytes: filter (0 to 4) on every row, or each row's
// choice; empty once cancel is set, which is looked at every 64 rows.
QByteArray filteredRows(const PngPixels &storage, int filter, const std::atomic<bool> *cancel = nullptr);

// The PNG of storage's pixels with its compressed rows, and the other chunks of the
// original, in their order; those that say what a sample means in the original's
// colour type left out where that changed.
QByteArray pngOf(const PngPixels &storage, const QByteArray &compressed, const QList<PngChunk> &chunks,
                 const PngPixels &original);

#endif
