#include "batchsave.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <set>

#include <sys/stat.h>
#include <sys/vfs.h>
#include <fcntl.h>
#include <unistd.h>

#include "atomicwrite.h"
#include "failurereasons.h"
#include "savenames.h"
#include "formatpolicy.h"
#include "filesaves.h"
#include "imageengine.h"
#include "losslesssave.h"
#include "scaling.h"

namespace {

// The translators' context of this file's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchSave)
};

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The longer side below which a picture made to fit a size in KB is refused.
constexpr int smallestBudgetSide = 200;

QSize percentOf(QSize size, int percent)
{
    const auto scaled = [percent](int side) { return qMax(1, int(std::lround(side * percent / 100.0))); };
    return QSize(scaled(size.width()), scaled(size.height()));
}

// A file's device and inode: what a file is, whatever name, link, bind mount or
// letter case reaches it.
using FileIdentity = std::pair<quint64, quint64>;

std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

// Memory cards' file systems, which take "IMG_1.JPG" for "IMG_1.jpg".
bool ignoresCase(const QString &folder)
{
    struct statfs system;
    if (::statfs(QFile::encodeName(folder).constData(), &system) != 0)
        return false;
    constexpr unsigned long fat = 0x4d44, exfat = 0x2011bab0;
    return (unsigned long)system.f_type == fat || (unsigned long)system.f_type == exfat;
}

// Makes folder and any missing folder above it; on failure says why in reason.
bool makeFolder(const QString &folder, QString *reason)
{
    const QString absolute = absolutePath(folder);
    QString path;
    for (const QString &part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(path);
        if (makeNewFolder(name) == 0)
            continue;
        const int error = errno;
        if (error == EEXIST && QFileInfo(path).isDir())
            continue;
        *reason = Text::tr("the folder %1 cannot be made: %2").arg(QDir::toNativeSeparators(folder),
                                                                   error == EEXIST ? Text::tr("a file or link has its name")
                                                                                   : writeProblemText(error));
        return false;
    }
    return true;
}

// Makes the folders of below under top, where the batch chose the names: each must
// be a real folder, never a link that would lead the outputs elsewhere.
bool makeFolderBelow(const QString &top, const QString &below, QString *reason)
{
    if (!makeFolder(top, reason))
        return false;
    QString path = top;
    for (const QString &part : below.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = QDir(path).filePath(part);
        const QByteArray name = QFile::encodeName(path);
        if (makeNewFolder(name) == 0)
            continue;
        const int error = errno;
        struct stat status;
        if (error == EEXIST && ::lstat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode))
            continue;
        *reason = Text::tr("the folder %1 cannot be made: %2").arg(QDir::toNativeSeparators(path),
                                                                   error == EEXIST ? Text::tr("a file or link has its name")
                                                                                   : writeProblemText(error));
        return false;
    }
    return true;
}

// The folder an output of source goes into.
QString outputFolderOf(const BatchSource &source, const BatchOptions &options, QString *top, QString *below)
{
    if (options.place == OutputPlace::BesideEachOriginal) {
        *top = QFileInfo(source.path).absolutePath();
        *below = options.besideFolder;
    } else {
        *top = options.outputFolder;
        *below = options.keepSubfolders ? source.subfolder : QString();
    }
    return below->isEmpty() ? *top : QDir(*top).filePath(*below);
}

// The output's base name: the pattern's fields filled in, made safe.
QString filledBaseName(const QString &pattern, const QString &source, QSize written)
{
    QString name = pattern;
    name.replace(QStringLiteral("{name}"), QFileInfo(source).completeBaseName());
    name.replace(QStringLiteral("{width}"), QString::number(written.width()));
    name.replace(QStringLiteral("{height}"), QString::number(written.height()));
    return outputBaseName(name);
}

