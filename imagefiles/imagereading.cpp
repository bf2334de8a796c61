#include "imagereading.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QLocale>
#include <QSet>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "vipsapi.h"

#include "imageengine.h"

using vips::VImage;

namespace {

constexpr int bytesPerPixel = 4;

// Opens path for reading only when it is a regular file. Anything else (a FIFO, a
// device, a folder) would block or make no sense; O_NONBLOCK keeps even the open
// from blocking on a FIFO swapped in after a look at the path.
int openRegularFile(const QString &path, ReadProblem *why, int *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        *why = readProblemForError(*error);
        return -1;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        *why = ReadProblem::NotAFile;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Whether a file's first bytes are those of an image format: one that cannot be
// read after them is damaged rather than foreign.
bool startsLikeAnImage(const QByteArray &firstBytes)
{
    static const QByteArray signatures[] = {
        QByteArray("\xff\xd8\xff", 3),      // JPEG
        QByteArray("\x89PNG\r\n\x1a\n", 8), // PNG
        QByteArray("GIF8", 4),               QByteArray("II*\0", 4), QByteArray("MM\0*", 4), // TIFF
        QByteArray("\xff\x0a", 2),          // JPEG XL
        QByteArray("\0\0\0\x0cJXL ", 8),
    };
    for (const QByteArray &signature : signatures) {
        if (firstBytes.startsWith(signature))
            return true;
    }
    const bool webp = firstBytes.startsWith("RIFF") && firstBytes.mid(8, 4) == "WEBP";
    const bool heifOrAvif = firstBytes.mid(4, 4) == "ftyp";
    return webp || heifOrAvif;
}

// A source over the open file from its start; the descriptor is duplicated.
vips::VSource sourceFromStart(int descriptor)
{
    ::lseek(descriptor, 0, SEEK_SET);
    return vips::VSource::new_from_descriptor(descriptor);
}

// The engine keeps one error buffer for the whole process; ours are reported by
// the caller, so the buffer is emptied rather than left to grow.
void forgetEngineError()
{
    vips_error_clear();
}

// The engine's loaders for the image formats this program reads, by the names the
// engine finds them under; its others read text (matrix, CSV), drawings, documents
// and scientific formats, which are no photos.
bool isPhotoLoader(const char *loader)
{
    static const QSet<QByteArray> photoLoaders = {
        "VipsForeignLoadJpegSource", "VipsForeignLoadPngSource", "VipsForeignLoadNsgifSource",
        "VipsForeignLoadWebpSource", "VipsForeignLoadTiffSource", "VipsForeignLoadHeifSource",
        "VipsForeignLoadJxlSource",
    };
    return loader && photoLoaders.contains(QByteArray(loader));
}

// Qt's readers for the raster formats the engine leaves to it. Readers that draw
// (SVG) or follow references to other files never see a user's file.
bool isPhotoFormatOfQt(const QByteArray &format)
{
    static const QSet<QByteArray> rasterFormats = {"bmp", "ico", "cur", "xpm", "xbm", "pbm",
                                                   "pgm", "ppm", "tga", "wbmp"};
    return rasterFormats.contains(format.toLower());
}

bool isDrawingFormat(const QByteArray &format)
{
    return format.toLower().startsWith("svg");
}

// An engine image keeps metadata blocks (EXIF among them) that its loader may own:
// the HEIF loader frees its block with the loader's own image, while every image
// made from it still points at the block. The picture kept gets its own copies.
void ownMetadataBlocks(VImage &image)
{
    VipsImage *own = image.get_image();
    char **fields = vips_image_get_fields(own);
    for (char **field = fields; *field; ++field) {
        if (vips_image_get_typeof(own, *field) != VIPS_TYPE_BLOB)
            continue;
        const void *data = nullptr;
        size_t length = 0;
        if (vips_image_get_blob(own, *field, &data, &length) == 0)
            vips_image_set_blob_copy(own, *field, data, length);
    }
    g_strfreev(fields);
}

// The bytes a pixel costs the decoder before it hands on the first row: loaders
// that decode the whole picture at once hold it all (GIF with the frame before for
// its disposal, progressive JPEG its coefficients for each colour). Others stream.
int decoderBytesPerPixel(const char *loader, const VImage &header)
{
    const QByteArray name(loader);
    const int pixel = int(VIPS_IMAGE_SIZEOF_PEL(header.get_image()));
    const auto flagged = [&](const char *field) {
        return header.get_typeof(field) != 0 && header.get_int(field) != 0;
    };
    if (name == "VipsForeignLoadNsgifSource")
        return 2 * 4;
    if (name == "VipsForeignLoadJpegSource")
        return flagged("interlaced") ? 2 * header.bands() : 0;
    if (name == "VipsForeignLoadPngSource")
        return flagged("interlaced") ? pixel : 0;
    if (name == "VipsForeignLoadWebpSource" || name == "VipsForeignLoadHeifSource"
        || name == "VipsForeignLoadJxlSource")
        return pixel;
    return 0;
}

void killWhenCancelled(VipsImage *image, VipsProgress *, void *cancel)
{
    if (static_cast<const std::atomic<bool> *>(cancel)->load())
        vips_image_set_kill(image, TRUE);
}

QString fileSizeText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 0, QLocale::DataSizeTraditionalFormat);
}

