// The window's output commands: Save (600 X 450), Save Current Size, Save Many, Save
// Under Size, the file size estimate's figure, and Help, About.
#include "nuvex.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include "about.h"
#include "batchdialog.h"
#include "readouts.h"
#include "savenames.h"
#include "scaling.h"

// After the save the view shows the saved picture, and the width box, caption and
// estimate follow it, so that Save Current Size then writes what its caption says.
void nuvex::save()
{
    if (refusedBeforeAsking(document.sourceImage().width()))
        return;
    const QString path = askSavePath(shorterSideSaveSize(document.sourceImage().size()));
    if (path.isEmpty())
        return;
    QImage savedImage;
    const SaveResult saved = work.run({tr("Saving %1...").arg(path)}, [&](const LongWork::Progress &) {
        return document.saveShorterSide450(path, &savedImage);
    });
    if (reportedSaveFailure(saved, path))
        return;
    document.showSaved(savedImage);
    labelSizeStep(savedImage);
    pixmapStep(savedImage);
    widthStep(savedImage);
    ui.statusbar->showMessage(tr("Saved:") + QStringLiteral(" ") + path, 0);
}

// A save at the full size of a large photo takes seconds: it can be cancelled until
// it writes.
void nuvex::saveCurrent()
{
    commitTypedWidth();
    const int width = ui.label->width();
    if (refusedBeforeAsking(width))
        return;
    OutputFormat format = OutputFormat::Jpeg;
    const QSize savedSize = scaledSizeToWidth(document.sourceImage().size(), width);
    const QString path = askSavePathAndFormat(proposedPath(savedSize, outputFormat()), &format);
    if (path.isEmpty())
        return;
    const int quality = ui.spinBox1->value();
    // A file larger than the original is written only when the user says so.
    qint64 largestBytes = qMax<qint64>(1, document.fileBytes());
    SaveResult saved;
    for (;;) {
        saved = work.run({tr("Saving %1...").arg(path), LongWork::Command::CanStop},
                         [&](const LongWork::Progress &progress) {
                             return document.saveAtWidth(path, width, quality, format, progress.stopFlag(),
                                                         largestBytes);
                         });
        if (saved.outcome != SaveResult::Outcome::DoesNotFit || largestBytes == 0)
            break;
        const int answer = dialogs->question(
            this, tr("Fennick"),
            tr("The new file would take %1, more than the original's %2. Save it anyway?")
                .arg(byteSizeText(saved.bytes), byteSizeText(document.fileBytes())));
        if (answer != QMessageBox::Yes)
            return;
        largestBytes = 0;
    }
    if (reportedSaveFailure(saved, path))
        return;
    ui.statusbar->showMessage(tr("Saved:") + QStringLiteral(" ") + path, 0);
}

// The picture's own pixels coded again: the width shown does not apply, which the
// message after the save says when it differs. The file is made first, so that the
// dialog proposes the format it came out in.
void nuvex::saveLosslessly()
{
    if (document.fileName().isEmpty())
        return;
    const bool asJpegXl = outputFormat() == OutputFormat::JpegXl;
    const LosslessBytes made = work.run({tr("Saving %1...").arg(QFileInfo(document.fileName()).fileName())},
                                        [&](const LongWork::Progress &) { return document.losslessCoding(asJpegXl); });
    if (reportedSaveFailure(made.result, document.fileName()))
        return;
    const QFileInfo source(document.fileName());
    const QString suffix = outputFormatSuffixes(made.format).first();
    const QString proposed = source.dir().filePath(source.completeBaseName() + QStringLiteral("-lossless.") + suffix);
    const QString path = dialogs->saveFileName(this, tr("Save the file as..."), proposed,
                                               QStringLiteral("%1 (*.%2)").arg(outputFormatName(made.format), suffix));
    if (path.isEmpty())
        return;
    const SaveResult saved = writeBytes(made.bytes, made.result.size, path);
    if (reportedSaveFailure(saved, path))
        return;
    const QString message = tr("Saved:") + QStringLiteral(" ") + path;
    if (ui.label->width() != document.sourceImage().width()) {
        ui.statusbar->showMessage(
            message + QStringLiteral(" ")
                + tr("(at the picture's own width, %1 pixels: a lossless save keeps the size)")
                      .arg(document.sourceImage().width()),
            0);
        return;
    }
    ui.statusbar->showMessage(message, 0);
}