// One file's output, made by the same read, scaling and encoder as every other save,
// with one core for the picture; the size the file had before is put in result.
QByteArray encodedFile(const QString &source, const BatchOptions &options, BatchFileResult *result)
{
    const TargetSize targetFor = [&](QSize upright) {
        result->sourceSize = upright;
        return batchTargetSize(upright, options);
    };
    SaveResult problem;
    QByteArray bytes;
    if (options.underKb > 0) {
        ImageFile file(source);
        if (!file.isReadable()) {
            problem.outcome = SaveResult::Outcome::SourceUnreadable;
            problem.failure = file.failure();
        } else {
            const UnderSizeResult budget =
                fileUnderSize(source, targetFor(file.uprightSize()).width(),
                                             qint64(options.underKb) * 1000, options.metadata, options.format,
                                             oneCorePerPicture);
            problem = budget.saved;
            bytes = budget.bytes;
            result->quality = budget.quality;
            // A budget met only by a thumbnail is not what was asked for.
            if (!bytes.isEmpty() && qMax(problem.size.width(), problem.size.height()) < smallestBudgetSide) {
                bytes.clear();
                result->outcome = BatchFileResult::Outcome::DoesNotFit;
                result->reason = Text::tr("%1 KB needs %2 × %3 pixels")
                                     .arg(options.underKb)
                                     .arg(problem.size.width())
                                     .arg(problem.size.height());
                result->outputSize = problem.size;
                return bytes;
            }
        }
    } else {
        bytes = scaledBytes(source, targetFor, options.quality, options.metadata, &problem, options.format,
                            oneCorePerPicture, options.colours);
        result->quality = options.quality;
    }
    result->outputSize = problem.size;
    if (bytes.isEmpty()) {
        result->detail = problem.detail;
        switch (problem.outcome) {
        case SaveResult::Outcome::SourceUnreadable:
            result->outcome = BatchFileResult::Outcome::Unreadable;
            result->reason = Text::tr("could not be read: %1").arg(problem.failure);
            break;
        case SaveResult::Outcome::DoesNotFit:
            result->outcome = BatchFileResult::Outcome::DoesNotFit;
            result->reason = Text::tr("does not fit under %1 KB").arg(options.underKb);
            break;
        case SaveResult::Outcome::Cancelled:
            result->outcome = BatchFileResult::Outcome::Cancelled;
            result->reason = Text::tr("cancelled");
            break;
        case SaveResult::Outcome::Saved:
        case SaveResult::Outcome::WriteFailed:
            result->outcome = BatchFileResult::Outcome::WriteFailed;
            result->reason = problem.failure.isEmpty() ? Text::tr("could not be encoded") : problem.failure;
            break;
        }
    }
    return bytes;
}

// One file's pixels coded again at its own size, and the format they are in.
QByteArray losslessFile(const QString &source, const BatchOptions &options, BatchFileResult *result,
                        OutputFormat *format)
{
    const LosslessBytes made = losslessBytes(source, options.metadata, options.format == OutputFormat::JpegXl);
    *format = made.format;
    result->sourceSize = made.result.size;
    result->outputSize = made.result.size;
    if (made.bytes.isEmpty()) {
        result->detail = made.result.detail;
        const bool unreadable = made.result.outcome == SaveResult::Outcome::SourceUnreadable;
        result->outcome = unreadable ? BatchFileResult::Outcome::Unreadable : BatchFileResult::Outcome::WriteFailed;
        result->reason = unreadable ? Text::tr("could not be read: %1").arg(made.result.failure) : made.result.failure;
    }
    return made.bytes;
}

// What a file's output holds, and the extension its name takes.
struct Output
{
    QByteArray bytes;
    QString suffix;
};