// Pixels in sRGB, 8 bits a channel: through the embedded colour profile where there
// is one, else by the colour space the file declares (CMYK, grey, 16-bit, Lab).
// Grey stays grey where keepGrey, as a smaller JPEG.
VImage inSrgb(VImage image, bool keepGrey)
{
    if (image.get_typeof(VIPS_META_ICC_NAME)) {
        try {
            image = image.icc_transform("srgb", VImage::option()->set("embedded", true));
        } catch (const vips::VError &) {
            // A broken profile: the file's own colour space is the next best guess.
            forgetEngineError();
        }
        image.remove(VIPS_META_ICC_NAME);
    }
    const VipsInterpretation kind = image.interpretation();
    const bool grey = kind == VIPS_INTERPRETATION_B_W || kind == VIPS_INTERPRETATION_GREY16;
    if (!(keepGrey && grey) && kind != VIPS_INTERPRETATION_sRGB)
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR, VImage::option()->set("shift", image.format() == VIPS_FORMAT_USHORT));
    return image;
}

// Packs a row of 8-bit RGB or RGBA pixels into a QImage's 0xAARRGGBB words,
// from pixel x on.
void packRow(const uchar *in, int bands, QRgb *out, int x, int width)
{
    for (in += x * bands; x < width; ++x, in += bands)
        out[x] = bands == 4 ? qRgba(in[0], in[1], in[2], in[3]) : qRgb(in[0], in[1], in[2]);
}

#if defined(__x86_64__)
// Packing is the one step of opening besides the decode that touches every pixel:
// four pixels a shuffle halve its cost (1.3 to 0.6 ms a megapixel here). Every
// x86-64 processor of the last fifteen years has the instruction; others take packRow.
__attribute__((target("ssse3"))) void packRowShuffled(const uchar *in, int bands, QRgb *out, int width)
{
    // Little-endian 0xAARRGGBB words hold blue, green, red, alpha in that order.
    const __m128i rgbToWords = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i rgbaToWords = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000));
    int x = 0;
    if (bands == 4) {
        for (; x + 4 <= width; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 4 * x));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_shuffle_epi8(pixels, rgbaToWords));
        }
    } else {
        // Sixteen bytes are read for four pixels' twelve: stop before the row's end.
        for (; x + 6 <= width; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 3 * x));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x),
                             _mm_or_si128(_mm_shuffle_epi8(pixels, rgbToWords), opaque));
        }
    }
    packRow(in, bands, out, x, width);
}
#endif

// Packs one strip of 8-bit RGB or RGBA pixels into a QImage's 0xAARRGGBB words.
int packStrip(VipsRegion *region, VipsRect *strip, void *destination)
{
    QImage &image = *static_cast<QImage *>(destination);
    const int bands = region->im->Bands;
#if defined(__x86_64__)
    static const bool canShuffle = __builtin_cpu_supports("ssse3");
#endif
    for (int y = strip->top; y < VIPS_RECT_BOTTOM(strip); ++y) {
        const auto *in = reinterpret_cast<const uchar *>(VIPS_REGION_ADDR(region, strip->left, y));
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y)) + strip->left;
#if defined(__x86_64__)
        if (canShuffle) {
            packRowShuffled(in, bands, out, strip->width);
            continue;
        }
#endif
        packRow(in, bands, out, 0, strip->width);
    }
    return 0;
}

