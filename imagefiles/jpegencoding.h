// The program's only JPEG encoder.
#ifndef FENNICK_JPEGENCODING_H
#define FENNICK_JPEGENCODING_H

#include <QByteArray>
#include <QImage>

// JPEG bytes of image at quality 0 to 100; transparent pixels are composed onto
// white first. Empty for a null image or when the encoder fails.
QByteArray encodeJpeg(const QImage &image, int quality);

// JPEG bytes of image scaled smoothly to width, keeping its proportions: what
// Save Current Size writes and what the size estimate counts.
QByteArray encodeJpegAtWidth(const QImage &image, int width, int quality);

#endif
