// The program's only JPEG writer: encoding, safe writing, and the sizes it saves at.
#ifndef FENNICK_JPEGFILE_H
#define FENNICK_JPEGFILE_H

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class DecodedImageCache;

constexpr int saveShorterSide = 450;
constexpr int saveQuality = 85;

// JPEG bytes of image at quality 0 to 100; transparent pixels are composed onto
// white first. Empty for a null image or when the encoder fails.
QByteArray encodeJpeg(const QImage &image, int quality);

// JPEG bytes of image scaled smoothly to width, keeping its proportions: what
// Save Current Size writes and what the size estimate counts.
QByteArray encodeJpegAtWidth(const QImage &image, int width, int quality);

// Replaces the file at path with data only once all of it is written; on failure
// the file that was there is left as it was. Returns false on failure.
bool writeFileAtomically(const QString &path, const QByteArray &data);

// The size Save (600 X 450) writes: the shorter side at 450, a square by its width.
QSize shorterSideSaveSize(QSize source);

// Save (600 X 450) from file to file: the picture at source read again, the shorter
// side at 450, written as JPEG at quality 85. The image is null when source cannot
// be read; written tells whether destination now holds it.
struct SaveResult
{
    QImage image;
    bool written = false;
};
SaveResult saveShorterSide450(DecodedImageCache &decoded, const QString &source, const QString &destination);

// The file size text of the estimate: "File Size:  " + bytes / 1000 with two decimals + "K".
QString fileSizeText(qint64 bytes);

// The tooltip of the estimate, comparing it with the file's own size:
// "Original: 4913.03K, -97%". Empty when either size is unknown.
QString fileSizeComparisonText(qint64 originalBytes, qint64 estimatedBytes);

// Whether saving would give a file no smaller than the original.
bool jpegWouldNotShrink(qint64 originalBytes, qint64 estimatedBytes);

#endif