// The sRGB picture as a QImage. The engine hands over finished strips while it
// decodes the next ones, so packing them costs little beyond the decode.
QImage toQImage(const VImage &srgb)
{
    VImage colour = srgb.bands() < 3 ? srgb.colourspace(VIPS_INTERPRETATION_sRGB) : srgb;
    // Bands beyond colour and alpha are not shown.
    if (colour.bands() > 4)
        colour = colour.extract_band(0, VImage::option()->set("n", 3));
    QImage image(colour.width(), colour.height(), colour.bands() == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return image;
    if (vips_sink_disc(colour.get_image(), packStrip, &image) != 0)
        throw vips::VError();
    return image;
}

// A picture of Qt's as an engine image, for formats the engine does not read.
VImage fromQImage(const QImage &image)
{
    const bool alpha = image.hasAlphaChannel();
    const QImage rgba = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    VipsImage *copied = vips_image_new_from_memory_copy(rgba.constBits(), size_t(rgba.sizeInBytes()), rgba.width(),
                                                        rgba.height(), 4, VIPS_FORMAT_UCHAR);
    if (!copied)
        throw vips::VError();
    const VImage copy = VImage(copied).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    return alpha ? copy : copy.extract_band(0, VImage::option()->set("n", 3));
}

// image at exactly target: Lanczos-3 does the scaling; rounding may leave a pixel
// to trim or to repeat at an edge.
VImage resizedExactly(const VImage &image, QSize target)
{
    VImage resized = image.resize(double(target.width()) / image.width(),
                                  VImage::option()
                                      ->set("vscale", double(target.height()) / image.height())
                                      ->set("kernel", VIPS_KERNEL_LANCZOS3));
    if (resized.width() != target.width() || resized.height() != target.height()) {
        resized = resized.embed(0, 0, target.width(), target.height(),
                                VImage::option()->set("extend", VIPS_EXTEND_COPY));
    }
    return resized;
}

VImage flattenedOntoWhite(const VImage &image)
{
    if (!image.has_alpha())
        return image;
    return image.flatten(VImage::option()->set("background", std::vector<double>{255.0}));
}

} // namespace

bool fitsInMemory(QSize size)
{
    return !size.isEmpty() && qint64(size.width()) * size.height() * bytesPerPixel <= imageAllocationLimitBytes;
}

// The engine reports its progress on image as it evaluates it, and stops once killed.
void stopEngineWorkWhenCancelled(const VImage &image, const std::atomic<bool> *cancel)
{
    if (!cancel)
        return;
    vips_image_set_progress(image.get_image(), TRUE);
    g_signal_connect(image.get_image(), "eval", G_CALLBACK(killWhenCancelled), const_cast<std::atomic<bool> *>(cancel));
    if (cancel->load())
        vips_image_set_kill(image.get_image(), TRUE);
}

bool declaresPlausibleSize(QSize size, qint64 fileBytes)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    return pixels <= pixelsAlwaysAllowed || pixels <= fileBytes * largestPixelsPerByte;
}

bool canWriteJpegOfSize(QSize size)
{
    return fitsInMemory(size) && size.width() <= largestJpegSide && size.height() <= largestJpegSide;
}

QSize ScaledPicture::size() const
{
    return picture ? QSize(picture->width(), picture->height()) : QSize();
}

QImage ScaledPicture::toImage() const
{
    if (!picture)
        return QImage();
    if (!sameAsDecode.isNull())
        return sameAsDecode;
    try {
        return toQImage(*picture);
    } catch (const vips::VError &) {
        forgetEngineError();
        return QImage();
    }
}

ScaledPicture ScaledPicture::scaledTo(QSize target) const
{
    ScaledPicture result;
    if (!picture || !canWriteJpegOfSize(target))
        return result;
    // A picture already that size is shared, not copied: at 100 megapixels a copy
    // costs 300 MB.
    if (size() == target)
        return *this;
    try {
        result.picture = std::make_shared<const VImage>(resizedExactly(*picture, target).copy_memory());
    } catch (const vips::VError &) {
        forgetEngineError();
    }
    return result;
}

ScaledPicture ScaledPicture::rowsSample(double share) const
{
    // Whole blocks of the encoder's 16 rows, spread evenly.
    constexpr int bandRows = 16;
    ScaledPicture result;
    if (!picture || picture->height() < 2 * bandRows)
        return *this;
    const int bands = qBound(1, int(std::lround(picture->height() * share / bandRows)), picture->height() / bandRows);
    const int step = picture->height() / bands / bandRows * bandRows;
    try {
        std::vector<VImage> rows;
        for (int band = 0; band < bands; ++band)
            rows.push_back(picture->extract_area(0, band * step, picture->width(), bandRows));
        result.picture = std::make_shared<const VImage>(
            VImage::arrayjoin(rows, VImage::option()->set("across", 1)).copy_memory());
    } catch (const vips::VError &) {
        forgetEngineError();
    }
    return result;
}

