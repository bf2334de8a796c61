// The window's display commands: open, fit to the work area, width by proportion,
// back to original, and the display steps they share.
#include "nuvex.h"

#include <QDir>
#include <QScrollArea>

#include "busycursor.h"
#include "imagefile.h"
#include "readouts.h"
#include "scaling.h"

void nuvex::open()
{
    const QString path = dialogs->openFileName(this, tr("Open File"), QDir::currentPath());
    if (path.isEmpty())
        return;
    openFile(path);
}

// What Open does once it has a path; a dropped file comes in here too.
void nuvex::openFile(const QString &path)
{
    fileName = path;
    QImage image;
    {
        BusyCursor busy;
        image = decodedFiles.read(fileName);
    }
    if (image.isNull()) {
        reportUnreadableFile();
        return;
    }
    BusyCursor busy;
    sourceImage = image;
    labelSizeStep(sourceImage);
    pixmapStep(sourceImage);
    captionReadoutStep(sourceImage.size());
    setImageControlsEnabled(true);
    ui.statusbar->showMessage(tr("Opened:") + QStringLiteral(" ") + fileName, 0);
    widthStep(sourceImage);
}

void nuvex::fitToSize()
{
    BusyCursor busy;
    reloadSourceImage();
    fitShownImageToWorkArea();
    pixmapStep(shownImage);
    labelSizeStep(shownImage);
    widthStep(shownImage);
    captionReadoutStep(shownImage.size());
}

void nuvex::resizeCheckBox(int state)
{
    if (state != Qt::Checked)
        return;
    BusyCursor busy;
    reloadSourceImage();
    refitToWorkArea();
}

// Size to Workarea's fit: the fitted image with both readouts.
void nuvex::refitToWorkArea()
{
    fitShownImageToWorkArea();
    pixmapStep(shownImage);
    labelSizeStep(shownImage);
    widthStep(shownImage);
    const QSize shown = shownImage.size();
    sizeReadoutStep(shown);
    captionReadoutStep(shown);
}

void nuvex::proportionWidth(int width)
{
    BusyCursor busy;
    showScaledSource(scaledSizeToWidth(sourceImage.size(), width));
    pixmapStep(shownImage);
    labelSizeStep(shownImage);
    widthStep(shownImage);
    fileSizeStep();
    const QSize shown = shownImage.size();
    sizeReadoutStep(shown);
    captionReadoutStep(shown);
}

void nuvex::revert()
{
    BusyCursor busy;
    ui.checkBox1->setChecked(false);
    const QImage fromFile = decodedFiles.read(fileName);
    if (!fromFile.isNull()) {
        shownImage = fromFile;
        shownImageScaledFrom = fromFile.cacheKey() == sourceImage.cacheKey() ? sourceImage.cacheKey() : 0;
    }
    pixmapStep(shownImage);
    labelSizeStep(shownImage);
    const QSize shown = shownImage.size();
    sizeReadoutStep(shown);
    captionReadoutStep(shown);
    widthStep(shownImage);
}

void nuvex::reportUnreadableFile()
{
    dialogs->information(this, tr("Fennick"), tr("Cannot load %1.").arg(fileName));
}

// A file that can no longer be read leaves the image in memory as it was.
void nuvex::reloadSourceImage()
{
    const QImage fromFile = decodedFiles.read(fileName);
    if (!fromFile.isNull())
        sourceImage = fromFile;
}

void nuvex::fitShownImageToWorkArea()
{
    showScaledSource(workAreaFitSize(sourceImage.size(), scrollArea->size()));
}

// The width box hands every fit on to proportionWidth(), which mostly asks for the
// size just computed; that scaling is not done twice.
void nuvex::showScaledSource(QSize size)
{
    if (shownImageScaledFrom == sourceImage.cacheKey() && shownImage.size() == size && !size.isEmpty())
        return;
    shownImage = scaledImage(sourceImage, size);
    shownImageScaledFrom = sourceImage.cacheKey();
}

void nuvex::pixmapStep(const QImage &image)
{
    ui.label->setPixmap(QPixmap::fromImage(image));
}

void nuvex::labelSizeStep(const QImage &image)
{
    ui.label->resize(image.size());
}

// Changing the value runs proportionWidth() inside this call, before the caller goes on.
void nuvex::widthStep(const QImage &image)
{
    ui.spinBoxWidth->setValue(image.width());
}

void nuvex::fileSizeStep()
{
    if (ui.checkBoxShowCompression->isChecked())
        compression();
}

void nuvex::sizeReadoutStep(QSize size)
{
    ui.statusbar->showMessage(sizeReadoutText(size), 0);
}

void nuvex::captionReadoutStep(QSize size)
{
    ui.tabpushButton2->setText(captionReadoutText(size));
}
