// Which files the program reads, by which reader, and what a read may cost.
#ifndef FENNICK_FORMATPOLICY_H
#define FENNICK_FORMATPOLICY_H

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QStringList>

namespace vips {
class VImage;
}

// Large enough for photos of 250 megapixels and more at four bytes a pixel.
constexpr qint64 imageAllocationLimitBytes = qint64(2048) * 1024 * 1024;
// The bytes of a pixel in the pictures handed to the view.
constexpr int bytesPerPixel = 4;
// A file may declare this many pixels whatever its size; beyond it, no more than
// largestPixelsPerByte for each of its bytes. Photos need a few bytes for ten pixels,
// flat drawings hundreds of pixels a byte; a tiny file that declares hundreds of
// megapixels is a decompression bomb.
constexpr qint64 pixelsAlwaysAllowed = 16 * 1000 * 1000;
constexpr qint64 largestPixelsPerByte = 1000;
// The decoding a progressive JPEG may ask, its scans times its pixels: each scan
// is a pass over the whole picture. Photos have about ten; a file of a few hundred
// kilobytes can ask thousands. This much whatever the file's size (on two loaded
// cores, 190 scans of 16 megapixels, 3 * 10^9, took 3 s), and jpegScanPixelsPerByte
// more for each byte: a file of 1 MB costs no more than about 2 s.
constexpr qint64 jpegScanPixelsAlwaysAllowed = qint64(800) * 1000 * 1000;
constexpr qint64 jpegScanPixelsPerByte = 500;
// The most a read may cost, the decoded picture and the decoder's own buffers together.
constexpr qint64 largestReadBytes = qint64(2560) * 1024 * 1024;
// The program's memory budget for one file's read and the encode after it: what the
// window allows, and a batch unless it is given another.
constexpr qint64 programMemoryBudget = largestReadBytes;
// A read and its encode may need this much memory whatever the file holds; beyond
// it, no more than memoryPerPictureByte for each byte of coded picture, its
// metadata and unknown chunks not counted: padding buys nothing. A photo's whole
// picture in the view takes 10 to 40 bytes for each of its file's (250 megapixels
// from a 31 MB JPEG: 32); a flat picture that cannot stream, or a lossless recode of
// one, thousands.
constexpr qint64 memoryAlwaysAllowed = qint64(256) * 1024 * 1024;
constexpr qint64 memoryPerPictureByte = 64;
// What a PNG's compressed text and profiles may inflate to, all together: libpng
// inflates up to 50 MB a chunk, and the engine copies what it made with the picture.
// Profiles and text take a few megabytes at most.
constexpr qint64 mostInflatedMetadataBytes = 16 * 1000 * 1000;
// The frames or pages a file may hold: a save reads the first, but the engine's
// header walks them all, and a photo has one.
constexpr int mostFrames = 1000;
// An animation's frames cost the walk little each, however many a sticker or a clip
// holds; what the engine's walk does cost is their pixels. The bound on the frames
// keeps the count itself short.
constexpr int mostAnimationFrames = 20000;
constexpr qint64 mostAnimationPixels = qint64(8) * 1000 * 1000 * 1000;
// The largest side of an icon's picture: none needs more.
constexpr int largestIconSide = 1024;

// Whether an image of size may be made at all: not empty and within the memory limit.
bool fitsInMemory(QSize size);
// Whether a file of fileBytes may declare a picture of size (see largestPixelsPerByte).
bool declaresPlausibleSize(QSize size, qint64 fileBytes);
// Whether a JPEG of fileBytes may ask scans passes over a picture of size.
bool asksPlausibleScanWork(int scans, QSize size, qint64 fileBytes);

// The reader that takes a type of file.
enum class Reader { Engine, Qt };

// One type of image file the program reads. Reading goes by content, so a file
// need not carry one of its suffixes.
struct ReadableType
{
    Reader reader;
    // The engine's loader or Qt's format that reads it: the allow-lists.
    QByteArray readerName;
    // Lower case, the usual first.
    QStringList suffixes;
    QStringList mimeTypes;
};

// Every type the program reads, the engine's first: the one list behind the Open
// dialog's filter, the files a batch takes from a folder, the names a save asks
// about, and the desktop entry's MimeType line.
const QList<ReadableType> &readableTypes();
// The suffixes of the types whose reader this program has (Qt's readers come as
// plugins that may be missing), JPEG's first.
QStringList readableFileSuffixes();
// The MIME types of every readable type, in the list's order.
QStringList readableMimeTypes();

// Whether an engine loader, by the name the engine finds it under, is one the
// program trusts with users' files; its others read text, drawings, documents and
// scientific formats, which are no photos.
bool isPhotoLoader(const char *loader);
// Whether Qt's reader for format is one of the raster readers the program uses;
// readers that draw (SVG) or follow references to other files never see a file.
bool isPhotoFormatOfQt(const QByteArray &format);
bool isDrawingFormat(const QByteArray &format);

// Whether a file's first bytes are those of an image format: one that cannot be
// read after them is damaged rather than foreign.
bool startsLikeAnImage(const QByteArray &firstBytes);
// ISO base media files (HEIC, HEIF, AVIF), and JPEG XL, by their first bytes: the
// formats whose engine module is loaded when a file first needs it.
bool startsLikeHeif(const QByteArray &firstBytes);
bool startsLikeJpegXl(const QByteArray &firstBytes);

// The bytes a pixel costs loader before it hands on the first row of the picture
// header describes.
int decoderBytesPerPixel(const char *loader, const vips::VImage &header);

#endif
