// What an image file's own structure says, read from its bytes before any decoder
// sees them: the picture an icon really holds, whether a bitmap's pixels are all
// there, how many scans a JPEG asks to decode, how much of a file is coded picture,
// how many frames it holds and what its compressed metadata inflates to.
#ifndef FENNICK_FILESTRUCTURE_H
#define FENNICK_FILESTRUCTURE_H

#include <QByteArray>
#include <QSize>

class QIODevice;

// The size of the PNG that an icon file (ICO, CUR) holds as its first picture, the
// one that is read; invalid when that picture is a bitmap, whose size the
// directory gives.
QSize iconPngSize(QIODevice &file);

// What reading a PNG, WebP, JPEG or TIFF costs beyond its declared pixels, from the
// headers of its chunks, segments or directories; the defaults for other formats.
struct ContentCost
{
    // The bytes of coded picture: the file less its metadata and unknown chunks,
    // which pay for no pixel. -1 when the format is not walked: all of it counts.
    qint64 pictureBytes = -1;
    // Frames or pages, counted up to one more than the limit asked.
    int frames = 1;
    // What compressed text and profile chunks inflate to, counted up to one byte
    // more than the limit asked.
    qint64 inflatedMetadataBytes = 0;
    // For a JPEG: its DCT coefficients, 2 bytes each, which a lossless recode holds
    // all at once.
    qint64 jpegCoefficientBytes = 0;
};
ContentCost contentCost(QIODevice &file, int mostFrames, qint64 mostInflatedBytes);

// Whether a BMP file ends before the pixels its header declares: uncompressed rows
// by their stride, run-length coded ones by walking their codes.
bool bitmapIsCutShort(QIODevice &file);

// The scans of a JPEG: each is a pass of its decoder over the whole picture.
int jpegScanCount(const QByteArray &jpeg);

#endif
