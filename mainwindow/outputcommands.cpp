// The window's JPEG output commands: Save (600 X 450), Save Current Size, the file
// size estimate, and Help, About.
#include "nuvex.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QThread>

#include <memory>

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
    const SaveResult saved =
        inBackground([&] { return document.saveShorterSide450(path, &savedImage); }, tr("Saving %1...").arg(path));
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
    const int width = ui.label->width();
    if (refusedBeforeAsking(width))
        return;
    OutputFormat format = OutputFormat::Jpeg;
    const QSize savedSize = scaledSizeToWidth(document.sourceImage().size(), width);
    const QString path = askSavePathAndFormat(proposedSavePath(document.fileName(), savedSize, outputFormat()), &format);
    if (path.isEmpty())
        return;
    const int quality = ui.spinBox1->value();
    std::atomic<bool> cancel{false};
    const SaveResult saved = inBackground([&] { return document.saveAtWidth(path, width, quality, format, &cancel); },
                                          tr("Saving %1...").arg(path), &cancel);
    if (reportedSaveFailure(saved, path))
        return;
    ui.statusbar->showMessage(tr("Saved:") + QStringLiteral(" ") + path, 0);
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
    BatchDialog dialog(files, document.metadataPolicy(), *dialogs, this);
    dialog.exec();
}

// The limit is asked first and remembered; then where to write. The search says
// what it tries, and Cancel stops it before its next encode, writing nothing.
void nuvex::saveUnderSize()
{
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
    const QString path =
        askSavePathAndFormat(proposedUnderSizePath(document.fileName(), *limitKb, outputFormat()), &format);
    if (path.isEmpty())
        return;
    std::atomic<bool> cancel{false};
    const auto trying = [this](ImageDocument::BudgetStep step, int value) {
        showProgress(step == ImageDocument::BudgetStep::Quality ? tr("Trying quality %1...").arg(value)
                                                                : tr("Trying width %1...").arg(value));
    };
    const ImageDocument::BudgetResult budget = inBackground(
        [&] { return document.saveUnderSize(path, width, qint64(*limitKb) * 1000, format, &cancel, trying); },
        tr("Saving %1...").arg(path), &cancel);
    if (budget.saved.outcome == SaveResult::Outcome::DoesNotFit) {
        dialogs->information(this, tr("Fennick"),
                             tr("Cannot fit %1 under %2 KB.").arg(document.fileName()).arg(*limitKb));
        return;
    }
    if (reportedSaveFailure(budget.saved, path))
        return;
    ui.spinBox1->setValue(budget.quality);
    const QSize saved = budget.saved.size;
    if (saved.width() != width)
        ui.spinBoxWidth->setValue(saved.width());
    // The search goes no higher than 95: above it a JPEG grows much for little gain.
    const QString highest =
        budget.quality == ImageDocument::highestBudgetQuality ? tr(", the highest tried") : QString();
    ui.statusbar->showMessage(tr("Saved:") + QStringLiteral(" %1 (%2 X %3, quality %4%5, %6K)")
                                                 .arg(path)
                                                 .arg(saved.width())
                                                 .arg(saved.height())
                                                 .arg(budget.quality)
                                                 .arg(highest, kilobytesText(budget.saved.bytes)),
                              0);
}

// A name whose extension says another image type is asked about: the file will
// hold a picture in format whatever its name says. Empty when the user cancels.
QString nuvex::confirmedSavePath(const QString &path, OutputFormat format)
{
    const QString betterName = nameForFormatInstead(path, format);
    if (path.isEmpty() || betterName.isEmpty())
        return path;
    const QString formatName = ui.comboBoxFormat->itemText(int(format));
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
                                               proposedSavePath(document.fileName(), savedSize));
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
    dialogs->information(this, tr("Fennick"), tr("Cannot save %1: %2.").arg(document.fileName(), reason));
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
    dialogs->information(this, tr("Fennick"),
                         result.failure.isEmpty() ? tr("Cannot save %1.").arg(path)
                                                  : tr("Cannot save %1: %2.").arg(path, result.failure));
    return true;
}

