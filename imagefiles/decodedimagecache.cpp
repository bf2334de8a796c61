/*
 * Keeps one decoded picture, keyed by its path and by what stat() tells of the file. read() takes
 * the identity first and decodes through ImageFile only when path or identity differ from those
 * kept; otherwise picture, failure and damage come from the fields. No lock guards these, so calls
 * on one cache must not overlap.
 */
#include "decodedimagecache.h"

#include <QFile>

#include <sys/stat.h>

#include "imagefile.h"

static qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

bool FileIdentity::operator==(const FileIdentity &other) const
{
    return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs
           && changedNs == other.changedNs && device == other.device && inode == other.inode;
}

FileIdentity fileIdentity(const QString &path)
{
    FileIdentity identity;
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return identity;
    identity.exists = true;
    identity.size = status.st_size;
    identity.modifiedNs = nanoseconds(status.st_mtim);
    identity.changedNs = nanoseconds(status.st_ctim);
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    return identity;
}

QImage DecodedImageCache::read(const QString &path, QString *failure, bool *damaged, const std::atomic<bool> *cancel)
{
    // Taken before the decode: a file rewritten meanwhile differs from it at the next call and is
    // decoded again.
    const FileIdentity identity = fileIdentity(path);
    if (!(identity.exists && path == cachedPath && identity == cachedIdentity)) {
        ImageFile file(path, cancel);
        cachedImage = file.readWhole();
        // A failed or cancelled read that gives no picture keeps no path, so the next call tries
        // again.
        cachedPath = cachedImage.isNull() ? QString() : path;
        cachedIdentity = identity;
        cachedFailure = file.failure();
        cachedDamaged = file.isDamaged();
        cachedMemory = file.readMemoryBytes(true);
    }
    if (failure)
        *failure = cachedFailure;
    if (damaged)
        *damaged = cachedDamaged;
    return cachedImage;
}
