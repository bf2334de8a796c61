#include "savecommands.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>

#include "batchdialog.h"
#include "documentnames.h"
#include "formatchoice.h"
#include "savenames.h"
#include "scaling.h"
#include "sizetexts.h"
#include "userdialogs.h"

SaveCommands::SaveCommands(QWidget *window, const Ui_nuvexClass &form, ImageDocument &document, LongWork &work,
                           UserDialogs *const &dialogs)
    : window(window), form(form), document(document), work(work), dialogs(dialogs)
{
}

QString SaveCommands::saveShorterSide450(QImage *saved)
{
    if (refusedBeforeAsking(document.sourceImage().width()))
        return QString();
    const QString path = askSavePath(shorterSideSaveSize(document.sourceImage().size()));
    if (path.isEmpty())
        return QString();
    const SaveResult result = work.run({tr("Saving %1...").arg(path)}, [&](const LongWork::Progress &progress) {
        return document.saveShorterSide450(path, saved, progress.stopFlag());
    });
    return reportedFailure(result, path) ? QString() : path;
}

// A save at the full size of a large photo takes seconds: it can be cancelled until
// it writes.
void SaveCommands::saveAtWidth(int width)
{
    if (refusedBeforeAsking(width))
        return;
    OutputFormat format = OutputFormat::Jpeg;
    const QSize savedSize = scaledSizeToWidth(document.sourceImage().size(), width);
    const QString path = askSavePathAndFormat(proposedPath(document, savedSize, formatInBox(form.comboBoxFormat)), &format);
    if (path.isEmpty())
        return;
    // Read once the dialog has picked the format, which the quality box follows.
    const int quality = form.spinBox1->value();
    // A file larger than the original is written only when the user says so.
    bool askedForLarger = false;
    SaveResult saved;
    for (;;) {
        saved = work.run({tr("Saving %1...").arg(path), LongWork::Command::CanStop},
                         [&](const LongWork::Progress &progress) {
                             return document.saveAtWidth(path, width, quality, format, progress.stopFlag(),
                                                         askedForLarger);
                         });
        if (saved.outcome != SaveResult::Outcome::DoesNotFit || askedForLarger)
            break;
        const int answer = dialogs->question(
            window, tr("Fennick"),
            tr("The new file would take %1, more than the original's %2. Save it anyway?")
                .arg(byteSizeText(saved.bytes), byteSizeText(document.fileBytes())));
        if (answer != QMessageBox::Yes)
            return;
        askedForLarger = true;
    }
    if (!reportedFailure(saved, path))
        showSaved(path);
}

// The picture's own pixels coded again: the width shown does not apply, which the
// message after the save says when it differs. The file is made first, so that the
// dialog proposes the format it came out in.
void SaveCommands::saveLosslessly()
{
    if (document.fileName().isEmpty())
        return;
    const bool asJpegXl = formatInBox(form.comboBoxFormat) == OutputFormat::JpegXl;
    const LosslessBytes made = work.run({tr("Saving %1...").arg(QFileInfo(document.fileName()).fileName())},
                                        [&](const LongWork::Progress &progress) {
                                            return document.losslessCoding(asJpegXl, progress.stopFlag());
                                        });
    if (reportedFailure(made.result, document.fileName()))
        return;
    if (!document.losslessIsSmaller(made)) {
        dialogs->information(window, tr("Fennick"),
                             tr("%1 is already as small as Fennick can make it.").arg(documentName(document)));
        return;
    }
    const QFileInfo source(document.fileName());
    const QString suffix = outputFormatSuffixes(made.format).first();
    const QString proposed = source.dir().filePath(source.completeBaseName() + QStringLiteral("-lossless.") + suffix);
    // A reversible file that cannot give back the original whole says so before it is written.
    const QString caption = made.withoutLocation
                                ? tr("Save the file, which rebuilds the original without its location, as...")
                                : tr("Save the file as...");
    const QString path = dialogs->saveFileName(window, caption, proposed,
                                               QStringLiteral("%1 (*.%2)").arg(outputFormatName(made.format), suffix));
    if (path.isEmpty())
        return;
    const SaveResult saved = document.saveLosslessly(path, made);
    if (reportedFailure(saved, path))
        return;
    // The width shown as the save ends: the window may have been refitted meanwhile.
    const int ownWidth = document.sourceImage().width();
    if (form.label->width() == ownWidth) {
        showSaved(path);
        return;
    }
    form.statusbar->showMessage(tr("Saved:") + QStringLiteral(" ") + path + QStringLiteral(" ")
                                    + tr("(at the picture's own width, %n pixels: a lossless save keeps the size)",
                                         nullptr, ownWidth),
                                0);
}

