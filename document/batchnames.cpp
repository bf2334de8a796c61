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

// The pattern with the fields filled in that are the same for every source.
QString patternOfOutput(const BatchOptions &options)
{
    QString pattern = options.namePattern;
    pattern.replace(QStringLiteral("{preset}"), options.presetName);
    pattern.replace(QStringLiteral("{format}"), outputFormatKey(options.format));
    return pattern;
}

// The output's base name: the pattern's fields filled in, made safe.
QString filledBaseName(const BatchOptions &options, const QString &source, QSize written)
{
    QString name = patternOfOutput(options);
    name.replace(QStringLiteral("{name}"), QFileInfo(source).completeBaseName());
    name.replace(QStringLiteral("{width}"), QString::number(written.width()));
    name.replace(QStringLiteral("{height}"), QString::number(written.height()));
    return outputBaseName(name);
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

OutputNames::OutputNames(const QList<BatchSource> &sources, const QList<BatchOptions> &outputs, BatchResult &result)
    : sources(sources), outputs(outputs), result(result), waiting(result.files.size())
{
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
    std::unique_ptr<WaitingFile> written;
    if (!bytes.isEmpty()) {
        QString top, below;
        const QString folder = outputFolderOf(sourceOf(index), optionsOf(index), &top, &below);
        QString reason;
        if (!makeFolderBelow(top, below, &reason)) {
            failed(&file, Text::tr("could not be written: %1").arg(reason));
        } else {
            // Dated and marked before it appears under its name.
            GateOutcome placed = writeGated(gated, {QString(), folder});
            written = std::move(placed.waiting);
            if (!placed.written)
                failed(&file, writeProblemText(placed.error));
        }
    }
    const QMutexLocker locker(&lock);
    waiting[index] = {true, std::move(written), bytes.size(), gated.suffix};
    while (next < waiting.size() && waiting.at(next).done) {
        if (waiting.at(next).file)
            name(next);
        waiting[next].file.reset();
        ++next;
    }
}

void OutputNames::name(int index)
{
    BatchFileResult &file = result.files[index];
    WaitingFile &written = *waiting.at(index).file;
    const BatchOptions &options = optionsOf(index);
    QString top, below;
    const QString folder = outputFolderOf(sourceOf(index), options, &top, &below);
    const QString base = QDir(folder).filePath(filledBaseName(options, file.source, file.outputSize));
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
        if (const std::optional<DeviceAndInode> identity = deviceAndInodeOf(path))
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
bool OutputNames::mayReplace(const QString &path) const
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode))
        return false;
    if (untouchable.count({quint64(status.st_dev), quint64(status.st_ino)}) > 0)
        return false;
    return !(ignoresLetterCase(QFileInfo(path).absolutePath()) && sourceNames.contains(absolutePath(path).toCaseFolded()));
}
