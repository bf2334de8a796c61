/*
 * Turns batch results and progress into the lines shown to the user. The text functions keep no
 * state: the summaries take a whole BatchResult, the line functions a single file, and
 * batchPlannedLine falls back on batchFileLine for a file that was not saved. BatchProgressReport
 * is the part with state: its event handlers feed tell, which updates the counts under a lock and
 * passes the text and the count on to the progress it was given.
 */
#include "batchreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>


namespace {

// The translators' context of this file's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchReport)
};

// The translators' context of the texts of a batch under way.
struct ProgressText
{
    Q_DECLARE_TR_FUNCTIONS(BatchProgress)
};

} // namespace

QString batchSavedText(const BatchResult &result)
{
    const int files = int(result.files.size());
    // An empty output folder marks a batch that wrote beside the originals, so there is no single
    // folder to name.
    if (result.outputFolder.isEmpty())
        return Text::tr("Saved %1 of %n files beside their originals.", nullptr, files).arg(result.savedCount());
    // The folder goes in last: a "%1" or "%2" within its name would otherwise be taken for a place
    // to fill by a later arg().
    return Text::tr("Saved %1 of %n files to %2.", nullptr, files)
        .arg(result.savedCount())
        .arg(printable(QDir::toNativeSeparators(result.outputFolder)));
}

QString batchWouldSaveText(const BatchResult &result)
{
    const int files = int(result.files.size());
    if (result.outputFolder.isEmpty())
        return Text::tr("Would save %1 of %n files beside their originals; nothing was written.", nullptr, files)
            .arg(result.savedCount());
    return Text::tr("Would save %1 of %n files to %2; nothing was written.", nullptr, files)
        .arg(result.savedCount())
        .arg(printable(QDir::toNativeSeparators(result.outputFolder)));
}

QString batchTotalsText(const BatchResult &result)
{
    const qint64 before = result.bytesBefore(), after = result.bytesAfter();
    return Text::tr("%1 before, %2 after: %3.").arg(byteSizeText(before), byteSizeText(after), sizeChangeText(before, after));
}

QString dimensionsText(QSize size)
{
    return size.isEmpty() ? QString() : QStringLiteral("%1 X %2").arg(size.width()).arg(size.height());
}

QString batchSavingText(const BatchFileResult &file)
{
    // The order of these tests decides the text: a file not saved has only its reason, and a
    // copied original is reported as such before the other notes are looked at.
    if (!file.saved())
        return file.reason;
    if (file.copiedOriginal)
        return Text::tr("the original, copied: the new file was not smaller");
    if (file.withoutLocation)
        return Text::tr("%1; rebuilds the original without its location")
            .arg(sizeChangeText(file.sourceBytes, file.outputBytes));
    if (file.newFileForCopy)
        return Text::tr("%1; the new file all the same: a copy of the original would keep its metadata")
            .arg(sizeChangeText(file.sourceBytes, file.outputBytes));
    return sizeChangeText(file.sourceBytes, file.outputBytes);
}

QString batchFileLine(const BatchFileResult &file)
{
    const QString source = printable(QDir::toNativeSeparators(file.source));
    // A skip is a choice the user made, not a failure: "a.jpg: skipped: the name is taken".
    if (file.outcome == BatchFileResult::Outcome::SkippedAsTaken
        || file.outcome == BatchFileResult::Outcome::SkippedAsLarger)
        return Text::tr("%1: %2").arg(source, file.reason);
    if (!file.saved())
        return Text::tr("%1: not saved: %2").arg(source, file.reason);
    if (file.copiedOriginal) {
        return Text::tr("%1 -> %2: the original, copied: the new file was not smaller")
            .arg(source, printable(QDir::toNativeSeparators(file.output)));
    }
    // All the values go into one arg() call, which fills the places in a single pass, so a file
    // name holding "%2" is shown as it is.
    return Text::tr("%1 (%2, %3) -> %4 (%5, %6): %7")
        .arg(source, dimensionsText(file.sourceSize), byteSizeText(file.sourceBytes),
             printable(QDir::toNativeSeparators(file.output)), dimensionsText(file.outputSize), byteSizeText(file.outputBytes),
             batchSavingText(file));
}