// The dialog starts empty; its Add Files... and Add Folder... ask for the files.
void nuvex::saveMany()
{
    saveManyFiles(QStringList());
}

// The dialog runs the batch itself and leaves its results in a window of their own;
// the window's own picture and file are left as they are.
void nuvex::saveManyFiles(const QStringList &files)
{
    BatchDialog dialog(files, document.metadataPolicy(), work, *dialogs, this);
    dialog.exec();
}

// The limit is asked first and remembered; then where to write. The search says
// what it tries, and Cancel stops it before its next encode, writing nothing.
void nuvex::saveUnderSize()
{
    commitTypedWidth();
    const int width = ui.label->width();
    if (refusedBeforeAsking(width))
        return;
    QSettings settings;
    const std::optional<int> limitKb =
        dialogs->integer(this, tr("Save Under Size"), tr("Largest file size (KB):"),
                         settings.value(QStringLiteral("output/underSizeKb"), 500).toInt(), 1, 100000);
    if (!limitKb)
        return;
    settings.setValue(QStringLiteral("output/underSizeKb"), *limitKb);
    OutputFormat format = OutputFormat::Jpeg;
    const QString path = askSavePathAndFormat(
        document.isPasted() ? proposedPath(scaledSizeToWidth(document.sourceImage().size(), width), outputFormat())
                            : proposedUnderSizePath(document.fileName(), *limitKb, outputFormat()),
        &format);
    if (path.isEmpty())
        return;
    const UnderSizeResult budget = work.run(
        {tr("Saving %1...").arg(path), LongWork::Command::CanStop}, [&](const LongWork::Progress &progress) {
            const auto trying = [&progress](UnderSizeSearch::Step step, int value) {
                progress.say(step == UnderSizeSearch::Step::Quality ? tr("Trying quality %1...").arg(value)
                                                                        : tr("Trying width %1...").arg(value));
            };
            return document.saveUnderSize(path, width, qint64(*limitKb) * 1000, format, progress.stopFlag(), trying);
        });
    if (budget.saved.outcome == SaveResult::Outcome::DoesNotFit) {
        ui.statusbar->showMessage(tr("Not saved:") + QStringLiteral(" ") + path, 0);
        dialogs->information(this, tr("Fennick"),
                             tr("Cannot fit %1 under %2 KB.").arg(documentName()).arg(*limitKb));
        return;
    }
    if (reportedSaveFailure(budget.saved, path))
        return;
    ui.spinBox1->setValue(budget.quality);
    const QSize saved = budget.saved.size;
    if (saved.width() != width)
        setWidthBox(saved.width());
    // The search goes no higher than 95: above it a JPEG grows much for little gain.
    const QString highest =
        budget.quality == UnderSizeSearch::highestQuality ? tr(", the highest tried") : QString();
    ui.statusbar->showMessage(tr("Saved: %1 (%2 X %3, quality %4%5, %6)")
                                  .arg(path)
                                  .arg(saved.width())
                                  .arg(saved.height())
                                  .arg(budget.quality)
                                  .arg(highest, byteSizeText(budget.saved.bytes)),
                              0);
}

// A name whose extension says another image type is asked about: the file will
// hold a picture in format whatever its name says. Empty when the user cancels.
QString nuvex::confirmedSavePath(const QString &path, OutputFormat format)
{
    const QString betterName = nameForFormatInstead(path, format);
    if (path.isEmpty() || betterName.isEmpty())
        return path;
    const QString formatName = outputFormatName(format);
    const int answer = dialogs->question(this, tr("Fennick"),
                                         tr("%1 will hold a %3 picture. Save it as %2?")
                                             .arg(QFileInfo(path).fileName(), QFileInfo(betterName).fileName(),
                                                  formatName));
    if (answer == QMessageBox::Yes)
        return betterName;
    return answer == QMessageBox::No ? path : QString();
}