// The new file, or, when it is no smaller than its original and not enlarged, what
// ifLarger asks for instead; says which in result. Empty when nothing is to be written.
Output outputNoLarger(const BatchSource &source, const QByteArray &bytes, OutputFormat format, IfLarger ifLarger,
                      BatchFileResult *result)
{
    // A picture made larger than its original is asked for at that size, bytes and all.
    const bool enlarged =
        result->outputSize.width() > result->sourceSize.width() || result->outputSize.height() > result->sourceSize.height();
    if (bytes.size() < result->sourceBytes || ifLarger == IfLarger::SaveAnyway || enlarged)
        return {bytes, outputFormatSuffixes(format).first()};
    if (ifLarger == IfLarger::Skip) {
        result->outcome = BatchFileResult::Outcome::SkippedAsLarger;
        result->reason = Text::tr("skipped: the new file was not smaller");
        return {};
    }
    QFile original(source.path);
    const QByteArray originalBytes = original.open(QIODevice::ReadOnly) ? original.readAll() : QByteArray();
    if (originalBytes.size() != result->sourceBytes) {
        result->outcome = BatchFileResult::Outcome::WriteFailed;
        result->reason = Text::tr("could not be copied: %1").arg(readProblemText(ReadProblem::Gone, true));
        return {};
    }
    result->outputSize = result->sourceSize;
    result->copiedOriginal = true;
    return {originalBytes, QFileInfo(source.path).suffix()};
}

// Gives the batch's files their names, in the order of the sources: a file whose
// work is done waits, written in full under a temporary name in its folder, until
// every file before it has its name, so that which file of two gets " (2)" never
// depends on which finished first.
class OutputNames
{
public:
    OutputNames(const QList<BatchSource> &sources, const BatchOptions &options, BatchResult &result)
        : sources(sources), options(options), result(result), waiting(sources.size())
    {
        for (const BatchSource &source : sources) {
            if (const std::optional<FileIdentity> identity = identityOf(source.path))
                untouchable.insert(*identity);
            sourceNames.insert(absolutePath(source.path).toCaseFolded());
        }
    }

    // The file for source index is done, with its output when there is one; names it
    // and every waiting one after it that it held up.
    void done(int index, const Output &output)
    {
        const QByteArray &bytes = output.bytes;
        BatchFileResult &file = result.files[index];
        std::unique_ptr<WaitingFile> written;
        if (!bytes.isEmpty()) {
            QString top, below;
            const QString folder = outputFolderOf(sources.at(index), options, &top, &below);
            QString reason;
            if (!makeFolderBelow(top, below, &reason)) {
                failed(&file, Text::tr("could not be written: %1").arg(reason));
            } else {
                // Dated as its original before it appears under its name.
                written = std::make_unique<WaitingFile>(folder, bytes,
                                                        options.keepDates ? sources.at(index).path : QString());
                if (!written->isWritten())
                    failed(&file, writeProblemText(written->error()));
            }
        }
        const QMutexLocker locker(&lock);
        waiting[index] = {true, std::move(written), bytes.size(), output.suffix};
        while (next < waiting.size() && waiting.at(next).done) {
            if (waiting.at(next).file)
                name(next);
            waiting[next].file.reset();
            ++next;
        }
    }

private:
    struct Waiting
    {
        bool done = false;
        std::unique_ptr<WaitingFile> file;
        qint64 bytes = 0;
        QString suffix;
    };

    static void failed(BatchFileResult *file, const QString &reason)
    {
        file->outcome = BatchFileResult::Outcome::WriteFailed;
        file->reason = reason;
    }

