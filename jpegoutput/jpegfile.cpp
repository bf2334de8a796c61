/*
 * Encodes images as JPEG in memory, writes the bytes to disk in one step, and words the file sizes
 * shown to the user. Encoding comes before any file is opened, and a failure gives empty bytes,
 * which writeFileAtomically() refuses, so a failed encode leaves an existing file as it was.
 */
#include "jpegfile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include "imagefile.h"
#include "scaling.h"

namespace {

QImage flattenedOntoWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage has a default resolution, so the source's is carried over for the writer to
    // store.
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

QByteArray encodeJpeg(const QImage &image, int quality)
{
    if (image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(flattenedOntoWhite(image)))
        return QByteArray();
    return bytes;
}

QByteArray encodeJpegAtWidth(const QImage &image, int width, int quality)
{
    // A width of 0 or less gives an empty size, then a null image, and so empty bytes.
    return encodeJpeg(scaledImage(image, scaledSizeToWidth(image.size(), width)), quality);
}

bool writeFileAtomically(const QString &path, const QByteArray &data)
{
    if (path.isEmpty() || data.isEmpty())
        return false;
    // QSaveFile writes to a temporary file, and the destination is replaced only in commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Flush before commit: Qt 6.4's commit() still renames the file into place when
    // the flush inside it writes only part of the buffer (a full disk).
    if (file.write(data) != data.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QSize shorterSideSaveSize(QSize source)
{
    if (source.width() > source.height())
        return scaledSizeToHeight(source, saveShorterSide);
    return scaledSizeToWidth(source, saveShorterSide);
}

SaveResult saveShorterSide450(DecodedImageCache &decoded, const QString &source, const QString &destination)
{
    SaveResult result;
    // The image is returned even when writing fails; written tells the two cases apart.
    result.image = decoded.readAtSize(source, shorterSideSaveSize);
    result.written = !result.image.isNull()
                     && writeFileAtomically(destination, encodeJpeg(result.image, saveQuality));
    return result;
}

static QString kilobytes(qint64 bytes)
{
    QString number;
    number.setNum(bytes / 1000.0, 'f', 2);
    return number;
}

QString fileSizeText(qint64 bytes)
{
    return QStringLiteral("File Size:  ") + kilobytes(bytes) + QStringLiteral("K");
}

QString fileSizeComparisonText(qint64 originalBytes, qint64 estimatedBytes)
{
    if (originalBytes <= 0 || estimatedBytes < 0)
        return QString();
    // 200,000 bytes against an estimate of 150,000 gives "Original: 200.00K, -25%". A negative
    // number brings its own sign, so only a plus is added.
    const int change = qRound((estimatedBytes - originalBytes) * 100.0 / originalBytes);
    const QString sign = change > 0 ? QStringLiteral("+") : QString();
    return QStringLiteral("Original: %1K, %2%3%").arg(kilobytes(originalBytes), sign).arg(change);
}

bool jpegWouldNotShrink(qint64 originalBytes, qint64 estimatedBytes)
{
    // An equal size counts as not shrinking, and an original size of 0 or less gives false.
    return originalBytes > 0 && estimatedBytes >= originalBytes;
}
