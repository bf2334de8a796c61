#include "imagefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cmath>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vipsapi.h"

#include "enginemessages.h"
#include "filestructure.h"
#include "formatpolicy.h"
#include "imagemetadata.h"
#include "jpegxlcontainer.h"
#include "outputformat.h"
#include "pixelconversion.h"
#include "sizetexts.h"
#include "tilelosswatch.h"

using vips::VImage;

namespace {

// Whether path, not found, is the text of a name whose bytes are no valid UTF-8,
// which stand in it as U+FFFD: its folder holds a file that shows as that name.
bool namesFileOnlyByBytes(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return false;
    const QFileInfo named(path);
    DIR *folder = ::opendir(QFile::encodeName(named.absolutePath()).constData());
    if (!folder)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(folder)) {
        if (QFile::decodeName(QByteArray(entry->d_name)) == named.fileName()) {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

// Opens path for reading only when it is a regular file. Anything else (a FIFO, a
// device, a folder) would block or make no sense; O_NONBLOCK keeps even the open
// from blocking on a FIFO swapped in after a look at the path.
int openRegularFile(const QString &path, ReadProblem *why, int *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        *why = readProblemForError(*error);
        if (*why == ReadProblem::Gone && namesFileOnlyByBytes(path))
            *why = ReadProblem::NameNotText;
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

// A source over the open file from its start; the descriptor is duplicated.
vips::VSource sourceFromStart(int descriptor)
{
    ::lseek(descriptor, 0, SEEK_SET);
    return vips::VSource::new_from_descriptor(descriptor);
}

} // namespace

ImageFile::ImageFile(const QString &path, const std::atomic<bool> *cancel)
    : path(path), cancel(cancel)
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
    // Before any decoder sees the file: the engine's header read walks every page and
    // inflates every text chunk.
    if (refusedForStructure())
        return;
    if (!openThroughEngine() && !openThroughQt()) {
        // A format the engine knows whose header it could not read is damaged, not foreign.
        if (hasImageSignature && why == ReadProblem::NotAnImage)
            why = ReadProblem::Damaged;
        return;
    }
    if (refusedAsBomb(upright))
        return;
    if (progressiveJpeg)
        refuseForScans(upright);
    refuseForIcon();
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

void ImageFile::keepEngineError(const vips::VError &error)
{
    engineFailure = loggedEngineError(error, path);
}

QString ImageFile::problemText(bool original) const
{
    return why == ReadProblem::Refused ? refusedBecause : readProblemText(why, original, systemError);
}

// The engine's EXIF library reads no more than 64 KB of a block (a long description
// hides the copyright behind it), and its JPEG XL loader reads none: the fields
// are made again from the file's own block.
void ImageFile::readExifItself(VImage &picture)
{
    const QByteArray block = jpegXlSource ? jpegXlExifBlock(descriptor) : oversizedExifBlock(picture);
    setExifFieldsFromBlock(block, picture, path);
}

// Read without moving the descriptor's offset, which the engine's sources share.
QByteArray ImageFile::fileContent() const
{
    QByteArray bytes(qsizetype(fileBytes), '\0');
    bytes.resize(qMax<qsizetype>(0, ::pread(descriptor, bytes.data(), size_t(bytes.size()), 0)));
    return bytes;
}

bool ImageFile::wasCancelled() const
{
    return cancel && cancel->load();
}

void ImageFile::stopWhenCancelled(const VImage &evaluated) const
{
    stopEngineWorkWhenCancelled(evaluated, cancel);
}

// Other loaders warn of what costs no pixels (libpng of a known sRGB profile,
// libtiff of tags it does not know), and fail on corrupt data by themselves.
const char *ImageFile::failOnDamageLevel() const
{
    return warningsAreDamage ? "fail_on=warning" : "fail_on=error";
}

bool ImageFile::forgaveHarmlessWarnings(const vips::VError &error)
{
    keepEngineError(error);
    if (!warningsAreDamage || wasCancelled() || !warnsOnlyOfHarmlessData(engineFailure))
        return false;
    warningsAreDamage = false;
    return true;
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
            // Without a loader the engine says why; one for another kind of file is
            // the program's own refusal.
            if (!loader)
                keepEngineError(vips::VError());
            return false;
        }
        hasImageSignature = true;
        const VImage header = VImage::new_from_source(source, "");
        decoderBytes = decoderBytesPerPixel(loader, header);
        warningsAreDamage = qstrcmp(loader, "VipsForeignLoadJpegSource") == 0;
        jpegXlSource = qstrcmp(loader, "VipsForeignLoadJxlSource") == 0;
        progressiveJpeg = warningsAreDamage && header.get_typeof("interlaced") != 0 && header.get_int("interlaced") != 0;
        upright = QSize(header.width(), header.height());
        if (vips_image_get_orientation_swap(header.get_image()))
            upright.transpose();
        hasColourProfile = header.get_typeof(VIPS_META_ICC_NAME) != 0;
        throughEngine = true;
        return true;
    } catch (const vips::VError &error) {
        keepEngineError(error);
        return false;
    }
}

// The engine fills what it cannot decode in grey unless asked to fail on damage.
// Asked to, it stops at the first truncated or corrupt part.
QImage ImageFile::readWholeThroughEngine(bool failOnDamage)
{
    // On one thread a lost tile fails the read itself: watched, it is told from the
    // tiles other reads lose, and costs them nothing.
    const TileLossWatch tiles;
    VImage image = tiles.watched(VImage::new_from_source(sourceFromStart(descriptor),
                                                         failOnDamage ? failOnDamageLevel() : "fail_on=none",
                                                         VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)));
    // A whole read is paced by the decoder, which hands out its rows in order:
    // a second worker only waits for the first, and slows it (a 24-megapixel
    // JPEG opens in 155 ms instead of 180).
    limitEngineThreads(image, 1);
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
    if (!affords(decodingBytes(true), readMemoryBytes(true), programMemoryBudget))
        return QImage();
    if (throughEngine) {
        for (bool again = true; again;) {
            try {
                return readWholeThroughEngine(true);
            } catch (const vips::VError &error) {
                again = forgaveHarmlessWarnings(error);
            }
        }
        if (wasCancelled()) {
            fail(ReadProblem::Cancelled);
            return QImage();
        }
        // Damaged: the view shows what could be read, and says so.
        fail(ReadProblem::Damaged);
        try {
            return readWholeThroughEngine(false);
        } catch (const vips::VError &error) {
            keepEngineError(error);
            return QImage();
        }
    }
    if (wasCancelled()) {
        fail(ReadProblem::Cancelled);
        return QImage();
    }
    return readWholeThroughQt();
}

