#include "imagefile.h"

#include <QImageReader>
#include <QImageWriter>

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

} // namespace

QImage readImage(const QString &path)
{
    ensureAllocationLimit();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return QImage();
    if (reader.size().isValid() && exceedsAllocationLimit(reader.size()))
        return QImage();
    return reader.read();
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
