/*
 * Reads image files through Qt's reader, or for JPEG through a decoder that can give a smaller
 * image, then turns the result upright and scales it to the size the caller's function asks for.
 * DecodedImageCache keeps the last whole image together with the file's path and identity, and
 * compares both with the disk before it gives the image out again.
 */
#include "imagefile.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <QDateTime>
#include <QFileInfo>
#endif

#include "jpegdecoding.h"
#include "scaling.h"

namespace {

void ensureAllocationLimit()
{
    // The limit belongs to the whole process, and the static's initialisation sets it just once,
    // also when several threads read their first image together.
    static const bool limitSet = [] {
        QImageReader::setAllocationLimit(imageAllocationLimitMb);
        return true;
    }();
    Q_UNUSED(limitSet);
}

bool exceedsAllocationLimit(QSize declared)
{
    constexpr qint64 bytesPerPixel = 4;
    const qint64 limitBytes = qint64(imageAllocationLimitMb) * 1024 * 1024;
    // Widened before multiplying, since 50000 by 50000 pixels would overflow an int. The limit
    // comes to 536,870,912 pixels: 23170 by 23170 passes, 23171 by 23171 does not.
    return qint64(declared.width()) * declared.height() * bytesPerPixel > limitBytes;
}

bool turnsQuarter(QImageIOHandler::Transformations transformation)
{
    // Qt's value for 270 degrees and those for a mirror or flip with a turn contain this bit as
    // well, so it is set whenever width and height change places.
    return transformation & QImageIOHandler::TransformationRotate90;
}

// As Qt's reader applies an EXIF orientation: mirror or flip first, then turn.
QImage upright(const QImage &stored, QImageIOHandler::Transformations transformation)
{
    if (transformation == QImageIOHandler::TransformationNone)
        return stored;
    // This value combines mirror, flip and the turn by 90, which together equal one turn by 270,
    // so a single pass does it.
    if (transformation == QImageIOHandler::TransformationRotate270)
        return stored.transformed(QTransform().rotate(270));
    QImage image = stored.mirrored(transformation & QImageIOHandler::TransformationMirror,
                                   transformation & QImageIOHandler::TransformationFlip);
    if (turnsQuarter(transformation))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

} // namespace

QImage readImage(const QString &path)
{
    return readImageAtSize(path, [](QSize uprightSize) { return uprightSize; });
}

QImage readImageAtSize(const QString &path, const TargetSize &targetFor)
{
    ensureAllocationLimit();
    QImageReader reader(path);
    // Both decoding paths below give the image as stored, and upright() turns it once at the end.
    // With Qt's own turning on, an image from reader.read() would be turned twice.
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return QImage();
    const QSize stored = reader.size();
    // The size is invalid when the format's reader cannot tell it from the header; then this test
    // is skipped and the target is worked out from the decoded image.
    if (stored.isValid() && exceedsAllocationLimit(stored))
        return QImage();
    const QImageIOHandler::Transformations transformation = reader.transformation();
    const QSize uprightSize = turnsQuarter(transformation) ? stored.transposed() : stored;

    QImage decoded;
    if (stored.isValid() && reader.format() == "jpeg") {
        const QSize target = targetFor(uprightSize);
        if (target.isEmpty())
            return QImage();
        // The decoder works on the stored orientation. A photo stored as 4000 by 3000 with a
        // quarter turn is 3000 by 4000 upright; for a target of 450 by 600 the stored target is
        // 600 by 450, and at least 1200 by 900 is asked for.
        const QSize storedTarget = turnsQuarter(transformation) ? target.transposed() : target;
        decoded = decodeJpegFile(path, jpegDecodingSize(stored, storedTarget * 2));
    }
    // Serves the other formats, and JPEG files that the reduced decoding gave no image for.
    if (decoded.isNull())
        decoded = reader.read();
    if (decoded.isNull())
        return QImage();
    const QImage image = upright(decoded, transformation);
    // The target follows from the whole image's size, also when it was decoded smaller.
    return scaledImage(image, targetFor(stored.isValid() ? uprightSize : image.size()));
}

bool FileIdentity::operator==(const FileIdentity &other) const
{
    return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs && inode == other.inode;
}

FileIdentity fileIdentity(const QString &path)
{
    FileIdentity identity;
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return identity;
    identity.exists = true;
    identity.size = status.st_size;
    // Cast to 64 bits before the multiplication, which would overflow a 32-bit time.
    identity.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    identity.inode = status.st_ino;
#else
    const QFileInfo info(path);
    identity.exists = info.exists();
    identity.size = info.size();
    identity.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return identity;
}

QImage DecodedImageCache::read(const QString &path)
{
    // Taken before decoding: if the file changes meanwhile, the older identity is kept with the
    // image, and the next call sees a difference and decodes again.
    const FileIdentity identity = fileIdentity(path);
    if (identity.exists && path == cachedPath && identity == cachedIdentity)
        return cachedImage;
    cachedImage = readImage(path);
    // A failed read leaves no path, so the next call tries the file again even if it is unchanged.
    cachedPath = cachedImage.isNull() ? QString() : path;
    cachedIdentity = identity;
    return cachedImage;
}

QImage DecodedImageCache::readAtSize(const QString &path, const TargetSize &targetFor)
{
    if (holdsCurrent(path, cachedImage))
        return scaledImage(cachedImage, targetFor(cachedImage.size()));
    return readImageAtSize(path, targetFor);
}

bool DecodedImageCache::holdsCurrent(const QString &path, const QImage &image) const
{
    // The cache key tells whether image still shares the cached pixels, as changing an image gives
    // it a new key. The look at the disk comes last, so it is skipped when a cheaper test fails.
    return !cachedImage.isNull() && path == cachedPath && image.cacheKey() == cachedImage.cacheKey()
           && fileIdentity(path) == cachedIdentity;
}

QStringList missingImageFormats()
{
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    QStringList missing;
    if (!readable.contains("jpeg"))
        missing << QStringLiteral("reading jpeg");
    if (!readable.contains("gif"))
        missing << QStringLiteral("reading gif");
    if (!writable.contains("jpeg"))
        missing << QStringLiteral("writing jpeg");
    return missing;
}
