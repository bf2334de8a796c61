/*
 * Holds the table of image types the program takes, and the arithmetic that turns down pictures
 * too costly to decode. The suffixes, the MIME types and both allow-list checks are all drawn from
 * that one table, so a new row there changes what each of them answers. The checks on first bytes
 * work from their own signatures instead and do not consult it. Nothing here opens a file: callers
 * pass in sizes, names, leading bytes or an engine header.
 */
#include "formatpolicy.h"

#include <QImageReader>

#include "vipsapi.h"

// The limit of 2048 MiB at four bytes a pixel is 536,870,912 pixels: a square of 23170 a side
// fits, one of 23171 does not.
bool fitsInMemory(QSize size)
{
    return !size.isEmpty() && qint64(size.width()) * size.height() * bytesPerPixel <= imageAllocationLimitBytes;
}

// A picture of 100 megapixels needs a file of at least 100,000 bytes. An empty size passes here;
// fitsInMemory is what turns it down.
bool declaresPlausibleSize(QSize size, qint64 fileBytes)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    return pixels <= pixelsAlwaysAllowed || pixels <= fileBytes * largestPixelsPerByte;
}

// The two allowances add up, where declaresPlausibleSize takes either. A file of 1,000,000 bytes
// may ask 1.3 * 10^9 pixels of work: at 16 megapixels, 81 scans pass and 82 do not.
bool asksPlausibleScanWork(int scans, QSize size, qint64 fileBytes)
{
    const qint64 work = qint64(scans) * size.width() * size.height();
    return work <= jpegScanPixelsAlwaysAllowed + fileBytes * jpegScanPixelsPerByte;
}

const QList<ReadableType> &readableTypes()
{
    const auto engine = [](const char *loader, QStringList suffixes, QStringList mimeTypes) {
        return ReadableType{Reader::Engine, QByteArray(loader), std::move(suffixes), std::move(mimeTypes)};
    };
    const auto qt = [](const char *format, QStringList suffixes, QStringList mimeTypes) {
        return ReadableType{Reader::Qt, QByteArray(format), std::move(suffixes), std::move(mimeTypes)};
    };
    // The engine reads the formats whose loaders are fuzzed as part of it; Qt's
    // raster readers take the rest.
    static const QList<ReadableType> types = {
        engine("VipsForeignLoadJpegSource", {"jpg", "jpeg", "jpe", "jfif"}, {"image/jpeg"}),
        engine("VipsForeignLoadPngSource", {"png"}, {"image/png"}),
        engine("VipsForeignLoadNsgifSource", {"gif"}, {"image/gif"}),
        engine("VipsForeignLoadWebpSource", {"webp"}, {"image/webp"}),
        engine("VipsForeignLoadTiffSource", {"tif", "tiff"}, {"image/tiff"}),
        engine("VipsForeignLoadHeifSource", {"heic", "heif"}, {"image/heic", "image/heif"}),
        engine("VipsForeignLoadHeifSource", {"avif"}, {"image/avif"}),
        engine("VipsForeignLoadJxlSource", {"jxl"}, {"image/jxl"}),
        qt("bmp", {"bmp"}, {"image/bmp", "image/x-bmp", "image/x-ms-bmp"}),
        qt("ico", {"ico"}, {"image/vnd.microsoft.icon", "image/x-icon"}),
        qt("cur", {"cur"}, {"image/x-win-bitmap"}),
        qt("xpm", {"xpm"}, {"image/x-xpixmap"}),
        qt("xbm", {"xbm"}, {"image/x-xbitmap"}),
        qt("pbm", {"pbm"}, {"image/x-portable-bitmap"}),
        qt("pgm", {"pgm"}, {"image/x-portable-graymap"}),
        // A .pnm file holds any of the three; Qt tells which by its content.
        qt("ppm", {"ppm", "pnm"}, {"image/x-portable-pixmap", "image/x-portable-anymap"}),
        qt("tga", {"tga"}, {"image/x-tga"}),
        qt("wbmp", {"wbmp"}, {"image/vnd.wap.wbmp"}),
    };
    return types;
}

