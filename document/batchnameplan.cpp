/*
 * Settles a folder, stem and number for each source in one pass in the constructor; the path
 * methods afterwards only read that plan. Each settled name goes into taken at once, so an earlier
 * source keeps a name and a later one moves on to another number. Size fields stay in the stem
 * until plannedPath or numberedPath is given the size written.
 */
#include "batchnameplan.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "savenames.h"

namespace {

QString numbered(const QString &stem, int number)
{
    return number == 1 ? stem : QStringLiteral("%1 (%2)").arg(stem, QString::number(number));
}

QString key(const QString &folder, const QString &baseName)
{
    // Folder and name are folded together, so "A" and "a" in one folder give one key, as do
    // folders that differ only in letter case.
    return QDir(folder).filePath(baseName).toCaseFolded();
}

} // namespace

QString patternOfOutput(const BatchOptions &options)
{
    QString pattern = options.namePattern;
    pattern.replace(QStringLiteral("{preset}"), options.presetName);
    pattern.replace(QStringLiteral("{format}"), outputFormatKey(options.format));
    return pattern;
}

NamePlan::NamePlan(const QList<BatchSource> &sources, const BatchOptions &options)
{
    planned.reserve(sources.size());
    taken.reserve(sources.size());
    // The number each name's series goes on from, so that many sources of one name
    // take no longer each.
    QHash<QString, int> nextNumber;
    for (const BatchSource &source : sources) {
        Planned file;
        if (options.place == OutputPlace::BesideEachOriginal) {
            file.top = QFileInfo(source.path).absolutePath();
            file.below = options.besideFolder;
        } else {
            file.top = options.outputFolder;
            file.below = options.keepSubfolders ? source.subfolder : QString();
        }
        file.folder = file.below.isEmpty() ? file.top : QDir(file.top).filePath(file.below);
        QString name = patternOfOutput(options);
        name.replace(QStringLiteral("{name}"), QFileInfo(source.path).completeBaseName());
        file.stem = outputBaseName(name);
        // A reference into the hash: a name not met before starts at 0, which the next line raises
        // to 1, the number that adds no suffix.
        int &next = nextNumber[key(file.folder, file.stem)];
        file.number = qMax(1, next);
        // Still needed with the remembered number, as a source's own name can look numbered: for
        // "a", "a (2)", "a" the third starts at 2, finds "a (2)" taken and gets 3.
        while (isTaken(file.folder, numbered(file.stem, file.number)))
            ++file.number;
        next = file.number + 1;
        taken.insert(key(file.folder, numbered(file.stem, file.number)));
        planned.append(file);
    }
}

QString NamePlan::plannedPath(int index, QSize written, const QString &suffix) const
{
    const Planned &file = planned.at(index);
    return pathOf(file, numbered(file.stem, file.number), written, suffix);
}

QString NamePlan::numberedPath(int index, int number, QSize written, const QString &suffix) const
{
    const Planned &file = planned.at(index);
    const QString baseName = numbered(file.stem, number);
    // The source's own planned number counts as taken too, so asking for it also gives an empty
    // path.
    return isTaken(file.folder, baseName) ? QString() : pathOf(file, baseName, written, suffix);
}

bool NamePlan::isTaken(const QString &folder, const QString &baseName) const
{
    return taken.contains(key(folder, baseName));
}

QString NamePlan::pathOf(const Planned &file, const QString &baseName, QSize written, const QString &suffix) const
{
    QString name = baseName;
    name.replace(QStringLiteral("{width}"), QString::number(written.width()));
    name.replace(QStringLiteral("{height}"), QString::number(written.height()));
    return QDir(file.folder).filePath(suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix);
}