// The limit is asked first and remembered; then where to write. The search says
// what it tries, and Cancel stops it before its next encode, writing nothing.
std::optional<SaveCommands::UnderSizeSaved> SaveCommands::saveUnderSize(int width)
{
    if (refusedBeforeAsking(width))
        return std::nullopt;
    QSettings settings;
    const std::optional<int> limitKb =
        dialogs->integer(window, tr("Save Under Size"), tr("Largest file size (KB):"),
                         settings.value(QStringLiteral("output/underSizeKb"), 500).toInt(), 1, 100000);
    if (!limitKb)
        return std::nullopt;
    settings.setValue(QStringLiteral("output/underSizeKb"), *limitKb);
    OutputFormat format = OutputFormat::Jpeg;
    const OutputFormat chosen = formatInBox(form.comboBoxFormat);
    const QString path = askSavePathAndFormat(
        document.isPasted() ? proposedPath(document, scaledSizeToWidth(document.sourceImage().size(), width), chosen)
                            : proposedUnderSizePath(document.fileName(), *limitKb, chosen),
        &format);
    if (path.isEmpty())
        return std::nullopt;
    const UnderSizeResult found = work.run(
        {tr("Saving %1...").arg(path), LongWork::Command::CanStop}, [&](const LongWork::Progress &progress) {
            const auto trying = [&progress](UnderSizeSearch::Step step, int value) {
                progress.say(step == UnderSizeSearch::Step::Quality ? tr("Trying quality %1...").arg(value)
                                                                        : tr("Trying width %1...").arg(value));
            };
            return document.saveUnderSize(path, width, qint64(*limitKb) * 1000, format, progress.stopFlag(), trying);
        });
    if (found.saved.outcome == SaveResult::Outcome::DoesNotFit) {
        form.statusbar->showMessage(tr("Not saved:") + QStringLiteral(" ") + path, 0);
        dialogs->information(window, tr("Fennick"),
                             tr("Cannot fit %1 under %2 KB.").arg(documentName(document)).arg(*limitKb));
        return std::nullopt;
    }
    if (reportedFailure(found.saved, path))
        return std::nullopt;
    return UnderSizeSaved{path, found};
}

// The search goes no higher than 95: above it a file grows much for little gain.
void SaveCommands::showUnderSizeSaved(const UnderSizeSaved &saved)
{
    const QSize size = saved.found.saved.size;
    const int quality = saved.found.quality;
    const QString highest = quality == UnderSizeSearch::highestQuality ? tr(", the highest tried") : QString();
    form.statusbar->showMessage(tr("Saved: %1 (%2 X %3, quality %4%5, %6)")
                                    .arg(saved.path)
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(quality)
                                    .arg(highest, byteSizeText(saved.found.saved.bytes)),
                                0);
}

// The dialog runs the batch itself and leaves its results in a window of their own;
// the window's own picture and file are left as they are.
void SaveCommands::saveMany(const QStringList &files)
{
    saveManyNames(localNamesOf(files));
}

void SaveCommands::saveManyNames(const QList<QByteArray> &names)
{
    BatchDialog dialog(QStringList(), document.metadataPolicy(), work, *dialogs, window);
    dialog.startWith(names);
    dialog.listAlso(listedBefore);
    dialog.exec();
    // A list cancelled stays for the next time; one saved is done with.
    listedBefore = dialog.ranToTheEnd() ? QList<BatchSource>() : dialog.sources();
}

// An original that is gone or damaged is told before the save dialog, which would
// only lead to nothing.
bool SaveCommands::refusedBeforeAsking(int width)
{
    if (width <= 0) {
        dialogs->information(window, tr("Fennick"), tr("Nothing to save: the width is 0."));
        return true;
    }
    const QString reason = document.reasonNotToSave();
    if (reason.isEmpty())
        return false;
    dialogs->information(window, tr("Fennick"), tr("Cannot save %1: %2.").arg(documentName(document), reason));
    return true;
}