ImageFile::ImageFile(const QString &path, const std::atomic<bool> *cancel)
    : cancel(cancel)
{
    if (!ensureImageEngine()) {
        fail(ReadProblem::EngineMissing);
        return;
    }
    descriptor = openRegularFile(path, &why, &systemError);
    if (descriptor < 0)
        return;
    struct stat status;
    fileBytes = ::fstat(descriptor, &status) == 0 ? qint64(status.st_size) : 0;
    if (!openThroughEngine() && !openThroughQt()) {
        // A format the engine knows whose header it could not read is damaged, not foreign.
        if (hasImageSignature && why == ReadProblem::NotAnImage)
            why = ReadProblem::Damaged;
        return;
    }
    if (refusedAsBomb(upright))
        return;
    if (!fitsInMemory(upright))
        fail(ReadProblem::TooLarge);
}

ImageFile::~ImageFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

void ImageFile::fail(ReadProblem problem, int error)
{
    if (why == ReadProblem::None) {
        why = problem;
        systemError = error;
    }
}

void ImageFile::refuse(const QString &reason)
{
    if (why != ReadProblem::None)
        return;
    why = ReadProblem::Refused;
    refusedBecause = reason;
}

QString ImageFile::problemText(bool original) const
{
    return why == ReadProblem::Refused ? refusedBecause : readProblemText(why, original, systemError);
}

bool ImageFile::refusedAsBomb(QSize declared)
{
    if (declaresPlausibleSize(declared, fileBytes))
        return false;
    refuse(QCoreApplication::translate("ImageFile", "it declares far more pixels than its %1 can hold")
               .arg(fileSizeText(fileBytes)));
    return true;
}

// Whether reading costs at most largestReadBytes: the decoder's own share, and
// for a whole read the picture handed to the view.
bool ImageFile::readFitsInMemory(bool whole) const
{
    const qint64 pixels = qint64(upright.width()) * upright.height();
    return pixels * (decoderBytes + (whole ? bytesPerPixel : 0)) <= largestReadBytes;
}

bool ImageFile::wasCancelled() const
{
    return cancel && cancel->load();
}

void ImageFile::stopWhenCancelled(const VImage &evaluated) const
{
    stopEngineWorkWhenCancelled(evaluated, cancel);
}

// The engine reads the formats whose loaders it trusts with users' files; the
// loader is found from the file's first bytes, never from its name.
bool ImageFile::openThroughEngine()
{
    QByteArray firstBytes(16, '\0');
    firstBytes.resize(qMax<qsizetype>(0, ::pread(descriptor, firstBytes.data(), size_t(firstBytes.size()), 0)));
    loadModulesFor(firstBytes);
    hasImageSignature = startsLikeAnImage(firstBytes);
    try {
        vips::VSource source = sourceFromStart(descriptor);
        const char *loader = vips_foreign_find_load_source(source.get_source());
        if (!isPhotoLoader(loader)) {
            forgetEngineError();
            return false;
        }
        hasImageSignature = true;
        const VImage header = VImage::new_from_source(source, "");
        decoderBytes = decoderBytesPerPixel(loader, header);
        upright = QSize(header.width(), header.height());
        if (vips_image_get_orientation_swap(header.get_image()))
            upright.transpose();
        hasColourProfile = header.get_typeof(VIPS_META_ICC_NAME) != 0;
        throughEngine = true;
        return true;
    } catch (const vips::VError &) {
        forgetEngineError();
        return false;
    }
}

// Formats the engine lacks or does not trust (BMP, ICO, XPM, PBM and others).
bool ImageFile::openThroughQt()
{
    QFile file;
    ::lseek(descriptor, 0, SEEK_SET);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        fail(ReadProblem::Other, errno);
        return false;
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        fail(ReadProblem::NotAnImage);
        return false;
    }
    if (isDrawingFormat(reader.format())) {
        refuse(QCoreApplication::translate("ImageFile", "it is a drawing, not a photo"));
        return false;
    }
    if (!isPhotoFormatOfQt(reader.format())) {
        fail(ReadProblem::NotAnImage);
        return false;
    }
    qtFormat = reader.format();
    upright = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        upright.transpose();
    // A header that declares no size is checked on the decoded image instead.
    if (!upright.isValid())
        upright = QSize(1, 1);
    return true;
}

