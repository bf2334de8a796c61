// ImageFile's counting of what a read will cost, before it is spent: the pixels its
// header declares, the passes a progressive JPEG asks, the frames, metadata and
// containers its structure holds, and the memory of the read and the work after it.
#include "imagefile.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

#include "contentcost.h"
#include "filestructure.h"
#include "formatpolicy.h"
#include "sizetexts.h"

namespace {

// The translators' context of the reasons ImageFile gives.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(ImageFile)
};

} // namespace

bool ImageFile::refusedAsBomb(QSize declared)
{
    if (declaresPlausibleSize(declared, fileBytes))
        return false;
    refuse(Text::tr("it declares far more pixels than its %1 can hold").arg(byteSizeText(fileBytes)));
    return true;
}

// A progressive JPEG of a few hundred kilobytes can ask for thousands of passes
// over a large picture: seconds of decoding for nothing a photo needs.
void ImageFile::refuseForScans(QSize size)
{
    const int scans = jpegScanCount(fileContent());
    if (!asksPlausibleScanWork(scans, size, fileBytes))
        refuse(Text::tr("it holds %1 scans of its picture, far more than a photo needs").arg(scans));
}

bool ImageFile::refusedForStructure()
{
    QFile file;
    ::lseek(descriptor, 0, SEEK_SET);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    content = contentCost(file, mostFrames, mostInflatedMetadataBytes);
    const bool animation = content.animationPixels > 0;
    const int framesAllowed = animation ? mostAnimationFrames : mostFrames;
    if (content.frames > framesAllowed)
        refuse(Text::tr("it holds more than %1 frames or pages, far more than a photo needs").arg(framesAllowed));
    else if (content.animationPixels > mostAnimationPixels)
        refuse(Text::tr("its %1 frames hold %2 megapixels in all, far more than a picture needs")
                   .arg(content.frames)
                   .arg(content.animationPixels / (1000 * 1000)));
    else if (content.inflatedMetadataBytes > mostInflatedMetadataBytes)
        refuse(Text::tr("its compressed text and profiles inflate to more than %1")
                   .arg(byteSizeText(mostInflatedMetadataBytes)));
    return why != ReadProblem::None;
}

// An icon's picture is small whatever its container may hold.
void ImageFile::refuseForIcon()
{
    if ((qtFormat == "ico" || qtFormat == "cur") && qMax(upright.width(), upright.height()) > largestIconSide) {
        refuse(Text::tr("it is an icon holding a picture of %1 × %2, and icons are at most %3 × %3")
                   .arg(upright.width())
                   .arg(upright.height())
                   .arg(largestIconSide));
    }
}

// Whether reading costs at most largestReadBytes: the decoder's own share, and
// for a whole read the picture handed to the view.
bool ImageFile::readFitsInMemory(bool whole) const
{
    const qint64 pixels = qint64(upright.width()) * upright.height();
    return pixels * (decoderBytes + (whole ? bytesPerPixel : 0)) <= largestReadBytes;
}

// Qt's readers decode the whole picture, which a save then scales; the engine's
// streaming loaders hold only the rows in flight.
qint64 ImageFile::decodingBytes(bool whole) const
{
    const qint64 pixels = qint64(upright.width()) * upright.height();
    if (!throughEngine)
        return whole ? 0 : pixels * bytesPerPixel;
    return pixels * decoderBytes;
}

qint64 ImageFile::readMemoryBytes(bool whole, QSize target) const
{
    const qint64 picture = whole ? qint64(upright.width()) * upright.height() : qint64(target.width()) * target.height();
    return decodingBytes(whole) + picture * bytesPerPixel;
}

bool ImageFile::affords(qint64 fileCostBytes, qint64 neededBytes, qint64 budgetBytes)
{
    if (!isReadable())
        return false;
    const qint64 pictureBytes = content.pictureBytes < 0 ? fileBytes : content.pictureBytes;
    if (fileCostBytes > memoryAlwaysAllowed && fileCostBytes > pictureBytes * memoryPerPictureByte) {
        refuse(Text::tr("it would need about %1 of memory, far more than its %2 of coded picture can hold")
                   .arg(byteSizeText(neededBytes), byteSizeText(pictureBytes)));
        return false;
    }
    if (neededBytes > budgetBytes) {
        refuse(Text::tr("it would need about %1 of memory, more than the %2 allowed")
                   .arg(byteSizeText(neededBytes), byteSizeText(budgetBytes)));
        return false;
    }
    return true;
}
