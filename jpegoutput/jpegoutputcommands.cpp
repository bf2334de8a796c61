// The window's JPEG output commands: Save (600 X 450), Save Current Size and the file size estimate.
#include "nuvex.h"

#include "busycursor.h"
#include "imagefile.h"
#include "jpegfile.h"
#include "scaling.h"

void nuvex::save()
{
    const QString path = askSavePath();
    if (path.isEmpty())
        return;
    QImage scaled;
    bool written = false;
    {
        BusyCursor busy;
        const QImage image = readImage(fileName);
        scaled = scaledImage(image, shorterSideSaveSize(image.size()));
        written = writeFileAtomically(path, encodeJpeg(scaled, saveQuality));
    }
    if (!written) {
        dialogs->information(this, tr("Fennick"), tr("Cannot save %1.").arg(path));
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
    bool written = false;
    {
        BusyCursor busy;
        const QByteArray jpeg = encodeJpegAtWidth(readImage(fileName), ui.label->width(), ui.spinBox1->value());
        written = writeFileAtomically(path, jpeg);
    }
    if (!written)
        dialogs->information(this, tr("Fennick"), tr("Cannot save %1.").arg(path));
}

QString nuvex::askSavePath()
{
    return dialogs->saveFileName(this, tr("Save the file as..."), QStringLiteral(".jpg"));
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
    ui.labelTest->setEnabled(false);
}

// The size is counted in memory, from the same bytes Save Current Size would write.
void nuvex::showFileSizeEstimate(int quality)
{
    BusyCursor busy;
    const QByteArray jpeg = encodeJpegAtWidth(readImage(fileName), ui.label->width(), quality);
    ui.labelTest->setText(jpeg.isEmpty() ? QString() : fileSizeText(jpeg.size()));
}
