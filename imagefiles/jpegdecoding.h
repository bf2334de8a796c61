// Decodes JPEG files with libjpeg-turbo straight into a QImage, optionally at a reduced size.
#ifndef FENNICK_JPEGDECODING_H
#define FENNICK_JPEGDECODING_H

#include <QImage>
#include <QSize>
#include <QString>

// The smallest of libjpeg's M/8 decoding sizes of a stored size that is at least
// minimum in both directions; the stored size itself when none is smaller.
QSize jpegDecodingSize(QSize stored, QSize minimum);

// Decodes the JPEG file at path at decodedSize, one of the sizes jpegDecodingSize
// gives, in the stored orientation, keeping its colour profile and resolution. A
// null image when libjpeg-turbo cannot decode it into RGB (CMYK files, corrupt
// data): the caller then falls back to Qt's own reader.
QImage decodeJpegFile(const QString &path, QSize decodedSize);

#endif