    void name(int index)
    {
        BatchFileResult &file = result.files[index];
        WaitingFile &written = *waiting.at(index).file;
        QString top, below;
        const QString folder = outputFolderOf(sources.at(index), options, &top, &below);
        const QString base = QDir(folder).filePath(filledBaseName(options.namePattern, file.source, file.outputSize));
        const QString &extension = waiting.at(index).suffix;
        const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
        QString path = base + suffix;
        NewFileResult placed = NewFileResult::Failed;
        if (options.onClash == OnClash::Replace && mayReplace(path))
            placed = written.nameReplacing(path) ? NewFileResult::Written : NewFileResult::Failed;
        else
            placed = written.nameAsNew(path);
        // A free name of the series "name.jpg", "name (2).jpg", "name (3).jpg"...
        for (int number = 2; placed == NewFileResult::Exists && options.onClash != OnClash::Skip && number < 10000;
             ++number) {
            path = QStringLiteral("%1 (%2)%3").arg(base, QString::number(number), suffix);
            placed = written.nameAsNew(path);
        }
        switch (placed) {
        case NewFileResult::Written:
            if (const std::optional<FileIdentity> identity = identityOf(path))
                untouchable.insert(*identity);
            file.outcome = BatchFileResult::Outcome::Saved;
            file.output = path;
            file.outputBytes = waiting.at(index).bytes;
            return;
        case NewFileResult::Exists:
            file.outcome = BatchFileResult::Outcome::SkippedAsTaken;
            file.reason = Text::tr("skipped: the name is taken");
            return;
        case NewFileResult::Failed:
            failed(&file, writeProblemText(written.error()));
            return;
        }
    }

    // Whether the file at path may be replaced: a plain file, neither a source nor
    // one this batch wrote. A link is a name taken, never written through.
    bool mayReplace(const QString &path) const
    {
        struct stat status;
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return false;
        if (!S_ISREG(status.st_mode))
            return false;
        if (untouchable.count({quint64(status.st_dev), quint64(status.st_ino)}) > 0)
            return false;
        return !(ignoresCase(QFileInfo(path).absolutePath()) && sourceNames.contains(absolutePath(path).toCaseFolded()));
    }

    const QList<BatchSource> &sources;
    const BatchOptions &options;
    BatchResult &result;
    QMutex lock;
    std::vector<Waiting> waiting;
    size_t next = 0;
    std::set<FileIdentity> untouchable;
    QSet<QString> sourceNames;
};

} // namespace

bool hasImageFileName(const QString &path)
{
    return readableFileSuffixes().contains(QFileInfo(path).suffix().toLower());
}

QList<BatchSource> batchSources(const QStringList &filesAndFolders)
{
    QList<BatchSource> sources;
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
            if (hasImageFileName(path))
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
    return sources;
}

namespace {

// Whether path is folder or lies below it, by the files themselves where both exist.
bool liesIn(const QString &path, const QString &folder)
{
    const std::optional<FileIdentity> folderIdentity = identityOf(folder);
    for (QString above = absolutePath(path); !above.isEmpty() && above != QStringLiteral("/");
         above = QFileInfo(above).path()) {
        if (above == absolutePath(folder) || (folderIdentity && identityOf(above) == folderIdentity))
            return true;
    }
    return false;
}

// Whether a source found in a folder added is an output of a batch like this one.
bool isEarlierOutput(const BatchSource &source, const BatchOptions &options)
{
    if (source.addedFolder.isEmpty())
        return false;
    if (options.place == OutputPlace::OneFolder)
        return !options.outputFolder.isEmpty() && liesIn(QFileInfo(source.path).path(), options.outputFolder);
    return !options.besideFolder.isEmpty() && QFileInfo(source.subfolder).fileName() == options.besideFolder;
}

} // namespace

QList<BatchSource> sourcesForBatch(const QList<BatchSource> &listed, const BatchOptions &options)
{
    QList<BatchSource> taken;
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(taken),
                 [&](const BatchSource &source) { return !isEarlierOutput(source, options); });
    return taken;
}

QString outputInsideInputText(const QList<BatchSource> &listed, const BatchOptions &options)
{
    if (options.place != OutputPlace::OneFolder || options.outputFolder.isEmpty())
        return QString();
    QSet<QString> added;
    for (const BatchSource &source : listed)
        added.insert(source.addedFolder);
    added.remove(QString());
    for (const QString &folder : std::as_const(added))
        if (liesIn(options.outputFolder, folder))
            return Text::tr("The output folder %1 lies inside the folder %2: the files in it are not taken as "
                            "pictures to save.")
                .arg(QDir::toNativeSeparators(options.outputFolder), QDir::toNativeSeparators(folder));
    return QString();
}

