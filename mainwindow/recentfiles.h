// The list behind File, Open Recent, and the folder last opened from, remembered between runs.
#ifndef FENNICK_RECENTFILES_H
#define FENNICK_RECENTFILES_H

#include <QString>
#include <QStringList>

constexpr int recentFilesLimit = 10;

// files with path put first, once, cut to the limit: the most recent file comes first.
QStringList withRecentFile(QStringList files, const QString &path);

QStringList rememberedRecentFiles();
void rememberRecentFiles(const QStringList &files);

// The folder a file was last opened from while it still is one; else the working folder.
QString lastOpenedFolder();
void rememberOpenedFolder(const QString &folder);

#endif