QString batchPlannedLine(const BatchFileResult &file)
{
    if (!file.saved())
        return batchFileLine(file);
    // The format is read from the output's extension and not from the options, because a copied
    // original keeps its own extension. A palette PNG is shown under the plain PNG name, and an
    // extension that matches no format is shown in capitals.
    const std::optional<OutputFormat> format = outputFormatForFileName(file.output);
    const QString formatName = format ? outputFormatName(*format == OutputFormat::PngPalette ? OutputFormat::Png : *format)
                                      : QFileInfo(file.output).suffix().toUpper();
    const QString line = Text::tr("%1 -> %2 (%3, %4, %5)")
                             .arg(printable(QDir::toNativeSeparators(file.source)),
                                  printable(QDir::toNativeSeparators(file.output)), formatName,
                                  dimensionsText(file.outputSize), byteSizeText(file.outputBytes));
    return file.copiedOriginal ? Text::tr("%1: %2").arg(line, batchSavingText(file)) : line;
}

// Keeps a name on one line and stops control characters in it from acting on a terminal. An escape
// character, code 27, comes out as \x1b; two hex digits are enough, as the control category ends
// at 9f.
QString printable(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('\n'))
            shown += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            shown += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            shown += QStringLiteral("\\r");
        else if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString batchDetailLines(const BatchFileResult &file)
{
    QStringList lines;
    // Each line loses its own indentation and gets four spaces, and empty lines are dropped; a
    // file with no detail gives an empty string.
    for (const QString &line : file.detail.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << QStringLiteral("    ") + line.trimmed();
    return lines.join(QLatin1Char('\n'));
}

QString timeLeftText(qint64 milliseconds)
{
    // Rounds up to whole seconds and never shows 0: 1200 ms gives 2, and 0 ms gives 1.
    const int seconds = qMax(1, int((milliseconds + 999) / 1000));
    if (seconds < 90)
        return ProgressText::tr("About %n seconds left", nullptr, seconds);
    // Rounds to the nearest minute. The smallest value to get here, 90 seconds, gives 120 / 60 =
    // 2, so a single minute is never shown.
    return ProgressText::tr("About %n minutes left", nullptr, (seconds + 30) / 60);
}

QString batchProgressText(int done, int total, const QString &writing, qint64 elapsedMs)
{
    QStringList lines{ProgressText::tr("%1 of %2").arg(done).arg(total)};
    if (!writing.isEmpty())
        lines << ProgressText::tr("Writing %1").arg(writing);
    // Waits for three finished files, so that the average rests on more than one or two, which
    // also keeps the division clear of zero. With 3 of 12 done in 6000 ms, 6000 * 9 / 3 gives 18
    // seconds left.
    if (done >= 3 && done < total)
        lines << timeLeftText(elapsedMs * (total - done) / done);
    return lines.join(QLatin1Char('\n'));
}

BatchProgressReport::BatchProgressReport(int total, const LongWork::Progress &progress)
    : total(total), progress(progress)
{
    // The time left is reckoned from this moment, so any delay between construction and the first
    // file counts towards the average.
    clock.start();
}

BatchFileEvents BatchProgressReport::events()
{
    // The handlers capture this, so the report must outlive the events it hands out. A start adds
    // 0 to the count and a finish adds 1, whatever the file's outcome.
    return {[this](const QString &source) { tell(source, 0); }, [this](const BatchFileResult &) { tell(QString(), 1); }, {}};
}

void BatchProgressReport::tell(const QString &startedSource, int finished)
{
    // Held through the calls to progress as well, so that handlers running on several threads
    // cannot report an older count after a newer one.
    const QMutexLocker locker(&lock);
    done += finished;
    // A finish passes an empty source, which leaves the name of the file started last on show.
    if (!startedSource.isEmpty())
        writing = QFileInfo(startedSource).fileName();
    progress.say(batchProgressText(done, total, writing, clock.elapsed()));
    progress.count(done, total);
}