// The engine fills what it cannot decode in grey unless asked to fail on damage.
// Asked to, it stops at the first truncated or corrupt part.
QImage ImageFile::readWholeThroughEngine(bool failOnDamage)
{
    VImage image = VImage::new_from_source(sourceFromStart(descriptor), "",
                                           VImage::option()
                                               ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                               ->set("fail_on", failOnDamage ? VIPS_FAIL_ON_ERROR : VIPS_FAIL_ON_NONE));
    // A whole read is paced by the decoder, which hands out its rows in order:
    // a second worker only waits for the first, and slows it (a 24-megapixel
    // JPEG opens in 155 ms instead of 180).
    image.set(VIPS_META_CONCURRENCY, 1);
    // A sequential read cannot be turned on the way: turn it in memory.
    if (vips_image_get_orientation(image.get_image()) > 1) {
        stopWhenCancelled(image);
        image = image.copy_memory().autorot();
    }
    const VImage srgb = inSrgb(image, false);
    stopWhenCancelled(srgb);
    return toQImage(srgb);
}

QImage ImageFile::readWhole()
{
    if (!isReadable())
        return QImage();
    if (!readFitsInMemory(true)) {
        fail(ReadProblem::TooLarge);
        return QImage();
    }
    if (throughEngine) {
        try {
            return readWholeThroughEngine(true);
        } catch (const vips::VError &) {
            forgetEngineError();
        }
        if (wasCancelled()) {
            fail(ReadProblem::Cancelled);
            return QImage();
        }
        // Damaged: the view shows what could be read, and says so.
        fail(ReadProblem::Damaged);
        try {
            return readWholeThroughEngine(false);
        } catch (const vips::VError &) {
            forgetEngineError();
            return QImage();
        }
    }
    if (wasCancelled()) {
        fail(ReadProblem::Cancelled);
        return QImage();
    }
    QFile file;
    ::lseek(descriptor, 0, SEEK_SET);
    file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    // The format found on opening, so that no other reader is chosen for new content.
    QImageReader reader(&file, qtFormat);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // The decoded size holds over the declared one.
    if (image.isNull() || !fitsInMemory(image.size())) {
        fail(image.isNull() ? ReadProblem::Damaged : ReadProblem::TooLarge);
        return QImage();
    }
    upright = image.size();
    return image;
}

ScaledPicture ImageFile::readScaled(QSize target)
{
    ScaledPicture result;
    if (!isReadable() || !canWriteJpegOfSize(target))
        return result;
    if (!readFitsInMemory(false)) {
        fail(ReadProblem::TooLarge);
        return result;
    }
    try {
        VImage scaled;
        if (throughEngine) {
            auto options = VImage::option()
                               ->set("height", target.height())
                               ->set("size", VIPS_SIZE_FORCE)
                               // Its own fail_on does not reach a loader from a source.
                               ->set("option_string", "fail_on=error");
            if (hasColourProfile)
                options->set("export_profile", "srgb");
            scaled = VImage::thumbnail_source(sourceFromStart(descriptor), target.width(), options);
        } else {
            const QImage whole = readWhole();
            if (whole.isNull())
                return result;
            scaled = resizedExactly(fromQImage(whole), target);
        }
        scaled = flattenedOntoWhite(inSrgb(scaled, true));
        if (scaled.width() != target.width() || scaled.height() != target.height())
            scaled = resizedExactly(scaled, target);
        stopWhenCancelled(scaled);
        VImage kept = scaled.copy_memory();
        // While scaled, and with it the loader, still lives.
        ownMetadataBlocks(kept);
        result.picture = std::make_shared<const VImage>(kept);
    } catch (const vips::VError &) {
        forgetEngineError();
        fail(wasCancelled() ? ReadProblem::Cancelled : ReadProblem::Damaged);
    }
    return result;
}

ScaledPicture ImageFile::readReduced(QSize atLeast)
{
    // Asking for more than the picture holds asks for the whole picture: its own
    // size, which may be written where twice it could not.
    atLeast = atLeast.boundedTo(upright);
    if (!isReadable() || !canWriteJpegOfSize(atLeast))
        return ScaledPicture();
    // Both sides at least as asked, in the picture's own proportions.
    const double factor = std::max(double(atLeast.width()) / upright.width(), double(atLeast.height()) / upright.height());
    if (factor >= 1)
        return readScaled(upright);
    return readScaled(QSize(qMax(atLeast.width(), int(std::ceil(upright.width() * factor))),
                            qMax(atLeast.height(), int(std::ceil(upright.height() * factor)))));
}

