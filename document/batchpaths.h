// How Save Many tells folders and files apart on disk, whatever path reaches them.
#ifndef FENNICK_BATCHPATHS_H
#define FENNICK_BATCHPATHS_H

#include <QString>

#include <optional>
#include <utility>

// path made absolute, without "." and "..".
QString absolutePath(const QString &path);

// A file's device and inode: what a file is, whatever name, link, bind mount or
// letter case reaches it.
using DeviceAndInode = std::pair<quint64, quint64>;
std::optional<DeviceAndInode> deviceAndInodeOf(const QString &path);

// Whether path is folder or lies below it, by the folders themselves where both exist.
bool liesIn(const QString &path, const QString &folder);

// Whether the file system folder is on takes "IMG_1.JPG" for "IMG_1.jpg": memory
// cards' FAT and exFAT.
bool ignoresLetterCase(const QString &folder);

#endif