QString nuvex::askSavePath(QSize savedSize)
{
    const QString path = dialogs->saveFileName(this, tr("Save the file as..."),
                                               proposedPath(savedSize, OutputFormat::Jpeg),
                                               formatFilter(OutputFormat::Jpeg) + QStringLiteral(";;") + allFilesFilter());
    return confirmedSavePath(path, OutputFormat::Jpeg);
}

// An original that is gone or damaged is told before the save dialog, which would
// only lead to nothing.
bool nuvex::refusedBeforeAsking(int width)
{
    if (width <= 0) {
        dialogs->information(this, tr("Fennick"), tr("Nothing to save: the width is 0."));
        return true;
    }
    const QString reason = document.reasonNotToSave();
    if (reason.isEmpty())
        return false;
    dialogs->information(this, tr("Fennick"), tr("Cannot save %1: %2.").arg(documentName(), reason));
    return true;
}

// Every failure says why; a cancelled save wrote nothing and needs no word.
bool nuvex::reportedSaveFailure(const SaveResult &result, const QString &path)
{
    switch (result.outcome) {
    case SaveResult::Outcome::Saved:
        return false;
    case SaveResult::Outcome::Cancelled:
        return true;
    case SaveResult::Outcome::SourceUnreadable:
    case SaveResult::Outcome::WriteFailed:
    case SaveResult::Outcome::DoesNotFit:
        break;
    }
    // The status bar says so too, in place of an earlier save's "Saved:".
    ui.statusbar->showMessage(tr("Not saved:") + QStringLiteral(" ") + path, 0);
    dialogs->information(this, tr("Fennick"),
                         result.failure.isEmpty() ? tr("Cannot save %1.").arg(path)
                                                  : tr("Cannot save %1: %2.").arg(path, result.failure));
    return true;
}

void nuvex::compression()
{
    showFileSizeEstimate(ui.spinBox1->value());
}

void nuvex::compression(int quality)
{
    if (estimateWanted())
        showFileSizeEstimate(quality);
}

void nuvex::checkBoxShowComp(int state)
{
    if (state == Qt::Checked) {
        ui.labelTest->setEnabled(true);
        compression();
        return;
    }
    // An estimate still running is no longer wanted, unless the Compare window waits for it.
    if (!compareShown())
        estimator.forget();
    ui.labelTest->setText(QString());
    showFileSizeComparison(-1);
    ui.labelTest->setEnabled(false);
}

// The size is counted in memory, from the same bytes Save Current Size would write
// (SizeEstimator). While the window is being resized, the figure follows once the
// resizing has paused, so that the picture keeps up with the window's edge.
void nuvex::showFileSizeEstimate(int quality)
{
    estimator.request({ui.label->width(), quality, outputFormat()},
                      resizing ? SizeEstimator::Start::AfterPause : SizeEstimator::Start::Now);
}

// Until the figure arrives the label says it is being counted.
void nuvex::showFileSizeCounting()
{
    if (!ui.checkBoxShowCompression->isChecked())
        return;
    ui.labelTest->setText(fileSizeCountingText());
    showFileSizeComparison(-1);
}

void nuvex::showFileSize(qint64 bytes)
{
    if (!ui.checkBoxShowCompression->isChecked())
        return;
    ui.labelTest->setText(bytes < 0 ? QString() : fileSizeText(bytes));
    showFileSizeComparison(bytes);
}

// The pointer shows that the program is busy while a figure is counted.
void nuvex::showEstimateBusy(bool busy)
{
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// Tells whether shrinking pays: the original size in the tooltip, and a warning
// colour when the JPEG would not be smaller. -1 clears both.
void nuvex::showFileSizeComparison(qint64 estimatedBytes)
{
    static const QColor warningTextColour(192, 28, 28);
    const qint64 originalBytes = estimatedBytes < 0 ? -1 : document.fileBytes();
    ui.labelTest->setToolTip(fileSizeComparisonText(originalBytes, estimatedBytes));
    QPalette palette; // an empty palette inherits every colour from the panel
    if (jpegWouldNotShrink(originalBytes, estimatedBytes))
        palette.setColor(QPalette::WindowText, warningTextColour);
    ui.labelTest->setPalette(palette);
}

void nuvex::about()
{
    About dialog(nullptr);
    dialog.exec();
}
