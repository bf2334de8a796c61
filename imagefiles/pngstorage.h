// A PNG's pixels stored in the fewest bytes found: the leanest colour type and bit depth that hold them exactly, and the best of the filters and zlib's strategies.
#ifndef FENNICK_PNGSTORAGE_H
#define FENNICK_PNGSTORAGE_H

#include <QByteArray>

#include <atomic>

// The pictures up to which every way of storing the pixels is tried: the search
// holds the pixels several times over (pngStorageMemoryPerPixel), and a 16-megapixel
// picture takes seconds of each core.
constexpr qint64 largestSearchedPngPixels = 16000000;
// The memory the search takes at its peak, a pixel of RGBA: the engine's plain PNG,
// the pixels in each way of storing them, and two filterings and their compressions
// in flight (a 1920 x 1080 screenshot: 54 MB above the process's start).
constexpr qint64 pngStorageMemoryPerPixel = 28;

// The PNG png, not interlaced, of 8 or 16 bits a sample (as the engine writes
// one), with its pixels stored again in the fewest bytes found: without the alpha
// where every pixel is opaque, grey where every pixel is, in a palette (of the
// fewest bits) where there are 256 colours or fewer, grey in fewer bits where
// its levels allow; each with no filter and with the filter chosen row by row,
// through each of zlib's strategies at its strongest level. Its other chunks
// stay as they are, in their order. Trials run side by side on the worker
// threads when sideBySide is set. Empty when png is not such a PNG, or soon
// after cancel, when given, is set.
QByteArray smallestPngStorage(const QByteArray &png, bool sideBySide, const std::atomic<bool> *cancel = nullptr);

#endif
