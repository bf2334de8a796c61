#include "decodedimagecache.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <QDateTime>
#include <QFileInfo>
#endif

#include "scaling.h"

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
    const FileIdentity identity = fileIdentity(path);
    if (identity.exists && path == cachedPath && identity == cachedIdentity)
        return cachedImage;
    cachedImage = readImage(path);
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
    return !cachedImage.isNull() && path == cachedPath && image.cacheKey() == cachedImage.cacheKey()
           && fileIdentity(path) == cachedIdentity;
}