ScaledPicture ImageFile::readScaled(QSize target, const EngineUse &use)
{
    return readShaped(PictureShape::ofSize(target), use);
}

ScaledPicture ImageFile::readShaped(const PictureShape &shape, const EngineUse &use)
{
    ScaledPicture result;
    if (!isReadable() || !canWriteOutputOfSize(shape.scaled) || !canWriteOutputOfSize(shape.outputSize()))
        return result;
    if (!readFitsInMemory(false)) {
        fail(ReadProblem::TooLarge);
        return result;
    }
    for (bool again = true; again;) {
        try {
            const TileLossWatch tiles;
            std::shared_ptr<const VImage> picture = readScaledPicture(shape, use, tiles);
            // A tile lost is this file's, or one whose loss no read could be told:
            // one thread tells for sure.
            if (tiles.tileLost() && use.threads != 1) {
                qCInfo(lcImageFiles).noquote() << path + QStringLiteral(":")
                                               << "the engine lost a tile; read again on one thread";
                EngineUse alone = use;
                alone.threads = 1;
                picture = readScaledPicture(shape, alone, tiles);
            }
            result.picture = picture;
            return result;
        } catch (const vips::VError &error) {
            again = forgaveHarmlessWarnings(error);
        }
    }
    fail(wasCancelled() ? ReadProblem::Cancelled : ReadProblem::Damaged);
    return result;
}

