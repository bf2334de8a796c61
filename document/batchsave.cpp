#include "batchsave.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "atomicwrite.h"
#include "failurereasons.h"
#include "filesaves.h"
#include "formatpolicy.h"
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

QSize percentOf(QSize size, int percent)
{
    const auto scaled = [percent](int side) { return qMax(1, int(std::lround(side * percent / 100.0))); };
    return QSize(scaled(size.width()), scaled(size.height()));
}

// The names that stand for one file, by path and by what its links resolve to.
QStringList namesOf(const QString &path)
{
    QStringList names{absolutePath(path)};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != names.first())
        names << canonical;
    return names;
}

// The base name of an output: the pattern's fields filled in, nothing else touched.
QString outputBaseName(const QString &pattern, const QString &source, QSize written)
{
    QString name = pattern;
    name.replace(QStringLiteral("{name}"), QFileInfo(source).completeBaseName());
    name.replace(QStringLiteral("{width}"), QString::number(written.width()));
    name.replace(QStringLiteral("{height}"), QString::number(written.height()));
    return name;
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
        }
    } else {
        bytes = scaledBytes(source, targetFor, options.quality, options.metadata, &problem,
                                           options.format, oneCorePerPicture);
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

// Where the outputs go, and the files no output may replace: every source, and
// every file this batch has written.
class OutputPlaces
{
public:
    OutputPlaces(const QList<BatchSource> &sources, const BatchOptions &options)
        : options(options)
    {
        for (const BatchSource &source : sources)
            for (const QString &name : namesOf(source.path))
                untouchable.insert(name);
    }

    // Writes bytes under the name the options give, with suffix ("jpg"), or says why
    // not, in result.
    void place(const BatchSource &source, const QByteArray &bytes, const QString &suffix, BatchFileResult *result)
    {
        const QString folder = options.keepSubfolders && !source.subfolder.isEmpty()
                                   ? QDir(options.outputFolder).filePath(source.subfolder)
                                   : options.outputFolder;
        if (!QDir().mkpath(folder)) {
            result->outcome = BatchFileResult::Outcome::WriteFailed;
            result->reason = Text::tr("could not be written: the folder %1 cannot be made").arg(folder);
            return;
        }
        const QString base = QDir(folder).filePath(outputBaseName(options.namePattern, source.path, result->outputSize));
        const QMutexLocker locker(&lock);
        int error = 0;
        const Placed placed = write(base, bytes, suffix.isEmpty() ? suffix : QLatin1Char('.') + suffix, &error);
        switch (placed.result) {
        case NewFileResult::Written:
            for (const QString &name : namesOf(placed.path))
                untouchable.insert(name);
            result->outcome = BatchFileResult::Outcome::Saved;
            result->output = placed.path;
            result->outputBytes = bytes.size();
            return;
        case NewFileResult::Exists:
            result->outcome = BatchFileResult::Outcome::SkippedAsTaken;
            result->reason = Text::tr("skipped: %1 is taken").arg(QFileInfo(placed.path).fileName());
            return;
        case NewFileResult::Failed:
            result->outcome = BatchFileResult::Outcome::WriteFailed;
            result->reason = writeProblemText(error);
            return;
        }
    }

private:
    struct Placed
    {
        NewFileResult result;
        QString path;
    };

    // Exists only under OnClash::Skip; every other choice finds a name.
    Placed write(const QString &base, const QByteArray &bytes, const QString &suffix, int *error)
    {
        const QString path = base + suffix;
        if (options.onClash == OnClash::Replace && !isUntouchable(path))
            return {writeFileAtomically(path, bytes, error) ? NewFileResult::Written : NewFileResult::Failed, path};
        if (options.onClash == OnClash::Skip)
            return {writeNewFileAtomically(path, bytes, error), path};
        // A free name of the series "name.jpg", "name (2).jpg", "name (3).jpg"... (or the format's own extension)
        for (int number = 1; number < 10000; ++number) {
            const QString numbered = number == 1 ? path : QStringLiteral("%1 (%2)%3").arg(base, QString::number(number), suffix);
            const NewFileResult written = writeNewFileAtomically(numbered, bytes, error);
            if (written != NewFileResult::Exists)
                return {written, numbered};
        }
        return {NewFileResult::Failed, path};
    }

    bool isUntouchable(const QString &path) const
    {
        for (const QString &name : namesOf(path))
            if (untouchable.contains(name))
                return true;
        return false;
    }

    const BatchOptions &options;
    QMutex lock;
    QSet<QString> untouchable;
};

// Writes the new file, or, when it is no smaller than its original and not enlarged,
// what ifLarger asks for instead, and says which in result.
void placeNoLarger(OutputPlaces &places, const BatchSource &source, const QByteArray &bytes, OutputFormat format,
                   IfLarger ifLarger, BatchFileResult *result)
{
    // A picture made larger than its original is asked for at that size, bytes and all.
    const bool enlarged =
        result->outputSize.width() > result->sourceSize.width() || result->outputSize.height() > result->sourceSize.height();
    if (bytes.size() < result->sourceBytes || ifLarger == IfLarger::SaveAnyway || enlarged) {
        places.place(source, bytes, outputFormatSuffixes(format).first(), result);
        return;
    }
    if (ifLarger == IfLarger::Skip) {
        result->outcome = BatchFileResult::Outcome::SkippedAsLarger;
        result->reason = Text::tr("skipped: the new file was not smaller");
        return;
    }
    QFile original(source.path);
    const QByteArray originalBytes = original.open(QIODevice::ReadOnly) ? original.readAll() : QByteArray();
    if (originalBytes.size() != result->sourceBytes) {
        result->outcome = BatchFileResult::Outcome::WriteFailed;
        result->reason = Text::tr("could not be copied: %1").arg(readProblemText(ReadProblem::Gone, true));
        return;
    }
    result->outputSize = result->sourceSize;
    places.place(source, originalBytes, QFileInfo(source.path).suffix(), result);
    result->copiedOriginal = result->saved();
}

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
            sources.append({given, QString()});
            continue;
        }
        const QDir top(given);
        QStringList found;
        QDirIterator it(given, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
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
            sources.append({top.filePath(relative), subfolder == QStringLiteral(".") ? QString() : subfolder});
        }
    }
    return sources;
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
    if (options.namePattern.isEmpty())
        return Text::tr("the name pattern is empty");
    if (options.namePattern.contains(QLatin1Char('/')) || options.namePattern.contains(QLatin1Char('\\')))
        return Text::tr("the name pattern cannot hold a folder");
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
    if (QFileInfo::exists(folder) && !QFileInfo(folder).isDir())
        return Text::tr("%1 is not a folder").arg(folder);
    if (!QDir().mkpath(folder))
        return Text::tr("the folder %1 cannot be made").arg(folder);
    // Asked of the file system itself: permissions alone tell neither a read-only
    // mount nor what an administrator may write.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".fennick-XXXXXX")));
    if (!probe.open())
        return Text::tr("the folder %1 cannot be written: %2").arg(folder, probe.errorString());
    return QString();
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