void nuvex::showProgress(const QString &text)
{
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (commandProgress)
                commandProgress->setText(text);
        },
        Qt::QueuedConnection);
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
    if (!compareShown()) {
        ++estimateRequests;
        queuedEstimate.reset();
    }
    ui.labelTest->setText(QString());
    showFileSizeComparison(-1);
    ui.labelTest->setEnabled(false);
}

// The size is counted in memory, from the same bytes Save Current Size would write.
// A quick estimate (see ImageDocument::estimatesQuickly) is shown before the command
// returns. Others take up to seconds, and while the window is being resized even
// quick ones would hold up the picture: their figure arrives after the command, and
// until it does the label says it is being counted and the pointer shows that the
// program is busy. Only the latest figure asked for is shown, and estimates no
// longer wanted stop before they encode.
void nuvex::showFileSizeEstimate(int quality)
{
    const int width = ui.label->width();
    const OutputFormat format = outputFormat();
    ++estimateRequests;
    queuedEstimate.reset();
    if (!estimateAfterCommand && !estimateThread && !compareShown() && document.estimatesQuickly(width, format)) {
        showFileSize(inBackground([&] { return document.estimateBytes(width, quality, format); }));
        return;
    }
    if (ui.checkBoxShowCompression->isChecked()) {
        ui.labelTest->setText(fileSizeCountingText());
        showFileSizeComparison(-1);
    }
    if (compareShown())
        emit previewCounting();
    queuedEstimate = EstimateRequest{width, quality, format};
    if (estimateAfterCommand)
        estimateDelay.start();
    else
        startQueuedEstimate();
}

// Starts the estimate waiting its turn, unless one is running or the window is
// still being resized.
void nuvex::startQueuedEstimate()
{
    if (!queuedEstimate || estimateThread || estimateDelay.isActive() || commandsRunning > 0)
        return;
    const int request = estimateRequests;
    // The Compare window's pictures are made on this thread too, after the figure,
    // which is shown as soon as it is counted.
    const auto figureCounted = [this, request](qint64 bytes) {
        QMetaObject::invokeMethod(this, [this, bytes, request] { figureArrived(bytes, request); },
                                  Qt::QueuedConnection);
    };
    const bool withPictures = compareShown();
    const std::function<SavePreview()> work = document.previewWork(
        queuedEstimate->width, queuedEstimate->quality, queuedEstimate->format, withPictures,
        [this, request] { return request == estimateRequests; },
        withPictures ? std::function<void(qint64)>(figureCounted) : std::function<void(qint64)>(), &stopEstimates);
    queuedEstimate.reset();
    estimateThread.reset(QThread::create([this, work, request] {
        const SavePreview preview = work();
        QMetaObject::invokeMethod(this, [this, preview, request] { estimateArrived(preview, request); },
                                  Qt::QueuedConnection);
    }));
    setCursor(Qt::BusyCursor);
    estimateThread->start();
}

void nuvex::estimateArrived(const SavePreview &preview, int request)
{
    estimateThread->wait();
    estimateThread.reset();
    if (commandsRunning > 0)
        figureHeldDuringCommand = HeldFigure{preview, request};
    else if (request == estimateRequests)
        showPreview(preview);
    startQueuedEstimate();
    if (!estimateThread)
        unsetCursor();
}

// Once no command runs: the figure that arrived meanwhile, if it is still the one
// wanted, and the estimate that waited to start.
void nuvex::resumeEstimates()
{
    if (commandsRunning > 0)
        return;
    if (figureHeldDuringCommand && figureHeldDuringCommand->request == estimateRequests)
        showPreview(figureHeldDuringCommand->preview);
    figureHeldDuringCommand.reset();
    startQueuedEstimate();
}

void nuvex::showPreview(const SavePreview &preview)
{
    if (ui.checkBoxShowCompression->isChecked())
        showFileSize(preview.byteCount());
    if (compareShown())
        emit previewReady(preview);
}

void nuvex::figureArrived(qint64 bytes, int request)
{
    if (request == estimateRequests && ui.checkBoxShowCompression->isChecked())
        showFileSize(bytes);
}

void nuvex::showFileSize(qint64 bytes)
{
    ui.labelTest->setText(bytes < 0 ? QString() : fileSizeText(bytes));
    showFileSizeComparison(bytes);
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
