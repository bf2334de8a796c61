// The window's JPEG output commands: Save (600 X 450), Save Current Size and the file size estimate.
#include "nuvex.h"

#include <QFileInfo>

#include "busycursor.h"
#include "imagefile.h"
#include "jpegfile.h"
#include "scaling.h"

void nuvex::save()
{
    const QString path = askSavePath();
    if (path.isEmpty())
        return;
    const QImage image = readCurrentFile();
    if (image.isNull())
        return;
    QImage scaled;
    bool written = false;
    {
        BusyCursor busy;
        scaled = scaledImage(image, shorterSideSaveSize(image.size()));
        written = writeFileAtomically(path, encodeJpeg(scaled, saveQuality));
    }
    if (!written) {
        reportSaveFailure(path);
        return;
    }
    ui.label->resize(scaled.size());
    ui.label->setPixmap(QPixmap::fromImage(scaled));
    ui.statusbar->showMessage(tr("Saved:") + QStringLiteral(" ") + path, 0);
}

void nuvex::saveCurrent()
{
    const QString path = askSavePath();
    if (path.isEmpty())
        return;
    const QImage image = readCurrentFile();
    if (image.isNull())
        return;
    bool written = false;
    {
        BusyCursor busy;
        written = writeFileAtomically(path, encodeJpegAtWidth(image, ui.label->width(), ui.spinBox1->value()));
    }
    if (!written)
        reportSaveFailure(path);
}

QString nuvex::askSavePath()
{
    return dialogs->saveFileName(this, tr("Save the file as..."), QStringLiteral(".jpg"));
}

// The saves start from the file as it is on disk now; one that can no longer be
// read is reported, since nothing can be saved from it.
QImage nuvex::readCurrentFile()
{
    QImage image;
    {
        BusyCursor busy;
        image = readImage(fileName);
    }
    if (image.isNull())
        dialogs->information(this, tr("Fennick"), tr("Cannot load %1.").arg(fileName));
    return image;
}

void nuvex::reportSaveFailure(const QString &path)
{
    dialogs->information(this, tr("Fennick"), tr("Cannot save %1.").arg(path));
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
    const QByteArray jpeg = encodeJpegAtWidth(readImage(fileName), ui.label->width(), quality);
    ui.labelTest->setText(jpeg.isEmpty() ? QString() : fileSizeText(jpeg.size()));
    showFileSizeComparison(jpeg.isEmpty() ? -1 : jpeg.size());
}

// Tells whether shrinking pays: the original size in the tooltip, and a warning
// colour when the JPEG would not be smaller. -1 clears both.
void nuvex::showFileSizeComparison(qint64 estimatedBytes)
{
    static const QColor warningTextColour(192, 28, 28);
    const qint64 originalBytes = estimatedBytes < 0 ? -1 : QFileInfo(fileName).size();
    ui.labelTest->setToolTip(fileSizeComparisonText(originalBytes, estimatedBytes));
    QPalette palette; // an empty palette inherits every colour from the panel
    if (jpegWouldNotShrink(originalBytes, estimatedBytes))
        palette.setColor(QPalette::WindowText, warningTextColour);
    ui.labelTest->setPalette(palette);
}
