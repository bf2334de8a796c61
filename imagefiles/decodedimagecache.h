// The decoded image of the current file, kept while the file is unchanged on disk.
#ifndef FENNICK_DECODEDIMAGECACHE_H
#define FENNICK_DECODEDIMAGECACHE_H

#include <QImage>
#include <QString>

#include "imagereading.h"

// What identifies a file's content on disk without reading it.
struct FileIdentity
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &other) const;
};
FileIdentity fileIdentity(const QString &path);

// Keeps the last image read whole, so that reading the same unchanged file again
// costs a look at the file instead of a decode.
class DecodedImageCache
{
public:
    QImage read(const QString &path);
    // From the image in memory while the file is unchanged, else readImageAtSize.
    QImage readAtSize(const QString &path, const TargetSize &targetFor);
    // Whether image is what read(path) would give now without decoding.
    bool holdsCurrent(const QString &path, const QImage &image) const;

private:
    QString cachedPath;
    FileIdentity cachedIdentity;
    QImage cachedImage;
};

#endif
