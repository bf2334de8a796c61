#include "atomicwrite.h"

#include "enginemessages.h"
#include "outputmark.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include <QMutex>
#include <QSet>

#include <dirent.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user's umask, read as the program starts, before any thread runs: the engine's
// code compiler narrows the process's umask for a moment while it makes a file of its
// own, and a file or folder made then on another thread would be its owner's alone.
const mode_t userUmask = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}();

const QByteArray temporaryPrefix = ".fennick-";
constexpr int temporaryDigits = 8;

// A name of our own in folder, created new, with mode less the user's umask. It is
// short whatever the destination's name ("." and 15 bytes), so that a destination
// whose name takes nearly all the 255 bytes a name may have still gets one.
int createTemporaryIn(const QString &folder, mode_t mode, QByteArray *temporary)
{
    removeLeftoverTemporaries(folder);
    const QByteArray encoded = QFile::encodeName(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = encoded + '/' + temporaryPrefix
                     + QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(temporaryDigits, '0');
        const int descriptor = ::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // Where the file system keeps no modes (FAT), the one it gives stands.
        if (descriptor >= 0)
            (void)::fchmod(descriptor, mode & ~userUmask);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

int createTemporaryBeside(const QString &destination, mode_t mode, QByteArray *temporary)
{
    return createTemporaryIn(QFileInfo(destination).absolutePath(), mode, temporary);
}

bool isOurTemporaryName(const QByteArray &name)
{
    if (!name.startsWith(temporaryPrefix) || name.size() != temporaryPrefix.size() + temporaryDigits)
        return false;
    return std::all_of(name.begin() + temporaryPrefix.size(), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Keeps the system's error of the call that failed, before cleaning up changes it.
bool failedWith(int *error, int value)
{
    if (error)
        *error = value;
    return false;
}

bool writeAll(int descriptor, const QByteArray &data)
{
    const char *next = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// Gives the open file the modification time of the file datedAs names. A date that
// cannot be given leaves the file dated now: the picture is what matters.
void takeDate(int descriptor, const QString &datedAs)
{
    if (datedAs.isEmpty())
        return;
    struct stat original;
    if (::stat(QFile::encodeName(datedAs).constData(), &original) != 0) {
        qCWarning(lcImageFiles) << "Cannot read the date of" << datedAs << qt_error_string(errno);
        return;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, original.st_mtim};
    if (::futimens(descriptor, times) != 0)
        qCWarning(lcImageFiles) << "Cannot date the file written as" << datedAs << qt_error_string(errno);
}

// Dates and marks the open file before it gets its name.
void finish(int descriptor, const QString &datedAs, FileMark mark)
{
    takeDate(descriptor, datedAs);
    if (mark == FileMark::MadeByFennick && !markAsMadeByFennick(descriptor))
        qCDebug(lcImageFiles) << "Cannot mark a file as made by Fennick:" << qt_error_string(errno);
}

// The file a path names, through any symbolic links, even a dangling one: the
// file replaced is the one the user sees under that name.
QString linkedFile(const QString &path)
{
    QString target = path;
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

} // namespace

int makeNewFolder(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0777) != 0)
        return -1;
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fchmod(folder, 0777 & ~userUmask);
        ::close(folder);
    }
    return 0;
}

bool writeFileAtomically(const QString &path, const QByteArray &data, int *error, const QString &datedAs,
                         FileMark mark)
{
    if (path.isEmpty() || data.isEmpty())
        return failedWith(error, 0);
    const QString destination = linkedFile(path);
    const QByteArray destinationName = QFile::encodeName(destination);
    // A file replaced keeps its permissions; a new one gets what any new file gets.
    struct stat existing;
    const bool replacing = ::stat(destinationName.constData(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode))
        return failedWith(error, EISDIR);
    if (replacing && !S_ISREG(existing.st_mode))
        return failedWith(error, EINVAL);
    if (replacing && ::faccessat(AT_FDCWD, destinationName.constData(), W_OK, AT_EACCESS) != 0)
        return failedWith(error, errno);
    QByteArray temporary;
    const int descriptor = createTemporaryBeside(destination, 0666, &temporary);
    if (descriptor < 0)
        return failedWith(error, errno);
    bool complete = (!replacing || ::fchmod(descriptor, existing.st_mode & 07777) == 0) && writeAll(descriptor, data)
                    && ::fdatasync(descriptor) == 0;
    int failure = complete ? 0 : errno;
    if (complete)
        finish(descriptor, datedAs, mark);
    if (::close(descriptor) != 0 && complete) {
        complete = false;
        failure = errno;
    }
    if (complete && ::rename(temporary.constData(), destinationName.constData()) == 0)
        return true;
    if (complete)
        failure = errno;
    ::unlink(temporary.constData());
    return failedWith(error, failure);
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

NewFileResult writeNewFileAtomically(const QString &path, const QByteArray &data, int *error,
                                     const QString &datedAs)
{
    if (error)
        *error = 0;
    if (path.isEmpty() || data.isEmpty())
        return NewFileResult::Failed;
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return NewFileResult::Exists;
    WaitingFile file(QFileInfo(path).absolutePath(), data, datedAs);
    const NewFileResult result = file.isWritten() ? file.nameAsNew(path) : NewFileResult::Failed;
    if (result == NewFileResult::Failed)
        failedWith(error, file.error());
    return result;
}

WaitingFile::WaitingFile(const QString &folder, const QByteArray &data, const QString &datedAs, FileMark mark)
{
    if (data.isEmpty())
        return;
    const int descriptor = createTemporaryIn(folder, 0666, &temporary);
    if (descriptor < 0) {
        failure = errno;
        temporary.clear();
        return;
    }
    written = writeAll(descriptor, data);
    failure = written ? 0 : errno;
    if (written)
        finish(descriptor, datedAs, mark);
    if (::close(descriptor) != 0 && written) {
        written = false;
        failure = errno;
    }
}

WaitingFile::~WaitingFile()
{
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
}

NewFileResult WaitingFile::nameAsNew(const QString &path)
{
    if (!written)
        return NewFileResult::Failed;
    errno = 0;
    const NewFileResult result = renameIfFree(temporary, QFile::encodeName(path));
    if (result == NewFileResult::Failed)
        failure = errno;
    if (result == NewFileResult::Written)
        temporary.clear();
    return result;
}

bool WaitingFile::nameReplacing(const QString &path)
{
    if (!written)
        return false;
    const QByteArray name = QFile::encodeName(path);
    // A file replaced keeps its permissions.
    struct stat existing;
    if (::lstat(name.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::chmod(temporary.constData(), existing.st_mode & 07777);
    if (::rename(temporary.constData(), name.constData()) != 0) {
        failure = errno;
        return false;
    }
    temporary.clear();
    return true;
}

void removeLeftoverTemporaries(const QString &folder)
{
    static QMutex lock;
    static QSet<QString> swept;
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    {
        const QMutexLocker locker(&lock);
        if (swept.contains(absolute))
            return;
        swept.insert(absolute);
    }
    DIR *directory = ::opendir(QFile::encodeName(absolute).constData());
    if (!directory)
        return;
    // A write under way takes seconds; an hour leaves room for a slow disk and a
    // clock set back a little, and another program's writes are never touched.
    const time_t before = ::time(nullptr) - 3600;
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        struct stat status;
        if (!isOurTemporaryName(name) || ::fstatat(::dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_mtime < before)
            ::unlinkat(::dirfd(directory), entry->d_name, 0);
    }
    ::closedir(directory);
}