BatchResult saveMany(const QList<BatchSource> &sources, const BatchOptions &options, const std::atomic<bool> &cancel,
                     const BatchProgress &progress)
{
    BatchResult result;
    result.outputFolder = options.outputFolder;
    for (const BatchSource &source : sources) {
        BatchFileResult file;
        file.source = source.path;
        file.sourceBytes = QFileInfo(source.path).size();
        file.reason = Text::tr("cancelled");
        result.files.append(file);
    }
    OutputPlaces places(sources, options);
    // Largest files first, so that no large one is left to finish alone at the end.
    QList<int> order(sources.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return result.files.at(a).sourceBytes > result.files.at(b).sourceBytes;
    });
    QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    for (const int index : std::as_const(order)) {
        pool.start([&, index] {
            releaseEngineStateWhenThreadEnds();
            if (cancel)
                return;
            const BatchSource &source = sources.at(index);
            BatchFileResult &file = result.files[index];
            if (progress.started)
                progress.started(source.path);
            file.reason.clear();
            OutputFormat format = options.format;
            const QByteArray bytes = options.lossless ? losslessFile(source.path, options, &file, &format)
                                                      : encodedFile(source.path, options, &file);
            if (!bytes.isEmpty())
                placeNoLarger(places, source, bytes, format, options.ifLarger, &file);
            if (progress.finished)
                progress.finished(file);
        });
    }
    pool.waitForDone();
    return result;
}