QStringList readableFileSuffixes()
{
    // The engine's formats, then the raster formats Qt reads for the rest.
    QStringList suffixes = {QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("jpe"),
                            QStringLiteral("jfif"), QStringLiteral("png"),  QStringLiteral("gif"),
                            QStringLiteral("webp"), QStringLiteral("tif"),  QStringLiteral("tiff"),
                            QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif"),
                            QStringLiteral("jxl")};
    // Drawings are no photos: SVG and PDF readers are not offered.
    static const QStringList drawings = {QStringLiteral("svg"), QStringLiteral("svgz"), QStringLiteral("pdf")};
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format).toLower();
        if (!suffixes.contains(suffix) && !drawings.contains(suffix))
            suffixes << suffix;
    }
    return suffixes;
}

QImage readImage(const QString &path)
{
    return ImageFile(path).readWhole();
}

namespace {

void releaseHeldImage(VipsImage *, void *held)
{
    delete static_cast<QImage *>(held);
}

// The pixels of a QImage of 0xAARRGGBB words as an sRGB engine image, without a copy:
// the engine image keeps the QImage's data alive until it is closed.
VImage wrappedPixels(const QImage &image)
{
    const QImage packed = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                                  : image.convertToFormat(QImage::Format_RGB32);
    VipsImage *raw = vips_image_new_from_memory(packed.constBits(), size_t(packed.sizeInBytes()), packed.width(),
                                                packed.height(), 4, VIPS_FORMAT_UCHAR);
    if (!raw)
        throw vips::VError();
    g_signal_connect(raw, "postclose", G_CALLBACK(releaseHeldImage), new QImage(packed));
    const VImage words(raw);
    // A word's bytes lie in memory as B, G, R, A on little-endian machines.
    const bool little = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    const int red = little ? 2 : 1, green = little ? 1 : 2, blue = little ? 0 : 3, alpha = little ? 3 : 0;
    std::vector<VImage> bands = {words.extract_band(red), words.extract_band(green), words.extract_band(blue)};
    if (packed.hasAlphaChannel())
        bands.push_back(words.extract_band(alpha));
    return VImage::bandjoin(bands).copy(
        VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// The fields of from's header that the encoder may pass on, set on to. The colour
// profile stays behind: the pixels are already sRGB.
void copyMetadata(const VImage &from, VImage &to)
{
    static const QSet<QByteArray> ownFields = {"width", "height", "bands", "format", "coding", "interpretation",
                                               "xoffset", "yoffset", "xres", "yres", "filename", "mode",
                                               VIPS_META_ICC_NAME};
    char **fields = vips_image_get_fields(from.get_image());
    for (char **field = fields; *field; ++field) {
        if (ownFields.contains(QByteArray(*field)))
            continue;
        GValue value = G_VALUE_INIT;
        if (vips_image_get(from.get_image(), *field, &value) == 0) {
            vips_image_set(to.get_image(), *field, &value);
            g_value_unset(&value);
        }
    }
    g_strfreev(fields);
}

} // namespace

ScaledPicture ImageFile::pictureFromWhole(const QImage &whole)
{
    ScaledPicture result;
    if (!isReadable() || whole.size() != upright)
        return result;
    try {
        VImage picture = flattenedOntoWhite(wrappedPixels(whole));
        if (throughEngine) {
            const VImage header = VImage::new_from_source(sourceFromStart(descriptor), "");
            // Grey stays grey, as a smaller JPEG, as readScaled keeps it.
            const VipsInterpretation kind = header.interpretation();
            const bool grey = kind == VIPS_INTERPRETATION_B_W || kind == VIPS_INTERPRETATION_GREY16;
            picture = grey ? picture.extract_band(0).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W))
                           : picture.copy();
            copyMetadata(header, picture);
            // While header, and with it the loader, still lives.
            ownMetadataBlocks(picture);
        }
        result.picture = std::make_shared<const VImage>(picture);
        if (!whole.hasAlphaChannel())
            result.sameAsDecode = whole;
    } catch (const vips::VError &) {
        forgetEngineError();
    }
    return result;
}

QImage decodedImage(const QByteArray &encoded)
{
    if (encoded.isEmpty() || !ensureImageEngine())
        return QImage();
    try {
        const VImage image = VImage::new_from_buffer(encoded.constData(), size_t(encoded.size()), "",
                                                     VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        return toQImage(inSrgb(image, false));
    } catch (const vips::VError &) {
        forgetEngineError();
        return QImage();
    }
}
