// What an image file's own structure says, read from its bytes before any decoder
// sees them: the picture an icon really holds, whether a bitmap's pixels are all
// there, how many scans a JPEG asks to decode.
#ifndef FENNICK_FILESTRUCTURE_H
#define FENNICK_FILESTRUCTURE_H

#include <QByteArray>
#include <QSize>

class QIODevice;

// The size of the PNG that an icon file (ICO, CUR) holds as its first picture, the
// one that is read; invalid when that picture is a bitmap, whose size the
// directory gives.
QSize iconPngSize(QIODevice &file);

// Whether a BMP file ends before the pixels its header declares: uncompressed rows
// by their stride, run-length coded ones by walking their codes.
bool bitmapIsCutShort(QIODevice &file);

// The scans of a JPEG: each is a pass of its decoder over the whole picture.
int jpegScanCount(const QByteArray &jpeg);

#endif