// Worked out once, at the first call. Engine types are listed without asking the engine; a Qt type
// needs its format among those Qt reports.
QStringList readableFileSuffixes()
{
    static const QStringList suffixes = [] {
        const QList<QByteArray> qtFormats = QImageReader::supportedImageFormats();
        QStringList found;
        for (const ReadableType &type : readableTypes()) {
            if (type.reader == Reader::Engine || qtFormats.contains(type.readerName))
                found << type.suffixes;
        }
        return found;
    }();
    return suffixes;
}

// Unlike the suffixes, these are not narrowed to the Qt plugins present.
QStringList readableMimeTypes()
{
    QStringList mimeTypes;
    for (const ReadableType &type : readableTypes())
        mimeTypes << type.mimeTypes;
    return mimeTypes;
}

namespace {

// The reader must match as well as the name, and the comparison is case-sensitive.
bool isOnList(Reader reader, const QByteArray &name)
{
    for (const ReadableType &type : readableTypes()) {
        if (type.reader == reader && type.readerName == name)
            return true;
    }
    return false;
}

} // namespace

// Null is refused before the lookup. Only the names ending in Source are listed, so the engine's
// loaders from a file name or a buffer do not pass.
bool isPhotoLoader(const char *loader)
{
    return loader && isOnList(Reader::Engine, QByteArray(loader));
}

bool isPhotoFormatOfQt(const QByteArray &format)
{
    return isOnList(Reader::Qt, format.toLower());
}

// The prefix takes in compressed drawings, "svgz", too.
bool isDrawingFormat(const QByteArray &format)
{
    return format.toLower().startsWith("svg");
}

// Fewer than eight bytes never match. The brand after "ftyp" is not looked at, so other ISO media,
// such as MP4 video, match as well.
bool startsLikeHeif(const QByteArray &firstBytes)
{
    // "ftyp" at offset 4.
    return firstBytes.mid(4, 4) == "ftyp";
}

bool startsLikeJpegXl(const QByteArray &firstBytes)
{
    // A bare codestream, or the box container's signature box.
    return firstBytes.startsWith("\xff\x0a") || firstBytes.startsWith(QByteArray("\0\0\0\x0cJXL ", 8));
}

// WebP needs twelve bytes, as its name follows the RIFF size field. The TIFF signatures contain a
// zero byte, hence the explicit lengths.
bool startsLikeAnImage(const QByteArray &firstBytes)
{
    static const QByteArray signatures[] = {
        QByteArray("\xff\xd8\xff", 3),      // JPEG
        QByteArray("\x89PNG\r\n\x1a\n", 8), // PNG
        QByteArray("GIF8", 4),               QByteArray("II*\0", 4), QByteArray("MM\0*", 4), // TIFF
    };
    for (const QByteArray &signature : signatures) {
        if (firstBytes.startsWith(signature))
            return true;
    }
    const bool webp = firstBytes.startsWith("RIFF") && firstBytes.mid(8, 4) == "WEBP";
    return webp || startsLikeHeif(firstBytes) || startsLikeJpegXl(firstBytes);
}

// Loaders that decode the whole picture at once hold it all (GIF with the frame
// before for its disposal, progressive JPEG its coefficients for each colour).
// Others stream.
int decoderBytesPerPixel(const char *loader, const vips::VImage &header)
{
    const QByteArray name(loader);
    const int pixel = int(VIPS_IMAGE_SIZEOF_PEL(header.get_image()));
    // The type is asked first because get_int throws when the header lacks the field.
    const auto flagged = [&](const char *field) {
        return header.get_typeof(field) != 0 && header.get_int(field) != 0;
    };
    // Two frames of four bytes, whatever bands the header gives.
    if (name == "VipsForeignLoadNsgifSource")
        return 2 * 4;
    // Coefficients take two bytes for each band: six a pixel for three bands, so 144 MB for 24
    // megapixels.
    if (name == "VipsForeignLoadJpegSource")
        return flagged("interlaced") ? 2 * header.bands() : 0;
    // Interlaced rows are complete only after the last pass; with 16-bit RGBA that is eight bytes
    // a pixel.
    if (name == "VipsForeignLoadPngSource")
        return flagged("interlaced") ? pixel : 0;
    if (name == "VipsForeignLoadWebpSource" || name == "VipsForeignLoadHeifSource"
        || name == "VipsForeignLoadJxlSource")
        return pixel;
    return 0;
}
