#include "batchsources.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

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
    return readableFileSuffixes().contains(QFileInfo(path).suffix().toLower());
}

QList<BatchSource> batchSources(const QStringList &filesAndFolders, int *madeByFennick)
{
    QList<BatchSource> sources;
    int ours = 0;
    for (const QString &given : filesAndFolders) {
        if (!QFileInfo(given).isDir()) {
            sources.append({given, QString(), QString()});
            continue;
        }
        // Found by the absolute path, named by the one given, which may be relative.
        const QDir top(absolutePath(given));
        QStringList found;
        QDirIterator it(top.path(), QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!hasImageFileName(path))
                continue;
            if (isMadeByFennick(QFile::encodeName(path)))
                ++ours;
            else
                found << top.relativeFilePath(path);
        }
        // By folder first, then by name, as a file manager lists them.
        std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
            const QString folderA = QFileInfo(a).path(), folderB = QFileInfo(b).path();
            if (folderA != folderB)
                return QString::localeAwareCompare(folderA, folderB) < 0;
            return QString::localeAwareCompare(a, b) < 0;
        });
        for (const QString &relative : std::as_const(found)) {
            const QString subfolder = QFileInfo(relative).path();
            sources.append({QDir(given).filePath(relative), subfolder == QStringLiteral(".") ? QString() : subfolder,
                            given});
        }
    }
    if (madeByFennick)
        *madeByFennick = ours;
    return sources;
}

QString leftOutAsOursText(int madeByFennick)
{
    return madeByFennick > 0 ? Text::tr("%n files Fennick made were left out", nullptr, madeByFennick) : QString();
}

QList<BatchSource> sourcesForBatch(const QList<BatchSource> &listed, const BatchOptions &options)
{
    QList<BatchSource> taken;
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
