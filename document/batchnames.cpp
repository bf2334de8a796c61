#include "batchnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

#include "failurereasons.h"
#include "savenames.h"

namespace {

// The translators' context of the batch's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchSave)
};

QString folderNotMadeText(const QString &folder, int error)
{
    return Text::tr("the folder %1 cannot be made: %2")
        .arg(QDir::toNativeSeparators(folder),
             error == EEXIST ? Text::tr("a file or link has its name") : writeProblemText(error));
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
        *reason = folderNotMadeText(folder, error);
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
        *reason = folderNotMadeText(path, error);
        return false;
    }
    return true;
}

void failed(BatchFileResult *file, const QString &reason)
{
    file->outcome = BatchFileResult::Outcome::WriteFailed;
    file->reason = reason;
}

// Where an output's names lie and how they end, with the name pattern, all but the
// fields that differ from source to source: two outputs alike in this take the same
// names. A lossless output keeps a PNG a PNG: its extension is its source's.
QString nameSpaceOf(const BatchOptions &options)
{
    const QString folder = options.place == OutputPlace::BesideEachOriginal
        ? QStringLiteral("beside:") + options.besideFolder
        : QStringLiteral("in:%1:%2").arg(absolutePath(options.outputFolder)).arg(options.keepSubfolders);
    const QString extension = options.lossless && options.format != OutputFormat::JpegXl
        ? QStringLiteral("*")
        : outputFormatSuffixes(options.format).first();
    return QStringLiteral("%1/%2.%3").arg(folder, outputBaseName(patternOfOutput(options)), extension);
}

} // namespace

QString batchOutputsProblem(const QList<BatchOptions> &outputs)
{
    for (int one = 0; one < outputs.size(); ++one) {
        for (int other = one + 1; other < outputs.size(); ++other) {
            if (nameSpaceOf(outputs.at(one)) != nameSpaceOf(outputs.at(other)))
                continue;
            const auto called = [&](int index) {
                const QString &preset = outputs.at(index).presetName;
                return preset.isEmpty() ? Text::tr("output %1").arg(index + 1) : preset;
            };
            return Text::tr("%1 and %2 would write files of the same names in the same folder: give them other "
                            "folders, or {preset} or {format} in the name pattern")
                .arg(called(one), called(other));
        }
    }
    return QString();
}

OutputNames::OutputNames(const QList<BatchSource> &sources, const QList<int> &share, const QList<BatchOptions> &outputs,
                         BatchResult &result, const std::function<void(const BatchFileResult &)> &named)
    : sources(sources), share(share), outputs(outputs), result(result), named(named), waiting(result.files.size())
{
    plans.reserve(outputs.size());
    for (const BatchOptions &options : outputs)
        plans.emplace_back(sources, options);
    for (const BatchSource &source : sources) {
        if (const std::optional<DeviceAndInode> identity = deviceAndInodeOf(source.path))
            untouchable.insert(*identity);
        sourceNames.insert(absolutePath(source.path).toCaseFolded());
    }
}

void OutputNames::done(int index, const BatchOutput &output)
{
    BatchFileResult &file = result.files[index];
    const GatedBytes gated = gatedBytes(batchGateRequest(sourceOf(index), output, optionsOf(index), file));
    noteGated(gated, &file);
    const QByteArray &bytes = gated.bytes;
    const NamePlan &plan = planOf(index);
    const int listed = listedOf(index);
    std::unique_ptr<WaitingFile> written;
    if (!bytes.isEmpty() && !dryRun()) {
        QString reason;
        if (!makeFolderBelow(plan.topOf(listed), plan.belowOf(listed), &reason)) {
            failed(&file, Text::tr("could not be written: %1").arg(reason));
        } else {
            // Dated and marked before it appears under its name.
            GateOutcome placed = writeGated(gated, {QString(), plan.folderOf(listed)});
            written = std::move(placed.waiting);
            if (!placed.written)
                failed(&file, writeProblemText(placed.error));
        }
    }
    const QMutexLocker locker(&lock);
    waiting[index] = {true, std::move(written), bytes.size(), gated.suffix};
    while (next < waiting.size() && waiting.at(next).done) {
        if (waiting.at(next).file || (dryRun() && waiting.at(next).bytes > 0))
            name(int(next));
        waiting[next].file.reset();
        if (named)
            named(result.files.at(next));
        ++next;
    }
}

void OutputNames::name(int index)
{
    BatchFileResult &file = result.files[index];
    const BatchOptions &options = optionsOf(index);
    const NamePlan &plan = planOf(index);
    const int listed = listedOf(index);
    const QString &suffix = waiting.at(index).suffix;
    QString path = plan.plannedPath(listed, file.outputSize, suffix);
    NewFileResult placed = NewFileResult::Failed;
    if (options.onClash == OnClash::Replace && mayReplace(path))
        placed = replace(index, path) ? NewFileResult::Written : NewFileResult::Failed;
    else
        placed = placeAsNew(index, path);
    // The planned name is taken by a file not this batch's: a free name of its series
    // "name.jpg", "name (2).jpg", "name (3).jpg"... that no file of the batch is to have.
    const QString planned = path;
    for (int number = 2; placed == NewFileResult::Exists && options.onClash != OnClash::Skip && number < 10000;
         ++number) {
        path = plan.numberedPath(listed, number, file.outputSize, suffix);
        if (!path.isEmpty())
            placed = placeAsNew(index, path);
    }
    switch (placed) {
    case NewFileResult::Written:
        if (!dryRun()) {
            if (const std::optional<DeviceAndInode> identity = deviceAndInodeOf(path))
                untouchable.insert(*identity);
        }
        file.outcome = BatchFileResult::Outcome::Saved;
        file.output = path;
        file.outputBytes = waiting.at(index).bytes;
        return;
    case NewFileResult::Exists:
        file.outcome = BatchFileResult::Outcome::SkippedAsTaken;
        file.reason = Text::tr("skipped: the name is taken");
        file.reasonKey = QStringLiteral("name-taken");
        file.output = planned;
        return;
    case NewFileResult::Failed:
        failed(&file, writeProblemText(waiting.at(index).file->error()));
        return;
    }
}

// The file waiting for index named path if nothing is there; in a dry run, whether
// it would be, as a name given before counts as taken.
NewFileResult OutputNames::placeAsNew(int index, const QString &path)
{
    if (!dryRun())
        return waiting.at(index).file->nameAsNew(path);
    struct stat status;
    const QString given = absolutePath(path);
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0 || givenInDryRun.contains(given))
        return NewFileResult::Exists;
    givenInDryRun.insert(given);
    return NewFileResult::Written;
}

bool OutputNames::replace(int index, const QString &path)
{
    if (!dryRun())
        return waiting.at(index).file->nameReplacing(path);
    givenInDryRun.insert(absolutePath(path));
    return true;
}

// Whether the file at path may be replaced: a plain file, neither a source nor
// one this batch wrote. A link is a name taken, never written through.
bool OutputNames::mayReplace(const QString &path) const
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode))
        return false;
    if (untouchable.count({quint64(status.st_dev), quint64(status.st_ino)}) > 0)
        return false;
    if (givenInDryRun.contains(absolutePath(path)))
        return false;
    return !(ignoresLetterCase(QFileInfo(path).absolutePath()) && sourceNames.contains(absolutePath(path).toCaseFolded()));
}
