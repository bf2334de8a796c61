/*
 * Checks a batch's choices before work starts and computes the size each picture is to get. The
 * checks return a text for the user, or an empty string when they find nothing wrong, and stop at
 * the first problem. batchOptionsProblem looks at values alone, while outputPlaceProblem and
 * outputFolderProblem ask the file system. batchTargetSize checks no values itself, so its rule's
 * value or box must already have passed batchOptionsProblem.
 */
#include "batchoptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

#include "batchnameplan.h"
#include "batchpaths.h"
#include "batchshapes.h"
#include "failurereasons.h"
#include "scaling.h"

namespace {

// The translators' context of the batch's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchSave)
};

QSize percentOf(QSize size, int percent)
{
    // Never below 1 pixel: a side of 3 at 10 percent is 0.3, which rounds to 0 and is raised to 1.
    const auto scaled = [percent](int side) { return qMax(1, int(std::lround(side * percent / 100.0))); };
    return QSize(scaled(size.width()), scaled(size.height()));
}

// The side that meets the box first decides; the other follows in proportion.
QSize fittedInside(QSize size, QSize box)
{
    // Compares the two proportions by cross-multiplying, in 64 bits so that large sides cannot
    // overflow. For 4000 x 3000 in a box of 1000 x 1000, 4,000,000 is at least 3,000,000, so the
    // width decides and the result is 1000 x 750.
    const bool widthDecides = qint64(size.width()) * box.height() >= qint64(size.height()) * box.width();
    return widthDecides ? scaledSizeToWidth(size, box.width()) : scaledSizeToHeight(size, box.height());
}

} // namespace

QString batchOptionsProblem(const BatchOptions &options)
{
    const bool percent = options.sizeRule == SizeRule::Percent;
    const bool box = options.sizeRule == SizeRule::Box;
    if (box && (options.box.width() < 1 || options.box.height() < 1))
        return Text::tr("the size must be at least 1 pixel");
    // sizeValue is checked only for the rules that read it; KeepSize and Box pass with any value
    // in it.
    if (options.sizeRule != SizeRule::KeepSize && !box && (options.sizeValue < 1 || (percent && options.sizeValue > 100)))
        return percent ? Text::tr("the percentage must be from 1 to 100") : Text::tr("the size must be at least 1 pixel");
    if (options.quality < 0 || options.quality > 100)
        return Text::tr("the quality must be from 0 to 100");
    // 0 passes, as it means that no size in KB was asked for; the text names 1 as the least a user
    // can ask.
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
        // Refusing a leading dot rules out "." and "..", which would lead back to the original's
        // folder or above it, and hidden folders as well.
        if (folder.contains(QLatin1Char('/')) || folder.contains(QLatin1Char('\\')) || folder.startsWith(QLatin1Char('.')))
            return Text::tr("the folder beside each original must be one plain name, not %1").arg(folder);
        // Filled in, as "{preset}{name}" is the original's name without a preset.
        if (folder.isEmpty() && patternOfOutput(options) == QStringLiteral("{name}"))
            return Text::tr("beside each original, the name pattern must differ from {name} or a folder be given");
    }
    // Shares are numbered from 1, so a batch that is not split is share 1 of 1.
    if (options.share.count < 1 || options.share.number < 1 || options.share.number > options.share.count)
        return Text::tr("the share must be from 1 to the number of shares");
    // 0 passes here, since it stands for using every core.
    if (options.jobs < 0)
        return Text::tr("the number of files at once must be at least 1");
    // Matches from an opening brace to the next closing one, so "{size}" is refused as unknown,
    // while a brace that is never closed is left as plain text in the name.
    static const QRegularExpression field(QStringLiteral("\\{[^}]*\\}"));
    static const QSet<QString> known = {QStringLiteral("{name}"), QStringLiteral("{width}"), QStringLiteral("{height}"),
                                        QStringLiteral("{preset}"), QStringLiteral("{format}")};
    for (const QRegularExpressionMatch &match : field.globalMatch(options.namePattern))
        if (!known.contains(match.captured()))
            return Text::tr("the name pattern's %1 is none of {name}, {width}, {height}, {preset}, {format}")
                .arg(match.captured());
    return batchShapeProblem(options);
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
        // Climbs to the nearest thing that exists. The path is absolute, so the climb ends at the
        // root at the latest.
        while (!QFileInfo::exists(above))
            above = QFileInfo(above).path();
        if (!QFileInfo(above).isDir())
            return Text::tr("%1 is not a folder").arg(QDir::toNativeSeparators(above));
        // Making an entry in a folder takes both write and search permission. AT_EACCESS asks for
        // the effective user, the one the later mkdir will be judged by; without it the real user
        // would be asked about.
        if (::faccessat(AT_FDCWD, QFile::encodeName(above).constData(), W_OK | X_OK, AT_EACCESS) != 0)
            return Text::tr("the folder %1 cannot be made: %2").arg(folder, writeProblemText(errno));
        return QString();
    }
    // Asked of the file system itself: permissions alone tell neither a read-only
    // mount nor what an administrator may write.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".fennick-XXXXXX")));
    // Opening creates the file under a unique name, with the X's replaced, so no existing file is
    // touched. The probe's destructor removes it again on return.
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
        // A picture wider than it is high has its height as the shorter side: 4000 x 3000 with a
        // value of 450 becomes 600 x 450. For a square both branches ask for the same side length.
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
    case SizeRule::Box:
        target = fittedInside(upright, options.box);
        break;
    }
    // Tested after the rule, so it holds for every rule, Box included. A 400 x 300 picture whose
    // shorter side is to be 450 would become 600 x 450, and so keeps 400 x 300. One side growing
    // is enough to give the upright size back whole.
    if (options.neverEnlarge && (target.width() > upright.width() || target.height() > upright.height()))
        return upright;
    return target;
}
