// The window's JPEG output commands: Save (600 X 450), Save Current Size, the file
// size estimate, and Help, About.
#include "nuvex.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSettings>
#include <QThread>

#include <atomic>
#include <memory>

#include "about.h"
#include "batchsave.h"
#include "readouts.h"
#include "scaling.h"

// After the save the view shows the saved picture, and the width box, caption and
// estimate follow it, so that Save Current Size then writes what its caption says.
void nuvex::save()
{
    const QString path = askSavePath(shorterSideSaveSize(document.sourceImage().size()));
    if (path.isEmpty())
        return;
    QImage savedImage;
    const SaveResult saved = inBackground([&] { return document.saveShorterSide450(path, &savedImage); });
    if (reportedSaveFailure(saved, path))
        return;
    document.showSaved(savedImage);
    labelSizeStep(savedImage);
    pixmapStep(savedImage);
    widthStep(savedImage);
    ui.statusbar->showMessage(tr("Saved:") + QStringLiteral(" ") + path, 0);
}

void nuvex::saveCurrent()
{
    const int width = ui.label->width();
    OutputFormat format = OutputFormat::Jpeg;
    const QString path = askSavePathAndFormat(scaledSizeToWidth(document.sourceImage().size(), width), &format);
    if (path.isEmpty())
        return;
    const int quality = ui.spinBox1->value();
    const SaveResult saved = inBackground([&] { return document.saveAtWidth(path, width, quality, format); });
    if (reportedSaveFailure(saved, path))
        return;
    ui.statusbar->showMessage(tr("Saved:") + QStringLiteral(" ") + path, 0);
}

// The dialog proposes the source's name with the size it will be saved at, beside
// the source: never the source itself, never a bare ".jpg".
void nuvex::saveMany()
{
    const QStringList files = dialogs->openFileNames(this, tr("Open Files"), QDir::currentPath());
    if (files.isEmpty())
        return;
    saveManyFiles(files);
}

// The batch runs on the worker threads while the window keeps painting and the
// progress dialog counts; Cancel stops it before the next file starts. The
// window's own picture and file are left as they are.
void nuvex::saveManyFiles(const QStringList &files)
{
    const QString folder =
        dialogs->existingDirectory(this, tr("Save the files to..."), QFileInfo(files.first()).absolutePath());
    if (folder.isEmpty())
        return;
    const int total = int(files.size());
    QProgressDialog progress(tr("Saving %1 files...").arg(total), tr("Cancel"), 0, total, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    std::atomic<bool> cancel{false};
    connect(&progress, &QProgressDialog::canceled, this, [&cancel] { cancel = true; });
    const MetadataPolicy metadata = document.metadataPolicy();
    BatchResult result;
    QEventLoop wait;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = saveManyShorterSide450(files, folder, metadata, cancel, [&progress](int done) {
            QMetaObject::invokeMethod(&progress, [&progress, done] { progress.setValue(done); }, Qt::QueuedConnection);
        });
    }));
    connect(worker.get(), &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    wait.exec();
    progress.reset();

    QString report = tr("Saved %1 of %2 files to %3.").arg(result.written.size()).arg(total).arg(folder);
    if (!result.failures.isEmpty()) {
        report += QStringLiteral("\n");
        for (const BatchFailure &failure : std::as_const(result.failures))
            report += QStringLiteral("\n%1: %2").arg(failure.source, failure.reason);
    }
    dialogs->information(this, tr("Fennick"), report);
}

// The limit is asked first and remembered; then where to write.
void nuvex::saveUnderSize()
{
    QSettings settings;
    const std::optional<int> limitKb =
        dialogs->integer(this, tr("Save Under Size"), tr("Largest file size (KB):"),
                         settings.value(QStringLiteral("output/underSizeKb"), 500).toInt(), 1, 100000);
    if (!limitKb)
        return;
    settings.setValue(QStringLiteral("output/underSizeKb"), *limitKb);
    const int width = ui.label->width();
    OutputFormat format = OutputFormat::Jpeg;
    const QString path = askSavePathAndFormat(scaledSizeToWidth(document.sourceImage().size(), width), &format);
    if (path.isEmpty())
        return;
    const ImageDocument::BudgetResult budget =
        inBackground([&] { return document.saveUnderSize(path, width, qint64(*limitKb) * 1000, format); });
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
    ui.statusbar->showMessage(tr("Saved:") + QStringLiteral(" %1 (%2 X %3, quality %4, %5K)")
                                                 .arg(path)
                                                 .arg(saved.width())
                                                 .arg(saved.height())
                                                 .arg(budget.quality)
                                                 .arg(kilobytesText(budget.saved.bytes)),
                              0);
}

QString nuvex::askSavePath(QSize savedSize)
{
    return dialogs->saveFileName(this, tr("Save the file as..."), proposedSavePath(document.fileName(), savedSize));
}

// A file that can no longer be read is reported as Open reports it, since nothing
// could be saved from it.
bool nuvex::reportedSaveFailure(const SaveResult &result, const QString &path)
{
    switch (result.outcome) {
    case SaveResult::Outcome::Saved:
        return false;
    case SaveResult::Outcome::SourceUnreadable:
        reportUnreadableFile(document.fileName());
        return true;
    case SaveResult::Outcome::WriteFailed:
    case SaveResult::Outcome::DoesNotFit:
        break;
    }
    dialogs->information(this, tr("Fennick"), tr("Cannot save %1.").arg(path));
    return true;
}

void nuvex::compression()
{
    showFileSizeEstimate(ui.spinBox1->value());
}

void nuvex::compression(int quality)
{
    if (ui.checkBoxShowCompression->isChecked())
        showFileSizeEstimate(quality);
}

void nuvex::checkBoxShowComp(int state)
{
    if (state == Qt::Checked) {
        ui.labelTest->setEnabled(true);
        compression();
        return;
    }
    // An estimate still running is no longer wanted.
    ++estimateRequests;
    queuedEstimate.reset();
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
    if (!estimateAfterCommand && !estimateThread && document.estimatesQuickly(width, format)) {
        showFileSize(inBackground([&] { return document.estimateBytes(width, quality, format); }));
        return;
    }
    ui.labelTest->setText(fileSizeCountingText());
    showFileSizeComparison(-1);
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
    if (!queuedEstimate || estimateThread || estimateDelay.isActive())
        return;
    const int request = estimateRequests;
    const std::function<qint64()> work =
        document.estimateWork(queuedEstimate->width, queuedEstimate->quality, queuedEstimate->format,
                              [this, request] { return request == estimateRequests; });
    queuedEstimate.reset();
    estimateThread.reset(QThread::create([this, work, request] {
        const qint64 bytes = work();
        QMetaObject::invokeMethod(this, [this, bytes, request] { estimateArrived(bytes, request); },
                                  Qt::QueuedConnection);
    }));
    setCursor(Qt::BusyCursor);
    estimateThread->start();
}

void nuvex::estimateArrived(qint64 bytes, int request)
{
    estimateThread->wait();
    estimateThread.reset();
    if (request == estimateRequests)
        showFileSize(bytes);
    startQueuedEstimate();
    if (!estimateThread)
        unsetCursor();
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
