/*
 * Keeps a list of paths and a folder in QSettings. withRecentFile() only computes a new list; the
 * caller reads the old one and stores the result. The limit is applied both on adding and on
 * reading.
 */
#include "recentfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

static const char recentFilesKey[] = "recent/files";
static const char openFolderKey[] = "places/openFolder";

QStringList withRecentFile(QStringList files, const QString &path)
{
    // Dropping each earlier copy first means a reopened file moves up instead of appearing twice.
    files.removeAll(path);
    files.prepend(path);
    return files.mid(0, recentFilesLimit);
}

QStringList rememberedRecentFiles()
{
    return QSettings().value(recentFilesKey).toStringList().mid(0, recentFilesLimit);
}

void rememberRecentFiles(const QStringList &files)
{
    QSettings().setValue(recentFilesKey, files);
}

QString lastOpenedFolder()
{
    const QString folder = QSettings().value(openFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

void rememberOpenedFolder(const QString &folder)
{
    QSettings().setValue(openFolderKey, folder);
}
