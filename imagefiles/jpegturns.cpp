#include "jpegturns.h"

#include <memory>

#include <turbojpeg.h>

#include "vipsapi.h"

#include "enginemessages.h"
#include "imageengine.h"

using vips::VImage;

namespace {

// The EXIF orientations as turns, in order from 1.
PictureTurn orientationTurn(int orientation)
{
    switch (orientation) {
    case 2: return {0, true, false};
    case 3: return {2, false, false};
    case 4: return {0, false, true};
    case 5: return {1, true, false}; // across the diagonal from the top left
    case 6: return {1, false, false};
    case 7: return {3, true, false}; // across the diagonal from the top right
    case 8: return {3, false, false};
    default: return {};
    }
}

// libjpeg-turbo's operation for a turn, one of the eight followedBy gives.
int transformOperation(const PictureTurn &turn)
{
    const int flipped = turn.flipHorizontal ? 4 : 0;
    static const int operations[] = {TJXOP_NONE,  TJXOP_ROT90,     TJXOP_ROT180, TJXOP_ROT270,
                                     TJXOP_HFLIP, TJXOP_TRANSPOSE, TJXOP_VFLIP,  TJXOP_TRANSVERSE};
    return operations[flipped + turn.quarterTurns % 4];
}

// The orientation jpeg's EXIF block gives; 1 when it has none.
int exifOrientation(const QByteArray &jpeg)
{
    if (!ensureImageEngine())
        return 1;
    try {
        const VImage header = VImage::new_from_buffer(jpeg.constData(), size_t(jpeg.size()), "");
        return vips_image_get_orientation(header.get_image());
    } catch (const vips::VError &error) {
        loggedEngineError(error, QStringLiteral("orientation"));
        return 1;
    }
}

struct TurboRelease
{
    void operator()(void *handle) const { tjDestroy(handle); }
};

} // namespace

PictureTurn combinedTurn(int orientation, const PictureTurn &turn)
{
    return followedBy(orientationTurn(orientation), turn);
}

TurnedJpeg turnedJpeg(const QByteArray &jpeg, const PictureTurn &turn, const QRect &kept, bool trim)
{
    const int orientation = exifOrientation(jpeg);
    TurnedJpeg made;
    const std::unique_ptr<void, TurboRelease> handle(tjInitTransform());
    int width = 0, height = 0, subsampling = 0, colours = 0;
    const auto *source = reinterpret_cast<const unsigned char *>(jpeg.constData());
    const auto length = static_cast<unsigned long>(jpeg.size());
    const auto failed = [&] {
        made.engineText = QStringLiteral("libjpeg-turbo: ") + QString::fromLocal8Bit(tjGetErrorStr2(handle.get()));
        qCWarning(lcImageFiles).noquote() << "lossless turn:" << made.engineText;
        return made;
    };
    if (!handle || tjDecompressHeader3(handle.get(), source, length, &width, &height, &subsampling, &colours) != 0)
        return failed();
    // In the form transformOperation takes: a quarter turns and a horizontal flip.
    const PictureTurn whole = combinedTurn(orientation, turn);
    tjtransform transform{};
    transform.op = transformOperation(whole);
    transform.options = trim ? TJXOPT_TRIM : TJXOPT_PERFECT;
    QSize turnedSize = whole.swapsSides() ? QSize(height, width) : QSize(width, height);
    if (!kept.isNull() && kept != QRect(QPoint(0, 0), turnedSize)) {
        // A block's corner on either side of a turn: the larger side of the block.
        const int block = subsampling >= 0 && subsampling < TJ_NUMSAMP
                              ? qMax(tjMCUWidth[subsampling], tjMCUHeight[subsampling])
                              : 16;
        transform.options |= TJXOPT_CROP;
        transform.r.x = kept.x() / block * block;
        transform.r.y = kept.y() / block * block;
        transform.r.w = kept.width();
        transform.r.h = kept.height();
    }
    unsigned char *out = nullptr;
    unsigned long outLength = 0;
    if (tjTransform(handle.get(), source, length, 1, &out, &outLength, &transform, 0) != 0) {
        tjFree(out);
        // Only a perfect turn fails for the picture's shape, and says so in these words.
        made.partialEdge = !trim && QByteArray(tjGetErrorStr2(handle.get())).contains("perfect");
        return failed();
    }
    made.bytes = QByteArray(reinterpret_cast<const char *>(out), qsizetype(outLength));
    tjFree(out);
    if (tjDecompressHeader3(handle.get(), reinterpret_cast<const unsigned char *>(made.bytes.constData()),
                            static_cast<unsigned long>(made.bytes.size()), &width, &height, &subsampling, &colours)
        != 0) {
        made.bytes.clear();
        return failed();
    }
    made.size = QSize(width, height);
    return made;
}
