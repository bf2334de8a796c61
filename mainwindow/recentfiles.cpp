#include "recentfiles.h"

#include <QSettings>

static const char recentFilesKey[] = "recent/files";

QStringList withRecentFile(QStringList files, const QString &path)
{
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