QString SaveCommands::askSavePath(QSize savedSize)
{
    const QString path = dialogs->saveFileName(window, tr("Save the file as..."),
                                               proposedPath(document, savedSize, OutputFormat::Jpeg),
                                               formatFilter(OutputFormat::Jpeg) + QStringLiteral(";;") + allFilesFilter());
    return confirmedSavePath(path, OutputFormat::Jpeg);
}

// The dialog lists the formats, the chosen one first, then All Files, and proposes its
// extension. What comes back picks the format: a name's own extension when it is one
// of theirs, else the type chosen in the dialog; the panel follows.
QString SaveCommands::askSavePathAndFormat(const QString &proposed, OutputFormat *format)
{
    const OutputFormat chosen = formatInBox(form.comboBoxFormat);
    QList<OutputFormat> offered = outputFormats();
    offered.move(offered.indexOf(chosen), 0);
    QStringList filters;
    for (OutputFormat each : std::as_const(offered))
        filters << formatFilter(each);
    filters << allFilesFilter();
    QString selectedFilter = filters.first();
    const QString path = dialogs->saveFileName(window, tr("Save the file as..."), proposed,
                                               filters.join(QStringLiteral(";;")), &selectedFilter);
    if (path.isEmpty())
        return path;
    const qsizetype filterIndex = filters.indexOf(selectedFilter);
    const OutputFormat filtered = filterIndex >= 0 && filterIndex < offered.size() ? offered.at(filterIndex) : chosen;
    // Two formats share ".png": the one chosen keeps a name that fits it.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (outputFormatSuffixes(filtered).contains(suffix) || outputFormatForFileName(path) == std::nullopt)
        *format = filtered;
    else if (outputFormatSuffixes(chosen).contains(suffix))
        *format = chosen;
    else
        *format = *outputFormatForFileName(path);
    chooseFormatInBox(form.comboBoxFormat, *format);
    return confirmedSavePath(path, *format);
}

// A name whose extension says another image type is asked about: the file will
// hold a picture in format whatever its name says. Empty when the user cancels.
QString SaveCommands::confirmedSavePath(const QString &path, OutputFormat format)
{
    const QString betterName = nameForFormatInstead(path, format);
    if (path.isEmpty() || betterName.isEmpty())
        return path;
    const QString formatName = outputFormatName(format);
    const int answer = dialogs->question(window, tr("Fennick"),
                                         tr("%1 will hold a %3 picture. Save it as %2?")
                                             .arg(QFileInfo(path).fileName(), QFileInfo(betterName).fileName(),
                                                  formatName));
    if (answer == QMessageBox::Yes)
        return betterName;
    return answer == QMessageBox::No ? path : QString();
}

// Every failure says why; a cancelled save wrote nothing and needs no word.
bool SaveCommands::reportedFailure(const SaveResult &result, const QString &path)
{
    switch (result.outcome) {
    case SaveResult::Outcome::Saved:
        return false;
    case SaveResult::Outcome::Cancelled:
        return true;
    case SaveResult::Outcome::SourceUnreadable:
    case SaveResult::Outcome::EncodeFailed:
    case SaveResult::Outcome::WriteFailed:
    case SaveResult::Outcome::DoesNotFit:
    case SaveResult::Outcome::NotSmaller:
        break;
    }
    // The status bar says so too, in place of an earlier save's "Saved:", and why.
    form.statusbar->showMessage(result.failure.isEmpty() ? tr("Not saved:") + QStringLiteral(" ") + path
                                                         : tr("Not saved: %1: %2").arg(path, result.failure),
                                0);
    dialogs->information(window, tr("Fennick"),
                         result.failure.isEmpty() ? tr("Cannot save %1.").arg(path)
                                                  : tr("Cannot save %1: %2.").arg(path, result.failure));
    return true;
}

void SaveCommands::showSaved(const QString &path)
{
    form.statusbar->showMessage(tr("Saved:") + QStringLiteral(" ") + path, 0);
}
