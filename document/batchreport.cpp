#include "batchreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>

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

int percentSmaller(qint64 before, qint64 after)
{
    return before > 0 ? int(std::lround(100.0 * double(before - after) / double(before))) : 0;
}

} // namespace

QString batchSavedText(const BatchResult &result)
{
    return Text::tr("Saved %1 of %2 files to %3.")
        .arg(result.savedCount())
        .arg(result.files.size())
        .arg(QDir::toNativeSeparators(result.outputFolder));
}

QString batchTotalsText(const BatchResult &result)
{
    const qint64 before = result.bytesBefore(), after = result.bytesAfter();
    return Text::tr("%1 before, %2 after: %3% smaller.")
        .arg(byteSizeText(before), byteSizeText(after))
        .arg(percentSmaller(before, after));
}

// Three significant figures: "4.21 MB", "42.1 MB", "421 MB".
QString byteSizeText(qint64 bytes)
{
    const auto inUnit = [bytes](double unit) {
        const double value = bytes / unit;
        return QString::number(value, 'f', value < 10 ? 2 : value < 100 ? 1 : 0);
    };
    if (bytes < 1000000)
        return Text::tr("%1 KB").arg(inUnit(1e3));
    if (bytes < 1000000000)
        return Text::tr("%1 MB").arg(inUnit(1e6));
    return Text::tr("%1 GB").arg(inUnit(1e9));
}

QString dimensionsText(QSize size)
{
    return size.isEmpty() ? QString() : QStringLiteral("%1 X %2").arg(size.width()).arg(size.height());
}

QString batchSavingText(const BatchFileResult &file)
{
    if (!file.saved())
        return file.reason;
    if (file.copiedOriginal)
        return Text::tr("the original, copied: the new file was not smaller");
    return Text::tr("%1%").arg(percentSmaller(file.sourceBytes, file.outputBytes));
}

QString batchFileLine(const BatchFileResult &file)
{
    const QString source = QDir::toNativeSeparators(file.source);
    if (!file.saved())
        return Text::tr("%1: not saved: %2").arg(source, file.reason);
    if (file.copiedOriginal) {
        return Text::tr("%1 -> %2: the original, copied: the new file was not smaller")
            .arg(source, QDir::toNativeSeparators(file.output));
    }
    return Text::tr("%1 (%2, %3) -> %4 (%5, %6): %7 smaller")
        .arg(source, dimensionsText(file.sourceSize), byteSizeText(file.sourceBytes),
             QDir::toNativeSeparators(file.output), dimensionsText(file.outputSize), byteSizeText(file.outputBytes),
             batchSavingText(file));
}

QString batchDetailLines(const BatchFileResult &file)
{
    QStringList lines;
    for (const QString &line : file.detail.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << QStringLiteral("    ") + line.trimmed();
    return lines.join(QLatin1Char('\n'));
}

QString timeLeftText(qint64 milliseconds)
{
    const int seconds = qMax(1, int((milliseconds + 999) / 1000));
    if (seconds == 1)
        return ProgressText::tr("About 1 second left");
    if (seconds < 90)
        return ProgressText::tr("About %1 seconds left").arg(seconds);
    return ProgressText::tr("About %1 minutes left").arg((seconds + 30) / 60);
}

QString batchProgressText(int done, int total, const QString &writing, qint64 elapsedMs)
{
    QStringList lines{ProgressText::tr("%1 of %2").arg(done).arg(total)};
    if (!writing.isEmpty())
        lines << ProgressText::tr("Writing %1").arg(writing);
    if (done >= 3 && done < total)
        lines << timeLeftText(elapsedMs * (total - done) / done);
    return lines.join(QLatin1Char('\n'));
}

BatchProgressReport::BatchProgressReport(int total, const LongWork::Progress &progress)
    : total(total), progress(progress)
{
    clock.start();
}

BatchProgress BatchProgressReport::callbacks()
{
    return {[this](const QString &source) { tell(source, 0); }, [this](const BatchFileResult &) { tell(QString(), 1); }};
}

void BatchProgressReport::tell(const QString &startedSource, int finished)
{
    const QMutexLocker locker(&lock);
    done += finished;
    if (!startedSource.isEmpty())
        writing = QFileInfo(startedSource).fileName();
    progress.say(batchProgressText(done, total, writing, clock.elapsed()));
    progress.count(done, total);
}
