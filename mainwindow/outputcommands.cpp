// The window's JPEG output commands: Save (600 X 450), Save Current Size, the file
// size estimate, and Help, About.
#include "nuvex.h"

#include "about.h"
#include "busycursor.h"
#include "readouts.h"
#include "scaling.h"

// After the save the view shows the saved picture, and the width box, caption and
// estimate follow it, so that Save Current Size then writes what its caption says.
void nuvex::save()
{
    const QString path = askSavePath(shorterSideSaveSize(document.sourceImage().size()));
    if (path.isEmpty())
        return;
    SaveResult saved;
    QImage savedImage;
    {
        BusyCursor busy;
        saved = document.saveShorterSide450(path, &savedImage);
    }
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
    const QString path = askSavePath(scaledSizeToWidth(document.sourceImage().size(), width));
    if (path.isEmpty())
        return;
    SaveResult saved;
    {
        BusyCursor busy;
        saved = document.saveAtWidth(path, width, ui.spinBox1->value());
    }
    if (reportedSaveFailure(saved, path))
        return;
    ui.statusbar->showMessage(tr("Saved:") + QStringLiteral(" ") + path, 0);
}

// The dialog proposes the source's name with the size it will be saved at, beside
// the source: never the source itself, never a bare ".jpg".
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
    ui.labelTest->setText(QString());
    showFileSizeComparison(-1);
    ui.labelTest->setEnabled(false);
}

// The size is counted in memory, from the same bytes Save Current Size would write.
void nuvex::showFileSizeEstimate(int quality)
{
    BusyCursor busy;
    const qint64 bytes = document.estimateBytes(ui.label->width(), quality);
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