QString batchOptionsProblem(const BatchOptions &options)
{
    const bool percent = options.sizeRule == SizeRule::Percent;
    if (options.sizeRule != SizeRule::KeepSize && (options.sizeValue < 1 || (percent && options.sizeValue > 100)))
        return percent ? Text::tr("the percentage must be from 1 to 100") : Text::tr("the size must be at least 1 pixel");
    if (options.quality < 0 || options.quality > 100)
        return Text::tr("the quality must be from 0 to 100");
    if (options.underKb < 0)
        return Text::tr("the size in KB must be at least 1");
    if (options.underKb > 0 && outputFormatEntry(options.format).lossless)
        return Text::tr("a lossless format has no quality to fit a size in KB");
    if (options.colours < fewestPaletteColours || options.colours > mostPaletteColours)
        return Text::tr("the number of colours must be from %1 to %2").arg(fewestPaletteColours).arg(mostPaletteColours);
    // A size in KB is fitted by quality alone, with the full palette.
    if (options.underKb > 0 && options.format == OutputFormat::PngPalette && options.colours < mostPaletteColours)
        return Text::tr("a size in KB is fitted with up to %1 colours, not fewer").arg(mostPaletteColours);
    if (options.namePattern.isEmpty())
        return Text::tr("the name pattern is empty");
    if (options.namePattern.contains(QLatin1Char('/')) || options.namePattern.contains(QLatin1Char('\\')))
        return Text::tr("the name pattern cannot hold a folder");
    if (options.place == OutputPlace::BesideEachOriginal) {
        const QString folder = options.besideFolder;
        if (folder.contains(QLatin1Char('/')) || folder.contains(QLatin1Char('\\')) || folder.startsWith(QLatin1Char('.')))
            return Text::tr("the folder beside each original must be one plain name, not %1").arg(folder);
        if (folder.isEmpty() && options.namePattern == QStringLiteral("{name}"))
            return Text::tr("beside each original, the name pattern must differ from {name} or a folder be given");
    }
    static const QRegularExpression field(QStringLiteral("\\{[^}]*\\}"));
    static const QSet<QString> known = {QStringLiteral("{name}"), QStringLiteral("{width}"), QStringLiteral("{height}")};
    for (const QRegularExpressionMatch &match : field.globalMatch(options.namePattern))
        if (!known.contains(match.captured()))
            return Text::tr("the name pattern's %1 is none of {name}, {width}, {height}").arg(match.captured());
    return QString();
}

QString outputFolderProblem(const QString &folder)
{
    if (folder.isEmpty())
        return Text::tr("no output folder was chosen");
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return Text::tr("%1 is not a folder").arg(folder);
    if (!info.exists()) {
        // The folder it would be made in must exist as one and let us write.
        QString above = absolutePath(folder);
        while (!QFileInfo::exists(above))
            above = QFileInfo(above).path();
        if (!QFileInfo(above).isDir())
            return Text::tr("%1 is not a folder").arg(QDir::toNativeSeparators(above));
        if (::faccessat(AT_FDCWD, QFile::encodeName(above).constData(), W_OK | X_OK, AT_EACCESS) != 0)
            return Text::tr("the folder %1 cannot be made: %2").arg(folder, writeProblemText(errno));
        return QString();
    }
    // Asked of the file system itself: permissions alone tell neither a read-only
    // mount nor what an administrator may write.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".fennick-XXXXXX")));
    if (!probe.open())
        return Text::tr("the folder %1 cannot be written: %2").arg(folder, probe.errorString());
    return QString();
}

QString outputPlaceProblem(const BatchOptions &options)
{
    return options.place == OutputPlace::OneFolder ? outputFolderProblem(options.outputFolder) : QString();
}

