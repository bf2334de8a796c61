#include "atomicwrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

bool writeFileAtomically(const QString &path, const QByteArray &data)
{
    if (path.isEmpty() || data.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Flush before commit: Qt 6.4's commit() still renames the file into place when
    // the flush inside it writes only part of the buffer (a full disk).
    if (file.write(data) != data.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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

NewFileResult writeNewFileAtomically(const QString &path, const QByteArray &data)
{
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
        temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!temporary.isOpen())
        return NewFileResult::Failed;
    const bool complete = temporary.write(data) == data.size() && temporary.flush();
    temporary.close();
    const NewFileResult result = complete
                                     ? renameIfFree(QFile::encodeName(temporary.fileName()), QFile::encodeName(path))
                                     : NewFileResult::Failed;
    if (result != NewFileResult::Written)
        QFile::remove(temporary.fileName());
    return result;
}
