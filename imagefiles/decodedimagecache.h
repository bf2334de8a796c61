// The decoded image of the current file, kept while the file is unchanged on disk.
#ifndef FENNICK_DECODEDIMAGECACHE_H
#define FENNICK_DECODEDIMAGECACHE_H

#include <QImage>
#include <atomic>
#include <QString>

// What identifies a file's content on disk without reading it. The change time is
// in it because tools that rewrite a file in place can set its modification time
// back, but not that.
struct FileIdentity
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &other) const;
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }
};
FileIdentity fileIdentity(const QString &path);

// Keeps the last image read whole, so that reading the same unchanged file again
// costs a look at the file instead of a decode.
class DecodedImageCache
{
public:
    // The whole picture of path; null with the reason in failure when it cannot be
    // read. Of a damaged file, what could be read, with damaged set. Stops, failing,
    // once cancel is set (see ImageFile).
    QImage read(const QString &path, QString *failure = nullptr, bool *damaged = nullptr,
                const std::atomic<bool> *cancel = nullptr);
    // The identity the file had when the image read() last gave was decoded.
    const FileIdentity &identity() const { return cachedIdentity; }
    // The memory the read of the image read() last gave needed, picture and decoder.
    qint64 memoryBytes() const { return cachedMemory; }

private:
    QString cachedPath;
    FileIdentity cachedIdentity;
    QImage cachedImage;
    QString cachedFailure;
    bool cachedDamaged = false;
    qint64 cachedMemory = 0;
};

#endif