// Throws the engine's error; null when the Qt reader failed, which says why itself.
std::shared_ptr<const VImage> ImageFile::readScaledPicture(const PictureShape &shape, const EngineUse &use,
                                                           const TileLossWatch &tiles)
{
    const QSize target = uprightReadSize(shape);
    VImage scaled;
    if (throughEngine) {
        auto options = VImage::option()
                           ->set("height", target.height())
                           ->set("size", VIPS_SIZE_FORCE)
                           // Its own fail_on does not reach a loader from a source.
                           ->set("option_string", failOnDamageLevel());
        if (hasColourProfile)
            options->set("export_profile", "srgb");
        scaled = VImage::thumbnail_source(sourceFromStart(descriptor), target.width(), options);
    } else {
        const QImage whole = readWhole();
        if (whole.isNull())
            return nullptr;
        scaled = resizedExactly(fromQImage(whole), target);
    }
    scaled = inSrgb(scaled, true);
    if (scaled.width() != target.width() || scaled.height() != target.height())
        scaled = resizedExactly(scaled, target);
    const auto watched = [&](const VImage &evaluated) {
        const VImage watchedPicture = tiles.watched(evaluated);
        stopWhenCancelled(watchedPicture);
        limitEngineThreads(watchedPicture, use.threads);
        return watchedPicture;
    };
    if (shape.changesShape()) {
        // Held at its scaled size, which costs little beside the file's whole picture.
        if (shapeReadsOutOfOrder(shape))
            scaled = watched(scaled).copy_memory();
        scaled = shapedPicture(scaled, shape);
    }
    scaled = watched(scaled);
    VImage kept = use.streamed ? scaled : scaled.copy_memory();
    if (throughEngine)
        readExifItself(kept);
    // While scaled, and with it the loader, still lives.
    ownMetadataBlocks(kept);
    return std::make_shared<const VImage>(kept);
}

QSize ImageFile::reducedSize(QSize atLeast) const
{
    // Asking for more than the picture holds asks for the whole picture: its own
    // size, which may be written where twice it could not.
    atLeast = atLeast.boundedTo(upright);
    if (atLeast.isEmpty())
        return atLeast;
    // Both sides at least as asked, in the picture's own proportions.
    const double factor = std::max(double(atLeast.width()) / upright.width(), double(atLeast.height()) / upright.height());
    if (factor >= 1)
        return upright;
    return QSize(qMax(atLeast.width(), int(std::ceil(upright.width() * factor))),
                 qMax(atLeast.height(), int(std::ceil(upright.height() * factor))));
}

ScaledPicture ImageFile::readReduced(QSize atLeast, const EngineUse &use)
{
    if (!isReadable() || !canWriteOutputOfSize(atLeast.boundedTo(upright)))
        return ScaledPicture();
    return readScaled(reducedSize(atLeast), use);
}

ScaledPicture ImageFile::pictureFromWhole(const QImage &whole)
{
    ScaledPicture result;
    if (!isReadable() || whole.size() != upright)
        return result;
    try {
        VImage picture = wrappedPixels(whole);
        if (throughEngine) {
            const VImage header = VImage::new_from_source(sourceFromStart(descriptor), "");
            // Grey stays grey, as a smaller JPEG, as readScaled keeps it.
            const VipsInterpretation kind = header.interpretation();
            const bool grey = kind == VIPS_INTERPRETATION_B_W || kind == VIPS_INTERPRETATION_GREY16;
            if (grey) {
                std::vector<VImage> bands = {picture.extract_band(0)};
                if (whole.hasAlphaChannel())
                    bands.push_back(picture.extract_band(3));
                picture = VImage::bandjoin(bands);
            }
            // The resolution the file gave goes with the picture, as readScaled's does.
            picture = picture.copy(VImage::option()
                                       ->set("interpretation", grey ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB)
                                       ->set("xres", header.xres())
                                       ->set("yres", header.yres()));
            copyMetadata(header, picture);
            readExifItself(picture);
            // While header, and with it the loader, still lives.
            ownMetadataBlocks(picture);
        }
        result.picture = std::make_shared<const VImage>(picture);
        result.sameAsDecode = whole;
    } catch (const vips::VError &error) {
        keepEngineError(error);
    }
    return result;
}

QImage readImage(const QString &path)
{
    return ImageFile(path).readWhole();
}

QImage decodedImage(const QByteArray &encoded)
{
    if (encoded.isEmpty() || !ensureImageEngine())
        return QImage();
    try {
        const VImage image = VImage::new_from_buffer(encoded.constData(), size_t(encoded.size()), "",
                                                     VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        return toQImage(inSrgb(image, false));
    } catch (const vips::VError &error) {
        loggedEngineError(error, QStringLiteral("encoded picture"));
        return QImage();
    }
}