QSize batchTargetSize(QSize upright, const BatchOptions &options)
{
    const int value = options.sizeValue;
    QSize target;
    switch (options.sizeRule) {
    case SizeRule::ShorterSide:
        target = upright.width() > upright.height() ? scaledSizeToHeight(upright, value)
                                                    : scaledSizeToWidth(upright, value);
        break;
    case SizeRule::LongerSide:
        target = upright.width() >= upright.height() ? scaledSizeToWidth(upright, value)
                                                     : scaledSizeToHeight(upright, value);
        break;
    case SizeRule::Width:
        target = scaledSizeToWidth(upright, value);
        break;
    case SizeRule::Height:
        target = scaledSizeToHeight(upright, value);
        break;
    case SizeRule::Percent:
        target = percentOf(upright, value);
        break;
    case SizeRule::KeepSize:
        target = upright;
        break;
    }
    if (options.neverEnlarge && (target.width() > upright.width() || target.height() > upright.height()))
        return upright;
    return target;
}

int BatchResult::savedCount() const
{
    return int(std::count_if(files.begin(), files.end(), [](const BatchFileResult &file) { return file.saved(); }));
}

qint64 BatchResult::bytesBefore() const
{
    qint64 bytes = 0;
    for (const BatchFileResult &file : files)
        bytes += file.saved() ? file.sourceBytes : 0;
    return bytes;
}

qint64 BatchResult::bytesAfter() const
{
    qint64 bytes = 0;
    for (const BatchFileResult &file : files)
        bytes += file.saved() ? file.outputBytes : 0;
    return bytes;
}

// The largest file that shares a core: a photo of up to about 2 megapixels.
constexpr qint64 largestCoreSharingBytes = 512 * 1024;

BatchResult saveMany(const QList<BatchSource> &sources, const BatchOptions &options, const std::atomic<bool> &cancel,
                     const BatchProgress &progress)
{
    BatchResult result;
    result.outputFolder = options.place == OutputPlace::OneFolder ? options.outputFolder : QString();
    for (const BatchSource &source : sources) {
        BatchFileResult file;
        file.source = source.path;
        file.subfolder = source.subfolder;
        file.sourceBytes = QFileInfo(source.path).size();
        file.reason = Text::tr("cancelled");
        result.files.append(file);
    }
    OutputNames names(sources, options, result);
    // Largest files first, so that no large one is left to finish alone at the end.
    QList<int> order(sources.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return result.files.at(a).sourceBytes > result.files.at(b).sourceBytes;
    });
    // A small file leaves its core idle for much of its time, as its read, scaling and
    // encoding hand over from one thread to the next: two of them share a core, so
    // that every core stays busy. A larger one has a core to itself, which also keeps
    // the memory of a batch of large photos to a few pictures' worth.
    const int cores = QThread::idealThreadCount();
    QSemaphore coreShares(2 * cores);
    QThreadPool pool;
    pool.setMaxThreadCount(2 * cores);
    for (const int index : std::as_const(order)) {
        pool.start([&, index] {
            releaseEngineStateWhenThreadEnds();
            const int shares = result.files.at(index).sourceBytes <= largestCoreSharingBytes ? 1 : 2;
            coreShares.acquire(shares);
            const QSemaphoreReleaser returned(coreShares, shares);
            if (cancel) {
                names.done(index, {});
                return;
            }
            const BatchSource &source = sources.at(index);
            BatchFileResult &file = result.files[index];
            if (progress.started)
                progress.started(source.path);
            file.reason.clear();
            OutputFormat format = options.format;
            const QByteArray bytes = options.lossless ? losslessFile(source.path, options, &file, &format)
                                                      : encodedFile(source.path, options, &file);
            const Output output =
                bytes.isEmpty() ? Output() : outputNoLarger(source, bytes, format, options.ifLarger, &file);
            if (progress.finished)
                progress.finished(file);
            names.done(index, output);
        });
    }
    pool.waitForDone();
    return result;
}
