#include "atomicwrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

// Keeps the system's error of the call that failed, before cleaning up changes it.
static bool failedWith(int *error, int value)
{
    if (error)
        *error = value;
    return false;
}

bool writeFileAtomically(const QString &path, const QByteArray &data, int *error)
{
    if (path.isEmpty() || data.isEmpty())
        return failedWith(error, 0);
    // Qt refuses a folder without the system's word for it.
    if (QFileInfo(path).isDir())
        return failedWith(error, EISDIR);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failedWith(error, errno);
    // Flush before commit: Qt 6.4's commit() still renames the file into place when
    // the flush inside it writes only part of the buffer (a full disk).
    if (file.write(data) != data.size() || !file.flush()) {
        const int writeError = errno;
        file.cancelWriting();
        return failedWith(error, writeError);
    }
    errno = 0;
    return file.commit() || failedWith(error, errno);
}

// Renames from to to unless to exists. renameat2's RENAME_NOREPLACE does it in one
// step; file systems without it (FAT and exFAT memory cards) get a hard link, and
// those without links a look first, which is the best they allow.
static NewFileResult renameIfFree(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return NewFileResult::Written;
    if (errno == EEXIST)
        return NewFileResult::Exists;
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return NewFileResult::Written;
    }
    if (errno == EEXIST)
        return NewFileResult::Exists;
    if (QFileInfo::exists(QFile::decodeName(to)))
        return NewFileResult::Exists;
    return ::rename(from.constData(), to.constData()) == 0 ? NewFileResult::Written : NewFileResult::Failed;
}

NewFileResult writeNewFileAtomically(const QString &path, const QByteArray &data, int *error)
{
    if (error)
        *error = 0;
    if (path.isEmpty() || data.isEmpty())
        return NewFileResult::Failed;
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return NewFileResult::Exists;
    // A name of our own beside the destination, created new, with the permissions
    // the user's umask gives any new file.
    QFile temporary;
    for (int attempt = 0; attempt < 100 && !temporary.isOpen(); ++attempt) {
        temporary.setFileName(QStringLiteral("%1.%2.part").arg(path).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                          QLatin1Char('0')));
        errno = 0;
        if (!temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly) && errno != EEXIST)
            break;
    }
    if (!temporary.isOpen()) {
        failedWith(error, errno);
        return NewFileResult::Failed;
    }
    errno = 0;
    const bool complete = temporary.write(data) == data.size() && temporary.flush();
    if (!complete)
        failedWith(error, errno);
    temporary.close();
    errno = 0;
    const NewFileResult result = complete
                                     ? renameIfFree(QFile::encodeName(temporary.fileName()), QFile::encodeName(path))
                                     : NewFileResult::Failed;
    if (complete && result == NewFileResult::Failed)
        failedWith(error, errno);
    if (result != NewFileResult::Written)
        QFile::remove(temporary.fileName());
    return result;
}
