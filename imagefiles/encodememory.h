// What encodes cost: the sizes up to which the costlier ways pay, and the memory hold that lets only as many run at once as memory allows.
#ifndef FENNICK_ENCODEMEMORY_H
#define FENNICK_ENCODEMEMORY_H

#include <QtGlobal>

#include <atomic>

#include "outputformat.h"

class QSize;

// The most memory one encode may take, and all encodes at once: as much as a read.
constexpr qint64 largestEncodeBytes = qint64(2560) * 1024 * 1024;

// Huffman tables made for the picture save about 4% of its bytes, but libjpeg keeps
// every coefficient of the picture to count them, 3 bytes a pixel or more. Past 40
// megapixels that is hundreds of megabytes to fill, which took longer than the
// encode itself (Back to Original's figure at 100 megapixels: 1.8 s with them, 0.7 s
// without): such pictures are written in one pass, with the standard tables.
constexpr qint64 largestOptimisedPixels = 40000000;

// Progressive scans make most photos smaller at 600 by 450 (Elephants 6%) but some
// larger (Storm 3%): pictures up to 2 megapixels get both, the progressive one coded
// again from the baseline's coefficients (a few milliseconds, without a second
// colour conversion and DCT), and the smaller is kept. Larger ones stay baseline:
// progressive takes 1.7 times as long there (24 megapixels: 512 ms against 296 ms).
constexpr qint64 largestTwoWayPixels = 2000000;

// The memory an encode in format of a picture of size takes at its peak, beside the
// picture itself, measured: JPEG with tables made for the picture keeps its
// coefficients, 2.4 bytes a pixel, and streams without them; WebP 4.7; AVIF (libaom)
// 23; JPEG XL (libjxl) 41; PNG's search for its smallest storage holds the pixels
// several times (pngstorage.h), and beyond it PNG streams its rows; its palette
// (libimagequant) takes 6 (7 megapixels, peak resident sizes, with headroom).
qint64 encodeMemoryBytes(OutputFormat format, QSize size);
// The memory a lossless recode of a JPEG whose DCT coefficients take coefficientBytes
// needs at its peak: libjpeg holds them all, and the orders of its scans are tried
// into memory; libjxl's reversible form holds several copies and their analysis
// (a 16000 x 16000 grey JPEG: 530 MB recoded, 3.99 GB as JPEG XL).
qint64 losslessJpegMemoryBytes(qint64 coefficientBytes, bool asJpegXl);
// Whether that stays within largestEncodeBytes: an encode beyond it is refused.
bool encodeFitsInMemory(OutputFormat format, QSize size);
// About the most pixels a picture may have for its encode in format to fit.
qint64 largestEncodePixels(OutputFormat format);

// Memory held for one encode while it runs, out of largestEncodeBytes for all at
// once: work that runs encodes side by side holds one around each, so that only as
// many big encodes run together as memory allows while small ones never wait.
class EncodeMemoryHold
{
public:
    // Waits until bytes (at most largestEncodeBytes) are free, or until cancel is
    // set, when it holds nothing.
    explicit EncodeMemoryHold(qint64 bytes, const std::atomic<bool> *cancel = nullptr);
    ~EncodeMemoryHold();
    EncodeMemoryHold(const EncodeMemoryHold &) = delete;
    EncodeMemoryHold &operator=(const EncodeMemoryHold &) = delete;
    bool isHeld() const { return held > 0; }

private:
    qint64 held = 0;
};

#endif
