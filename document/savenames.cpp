/*
 * Builds the paths that saves propose, and corrects names, by working on the path text alone;
 * nothing here looks whether a file of that name exists. The first suffix listed for a format is
 * the one given to new names. The proposals differ only in what follows the base name.
 */
#include "savenames.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "formatpolicy.h"

QString proposedSavePath(const QString &source, QSize savedSize, OutputFormat format)
{
    const QFileInfo info(source);
    // completeBaseName drops only the last extension: trip.final.png at 800 by 600 becomes
    // trip.final-800x600.jpg in the same folder.
    return info.dir().filePath(QStringLiteral("%1-%2x%3.%4")
                                   .arg(info.completeBaseName())
                                   .arg(savedSize.width())
                                   .arg(savedSize.height())
                                   .arg(outputFormatSuffixes(format).first()));
}

QString proposedUnderSizePath(const QString &source, int kilobytes, OutputFormat format)
{
    const QFileInfo info(source);
    return info.dir().filePath(QStringLiteral("%1-under-%2KB.%3")
                                   .arg(info.completeBaseName())
                                   .arg(kilobytes)
                                   .arg(outputFormatSuffixes(format).first()));
}

QString proposedPastedPath(const QString &folder, QSize savedSize, OutputFormat format)
{
    return QDir(folder).filePath(QStringLiteral("pasted-%1x%2.%3")
                                     .arg(savedSize.width())
                                     .arg(savedSize.height())
                                     .arg(outputFormatSuffixes(format).first()));
}

QString nameForFormatInstead(const QString &path, OutputFormat format)
{
    const QFileInfo info(path);
    // Lower case, so that PNG and png compare alike with the suffix lists.
    const QString suffix = info.suffix().toLower();
    const QStringList ownSuffixes = outputFormatSuffixes(format);
    // An extension that is no readable image type is left alone, as it may be part of the name.
    if (!readableFileSuffixes().contains(suffix) || ownSuffixes.contains(suffix))
        return QString();
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + ownSuffixes.first());
}

QString outputBaseName(const QString &filled)
{
    // The leading dot test covers hidden names as well as "." and "..". Both slashes are refused
    // on every platform, and a null character would end the name early in system calls.
    const bool unsafe = filled.isEmpty() || filled.startsWith(QLatin1Char('.')) || filled.contains(QLatin1Char('/'))
                        || filled.contains(QLatin1Char('\\')) || filled.contains(QChar(0));
    return unsafe ? QStringLiteral("image") : filled;
}
