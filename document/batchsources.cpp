#include "batchsources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batchpaths.h"
#include "formatpolicy.h"
#include "outputmark.h"

namespace {

// The translators' context of the batch's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchSave)
};

// Whether the output folder is one the scan of folder reaches, below it: its files
// are then outputs, not pictures the user added. A folder added that lies in the
// output folder, or is it, holds the user's own pictures.
bool outputFolderBelow(const QString &folder, const BatchOptions &options)
{
    return options.place == OutputPlace::OneFolder && !options.outputFolder.isEmpty()
           && liesIn(options.outputFolder, folder) && !liesIn(folder, options.outputFolder);
}

// Whether a name's bytes come back the same from the text they are shown as.
bool shownExactly(const QByteArray &name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

// The image files below folder, by their own bytes, relative to it (from relative):
// as a walk of QDir::Files | QDir::Readable with subfolders finds them (hidden files
// and folders, and links to folders, are passed by), but by names that need not be
// valid text. Files Fennick made are counted in ours instead.
void walkFolder(const QByteArray &folder, const QByteArray &relative, QList<QByteArray> *found, int *ours)
{
    DIR *directory = ::opendir(folder.constData());
    if (!directory)
        return;
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue;
        const QByteArray path = folder + '/' + name;
        const QByteArray below = relative.isEmpty() ? name : relative + '/' + name;
        struct stat status;
        if (::lstat(path.constData(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            walkFolder(path, below, found, ours);
            continue;
        }
        if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode) || ::access(path.constData(), R_OK) != 0
            || !hasImageFileName(QFile::decodeName(name)))
            continue;
        if (isMadeByFennick(path))
            ++*ours;
        else
            found->append(below);
    }
    ::closedir(directory);
}

// Whether a source found in a folder added is an output of a batch like this one.
bool isEarlierOutput(const BatchSource &source, const BatchOptions &options)
{
    if (source.addedFolder.isEmpty())
        return false;
    if (options.place == OutputPlace::OneFolder)
        return outputFolderBelow(source.addedFolder, options)
               && liesIn(QFileInfo(source.path).path(), options.outputFolder);
    return !options.besideFolder.isEmpty() && QFileInfo(source.subfolder).fileName() == options.besideFolder;
}

} // namespace

bool hasImageFileName(const QString &path)
{
    // Goes by the name alone, without opening the file; lower case lets "A.JPG" match as "jpg".
    return readableFileSuffixes().contains(QFileInfo(path).suffix().toLower());
}

QList<QByteArray> localNamesOf(const QStringList &paths)
{
    QList<QByteArray> names;
    for (const QString &path : paths)
        names << QFile::encodeName(path);
    return names;
}

QList<BatchSource> batchSources(const QStringList &filesAndFolders, int *madeByFennick)
{
    return batchSourcesOfNames(localNamesOf(filesAndFolders), madeByFennick);
}

QList<BatchSource> batchSourcesOfNames(const QList<QByteArray> &filesAndFolders, int *madeByFennick)
{
    QList<BatchSource> sources;
    int ours = 0;
    for (const QByteArray &given : filesAndFolders) {
        const QString shown = QFile::decodeName(given);
        struct stat status;
        if (::stat(given.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            sources.append({shown, QString(), QString(), shownExactly(given) ? QByteArray() : given});
            continue;
        }
        QList<QByteArray> found;
        walkFolder(given, QByteArray(), &found, &ours);
        // By folder first, then by name, as a file manager lists them.
        QList<QPair<QString, QByteArray>> named;
        for (const QByteArray &relative : std::as_const(found))
            named.append({QFile::decodeName(relative), relative});
        std::sort(named.begin(), named.end(), [](const auto &a, const auto &b) {
            const QString folderA = QFileInfo(a.first).path(), folderB = QFileInfo(b.first).path();
            if (folderA != folderB)
                return QString::localeAwareCompare(folderA, folderB) < 0;
            // Names shown alike, which differ only in bytes that are no text, by their bytes.
            const int byName = QString::localeAwareCompare(a.first, b.first);
            return byName != 0 ? byName < 0 : a.second < b.second;
        });
        for (const auto &[relative, bytes] : std::as_const(named)) {
            const QString subfolder = QFileInfo(relative).path();
            const bool exact = shownExactly(given) && shownExactly(bytes);
            sources.append({QDir(shown).filePath(relative), subfolder == QStringLiteral(".") ? QString() : subfolder,
                            shown, exact ? QByteArray() : given + '/' + bytes});
        }
    }
    if (madeByFennick)
        *madeByFennick = ours;
    return sources;
}

qint64 sourceFileBytes(const BatchSource &source)
{
    if (source.localName.isEmpty())
        return QFileInfo(source.path).size();
    struct stat status;
    return ::stat(source.localName.constData(), &status) == 0 ? qint64(status.st_size) : 0;
}

ReadableSource::ReadableSource(const BatchSource &source) : readable(source.path)
{
    if (source.localName.isEmpty())
        return;
    // O_PATH opens nothing for reading: a FIFO does not block, and each read opens
    // the file again through the descriptor, as it would by its name.
    descriptor = ::open(source.localName.constData(), O_PATH | O_CLOEXEC);
    if (descriptor >= 0)
        readable = QStringLiteral("/proc/self/fd/%1").arg(descriptor);
}

ReadableSource::~ReadableSource()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

QString leftOutAsOursText(int madeByFennick)
{
    return madeByFennick > 0 ? Text::tr("%n files Fennick made were left out", nullptr, madeByFennick) : QString();
}

QList<BatchSource> sourcesForBatch(const QList<BatchSource> &listed, const BatchOptions &options)
{
    QList<BatchSource> taken;
    // Keeps the order listed, by which saveMany() hands out names.
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(taken),
                 [&](const BatchSource &source) { return !isEarlierOutput(source, options); });
    return taken;
}

QString outputInsideInputText(const QList<BatchSource> &listed, const BatchOptions &options)
{
    QSet<QString> added;
    for (const BatchSource &source : listed)
        added.insert(source.addedFolder);
    added.remove(QString());
    for (const QString &folder : std::as_const(added))
        if (outputFolderBelow(folder, options))
            return Text::tr("The output folder %1 lies inside the folder %2: the files in it are not taken as "
                            "pictures to save.")
                .arg(QDir::toNativeSeparators(options.outputFolder), QDir::toNativeSeparators(folder));
    return QString();
}
