#include "imagedocument.h"

#include <QFileInfo>

#include "atomicwrite.h"
#include "imagereading.h"
#include "jpegencoding.h"
#include "scaling.h"

ImageDocument::OpenResult ImageDocument::open(const QString &newPath)
{
    OpenResult result;
    result.image = decodedFiles.read(newPath);
    if (result.image.isNull()) {
        result.failure = QStringLiteral("cannot be read as an image");
        return result;
    }
    path = newPath;
    source = result.image;
    shown = source;
    shownScaledFrom = source.cacheKey();
    return result;
}

void ImageDocument::reloadSource()
{
    const QImage fromFile = decodedFiles.read(path);
    if (!fromFile.isNull())
        source = fromFile;
}

void ImageDocument::showFitted(QSize area)
{
    showScaledSource(workAreaFitSize(source.size(), area));
}

void ImageDocument::showAtWidth(int width)
{
    showScaledSource(scaledSizeToWidth(source.size(), width));
}

void ImageDocument::showOriginal()
{
    reloadSource();
    shown = source;
    shownScaledFrom = source.cacheKey();
}

// The width box hands every fit on to showAtWidth(), which mostly asks for the
// size just computed; that scaling is not done twice.
void ImageDocument::showScaledSource(QSize size)
{
    if (shownScaledFrom == source.cacheKey() && shown.size() == size && !size.isEmpty())
        return;
    shown = scaledImage(source, size);
    shownScaledFrom = source.cacheKey();
}

SaveResult ImageDocument::saveShorterSide450(const QString &destination)
{
    return writeShorterSide450(decodedFiles.readAtSize(path, shorterSideSaveSize), destination);
}

SaveResult ImageDocument::saveFileShorterSide450(const QString &source, const QString &destination)
{
    return writeShorterSide450(readImageAtSize(source, shorterSideSaveSize), destination);
}

SaveResult ImageDocument::writeShorterSide450(const QImage &image, const QString &destination)
{
    SaveResult result;
    result.image = image;
    if (result.image.isNull()) {
        result.outcome = SaveResult::Outcome::SourceUnreadable;
        return result;
    }
    const bool written = writeFileAtomically(destination, encodeJpeg(result.image, saveQuality));
    result.outcome = written ? SaveResult::Outcome::Saved : SaveResult::Outcome::WriteFailed;
    return result;
}

SaveResult ImageDocument::saveAtWidth(const QString &destination, int width, int quality)
{
    SaveResult result;
    const QImage image = currentFileAtWidth(width);
    if (image.isNull()) {
        // A width of 0 leaves nothing to save from a file that may still be readable.
        result.outcome = width > 0 ? SaveResult::Outcome::SourceUnreadable : SaveResult::Outcome::WriteFailed;
        return result;
    }
    result.image = image;
    const bool written = writeFileAtomically(destination, encodeJpegAtWidth(image, width, quality));
    result.outcome = written ? SaveResult::Outcome::Saved : SaveResult::Outcome::WriteFailed;
    return result;
}

qint64 ImageDocument::estimateBytes(int width, int quality)
{
    const QByteArray jpeg = encodeJpegAtWidth(currentFileAtWidth(width), width, quality);
    return jpeg.isEmpty() ? -1 : jpeg.size();
}

qint64 ImageDocument::fileBytes() const
{
    return QFileInfo(path).size();
}

// The cheapest image to scale to width that gives what scaling the file as it is
// on disk now gives: the shown image when it is exactly that, the decoded file
// while it is unchanged, otherwise the file read at a reduced size. Null when the
// file cannot be read or the width is 0 or less.
QImage ImageDocument::currentFileAtWidth(int width)
{
    const auto widthTarget = [width](QSize upright) { return scaledSizeToWidth(upright, width); };
    if (!shown.isNull() && shownScaledFrom == source.cacheKey() && shown.size() == widthTarget(source.size())
        && decodedFiles.holdsCurrent(path, source))
        return shown;
    return decodedFiles.readAtSize(path, widthTarget);
}
