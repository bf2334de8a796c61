#include "imagereading.h"

#include <QImageReader>
#include <QImageWriter>


#include "jpegdecoding.h"
#include "scaling.h"

namespace {

void ensureAllocationLimit()
{
    static const bool limitSet = [] {
        QImageReader::setAllocationLimit(imageAllocationLimitMb);
        return true;
    }();
    Q_UNUSED(limitSet);
}

bool exceedsAllocationLimit(QSize declared)
{
    constexpr qint64 bytesPerPixel = 4;
    const qint64 limitBytes = qint64(imageAllocationLimitMb) * 1024 * 1024;
    return qint64(declared.width()) * declared.height() * bytesPerPixel > limitBytes;
}

bool turnsQuarter(QImageIOHandler::Transformations transformation)
{
    return transformation & QImageIOHandler::TransformationRotate90;
}

// As Qt's reader applies an EXIF orientation: mirror or flip first, then turn.
QImage upright(const QImage &stored, QImageIOHandler::Transformations transformation)
{
    if (transformation == QImageIOHandler::TransformationNone)
        return stored;
    if (transformation == QImageIOHandler::TransformationRotate270)
        return stored.transformed(QTransform().rotate(270));
    QImage image = stored.mirrored(transformation & QImageIOHandler::TransformationMirror,
                                   transformation & QImageIOHandler::TransformationFlip);
    if (turnsQuarter(transformation))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

} // namespace

QImage readImage(const QString &path)
{
    return readImageAtSize(path, [](QSize uprightSize) { return uprightSize; });
}

QImage readImageAtSize(const QString &path, const TargetSize &targetFor)
{
    ensureAllocationLimit();
    QImageReader reader(path);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return QImage();
    const QSize stored = reader.size();
    if (stored.isValid() && exceedsAllocationLimit(stored))
        return QImage();
    const QImageIOHandler::Transformations transformation = reader.transformation();
    const QSize uprightSize = turnsQuarter(transformation) ? stored.transposed() : stored;

    QImage decoded;
    if (stored.isValid() && reader.format() == "jpeg") {
        const QSize target = targetFor(uprightSize);
        if (target.isEmpty())
            return QImage();
        const QSize storedTarget = turnsQuarter(transformation) ? target.transposed() : target;
        decoded = decodeJpegFile(path, jpegDecodingSize(stored, storedTarget * 2));
    }
    if (decoded.isNull())
        decoded = reader.read();
    if (decoded.isNull())
        return QImage();
    const QImage image = upright(decoded, transformation);
    // The target follows from the whole image's size, also when it was decoded smaller.
    return scaledImage(image, targetFor(stored.isValid() ? uprightSize : image.size()));
}

QStringList missingImageFormats()
{
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    QStringList missing;
    if (!readable.contains("jpeg"))
        missing << QStringLiteral("reading jpeg");
    if (!readable.contains("gif"))
        missing << QStringLiteral("reading gif");
    if (!writable.contains("jpeg"))
        missing << QStringLiteral("writing jpeg");
    return missing;
}
