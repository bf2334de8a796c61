// The window's JPEG output commands: Save (600 X 450), Save Current Size and the file size estimate.
#include "nuvex.h"

#include <QFileInfo>

#include "busycursor.h"
#include "imagefile.h"
#include "jpegfile.h"
#include "scaling.h"

// Both saves start from the file as it is on disk now; one that can no longer be
// read is reported as Open reports it, since nothing can be saved from it.
void nuvex::save()
{
    const QString path = askSavePath();
    if (path.isEmpty())
        return;
    SaveResult saved;
    {
        BusyCursor busy;
        saved = saveShorterSide450(decodedFiles, fileName, path);
    }
    if (saved.image.isNull()) {
        reportUnreadableFile();
        return;
    }
    if (!saved.written) {
        reportSaveFailure(path);
        return;
    }
    ui.label->resize(saved.image.size());
    ui.label->setPixmap(QPixmap::fromImage(saved.image));
    ui.statusbar->showMessage(tr("Saved:") + QStringLiteral(" ") + path, 0);
}

void nuvex::saveCurrent()
{
    const QString path = askSavePath();
    if (path.isEmpty())
        return;
    const int width = ui.label->width();
    QImage image;
    bool written = false;
    {
        BusyCursor busy;
        image = currentFileBestAtWidth(width);
        written = !image.isNull() && writeFileAtomically(path, encodeJpegAtWidth(image, width, ui.spinBox1->value()));
    }
    if (image.isNull() && width > 0)
        reportUnreadableFile();
    else if (!written)
        reportSaveFailure(path);
}

QString nuvex::askSavePath()
{
    return dialogs->saveFileName(this, tr("Save the file as..."), QStringLiteral(".jpg"));
}

// The cheapest image to scale to width that gives what scaling the file as it is
// on disk now gives: the image on screen when it is exactly that, the decoded file
// while it is unchanged, otherwise the file read at a reduced size. Null when the
// file cannot be read or the width is 0 or less.
QImage nuvex::currentFileBestAtWidth(int width)
{
    const auto widthTarget = [width](QSize upright) { return scaledSizeToWidth(upright, width); };
    if (!shownImage.isNull() && shownImageScaledFrom == sourceImage.cacheKey()
        && shownImage.size() == widthTarget(sourceImage.size()) && decodedFiles.holdsCurrent(fileName, sourceImage))
        return shownImage;
    return decodedFiles.readAtSize(fileName, widthTarget);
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
    const int width = ui.label->width();
    const QByteArray jpeg = encodeJpegAtWidth(currentFileBestAtWidth(width), width, quality);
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
