/*
 * Estimates an encode's peak memory as its pixels times a factor for the format, and keeps encodes
 * that run together within largestEncodeBytes. Each EncodeMemoryHold adds its bytes to one total
 * under a mutex, waiting while they do not fit; its destructor takes them off and wakes the
 * waiters.
 */
#include "encodememory.h"

#include "pngstorage.h"

#include <QSize>

#include <chrono>
#include <condition_variable>
#include <mutex>

qint64 encodeMemoryBytes(OutputFormat format, QSize size)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    switch (format) {
    case OutputFormat::Jpeg:
        // The estimate drops past the limit: 40 megapixels count 120 MB, 41 megapixels 41 MB.
        return pixels * (pixels <= largestOptimisedPixels ? 3 : 1);
    case OutputFormat::WebP:
        return pixels * 6;
    case OutputFormat::Avif:
        return pixels * 28;
    case OutputFormat::JpegXl:
        return pixels * 48;
    case OutputFormat::Png:
        return pixels * (pixels <= largestSearchedPngPixels ? pngStorageMemoryPerPixel : 2);
    case OutputFormat::PngPalette:
        return pixels * 12;
    }
    return pixels * 48;
}

qint64 losslessJpegMemoryBytes(qint64 coefficientBytes, bool asJpegXl)
{
    return coefficientBytes * (asJpegXl ? 8 : 1) + coefficientBytes / 8;
}

bool encodeFitsInMemory(OutputFormat format, QSize size)
{
    return encodeMemoryBytes(format, size) <= largestEncodeBytes;
}

// The side of the largest square that fits, found by halving: the memory an encode
// takes grows with its pixels, by steps that encodeMemoryBytes alone knows.
qint64 largestEncodePixels(OutputFormat format)
{
    // failsAt starts one past the largest side and is never tried itself. For AVIF at 28 bytes a
    // pixel, 9791 is the last side within the limit.
    int fits = 1, failsAt = largestOutputSide + 1;
    while (failsAt - fits > 1) {
        const int side = fits + (failsAt - fits) / 2;
        (encodeFitsInMemory(format, QSize(side, side)) ? fits : failsAt) = side;
    }
    return qint64(fits) * fits;
}

namespace {

std::mutex encodeMemoryLock;
std::condition_variable encodeMemoryFreed;
qint64 encodeMemoryHeld = 0;

} // namespace

EncodeMemoryHold::EncodeMemoryHold(qint64 bytes, const std::atomic<bool> *cancel)
{
    // At least 1, so that held is 0 only when nothing was taken; at most the whole limit, or the
    // wait could never end.
    bytes = qBound<qint64>(1, bytes, largestEncodeBytes);
    std::unique_lock<std::mutex> lock(encodeMemoryLock);
    // The wait wakes now and then to see the cancel flag, which no one signals.
    while (encodeMemoryHeld + bytes > largestEncodeBytes) {
        // Looked at only while there is no room: callers learn from isHeld() whether they got the
        // memory.
        if (cancel && cancel->load())
            return;
        encodeMemoryFreed.wait_for(lock, std::chrono::milliseconds(50));
    }
    encodeMemoryHeld += bytes;
    held = bytes;
}

EncodeMemoryHold::~EncodeMemoryHold()
{
    if (held == 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(encodeMemoryLock);
        encodeMemoryHeld -= held;
    }
    // All are woken, as the freed bytes may be enough for several smaller holds.
    encodeMemoryFreed.notify_all();
}
