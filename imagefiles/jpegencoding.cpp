#include "jpegencoding.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include "scaling.h"

namespace {

QImage flattenedOntoWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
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
    return encodeJpeg(scaledImage(image, scaledSizeToWidth(image.size(), width)), quality);
}
