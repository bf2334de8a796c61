/*
 * Tells folders and files apart by cleaned path text and by device and inode, asking the disk
 * afresh at each call.
 */
#include "batchpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

std::optional<DeviceAndInode> deviceAndInodeOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return DeviceAndInode{quint64(status.st_dev), quint64(status.st_ino)};
}

bool liesIn(const QString &path, const QString &folder)
{
    const std::optional<DeviceAndInode> folderIdentity = deviceAndInodeOf(folder);
    // Starts at path itself, so a folder lies in itself: /a/b, then /a. Stops at the root, whose
    // path() is the root again.
    for (QString above = absolutePath(path); !above.isEmpty() && above != QStringLiteral("/");
         above = QFileInfo(above).path()) {
        // Two failed lookups would compare equal, hence the check on folderIdentity.
        if (above == absolutePath(folder) || (folderIdentity && deviceAndInodeOf(above) == folderIdentity))
            return true;
    }
    return false;
}

bool ignoresLetterCase(const QString &folder)
{
    // The kernel's names for them; "msdos" is FAT without long names.
    const QByteArray type = QStorageInfo(folder).fileSystemType();
    return type == "vfat" || type == "msdos" || type == "exfat";
}
