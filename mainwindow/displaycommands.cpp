// The window's display commands: open, fit to the work area, width by proportion,
// back to original, and the display steps they share.
#include "nuvex.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollArea>

#include "documentnames.h"
#include "formatpolicy.h"
#include "sizetexts.h"
#include "readouts.h"
#include "recentfiles.h"

void nuvex::open()
{
    const QString path = dialogs->openFileName(this, tr("Open File"), lastOpenedFolder(), openDialogFilter());
    if (path.isEmpty())
        return;
    openFile(path);
}

// What Open does once it has a path; a dropped file comes in here too. A file that
// cannot be read changes nothing: the window goes on with the picture it shows.
//
// Of a damaged file it shows what could be read, then says that it is damaged; the
// status bar keeps saying so until another file opens. Cancel leaves the window as
// it was (the decode runs to its end unseen).
void nuvex::openFile(const QString &path)
{
    const ImageDocument::OpenResult opened =
        work.run({tr("Opening %1...").arg(path), LongWork::Command::CanStop},
                 [&](const LongWork::Progress &progress) { return document.open(path, progress.stopFlag()); });
    if (opened.cancelled)
        return;
    if (opened.image.isNull()) {
        reportUnreadableFile(path, opened.failure);
        return;
    }
    const QImage &image = opened.image;
    // A file opens upright and whole: no shape is kept from the last.
    shapeBox->setCurrentIndex(0);
    exactFrame = QSize();
    ratioTurned = false;
    labelSizeStep(image);
    pixmapStep(image);
    captionReadoutStep(image.size());
    setImageControlsEnabled(true);
    ui.statusbar->showMessage(tr("Opened:") + QStringLiteral(" ") + documentName(document), 0);
    showDamage(opened.damaged);
    showMemoryCost(opened.memoryBytes);
    // Size to Workarea checked means fitted, also for a picture just opened; its
    // width and file size are then the fitted picture's, never the whole one's. A
    // new file as wide as the last changes no width, so counts its file size here.
    if (ui.checkBox1->isChecked()) {
        const int lastWidth = ui.spinBoxWidth->value();
        refitToWorkArea();
        if (ui.spinBoxWidth->value() == lastWidth)
            fileSizeStep();
    } else {
        const bool sameWidth = ui.spinBoxWidth->value() == image.width();
        widthStep(image);
        if (sameWidth)
            fileSizeStep();
    }
    titleStep();
    rememberOpenedFile();
    if (opened.damaged) {
        dialogs->information(this, tr("Fennick"),
                             tr("%1 is damaged: part of the picture could not be read.").arg(path));
    }
}

void nuvex::fitToSize()
{
    const QSize area = settledWorkArea();
    work.run({}, [&](const LongWork::Progress &progress) {
        document.reloadSource(progress.stopFlag());
        document.showFitted(area);
    });
    pixmapStep(document.shownImage());
    labelSizeStep(document.shownImage());
    widthStep(document.shownImage());
    captionReadoutStep(document.shownImage().size());
}

// The work area as the window's layout will leave it: a panel that has just grown
// (an opened picture's readouts, a longer caption) takes its room from the work area
// only when the layout's pending request runs, which under load can come after the
// fit, and the picture was then fitted too wide.
QSize nuvex::settledWorkArea()
{
    layout()->activate();
    return scrollArea->size();
}

// While the picture is fitted it needs no scroll bars. Shrinking the window would
// otherwise show them around the last fit, until the refit takes them away again: at
// each step of the resize, a layout and a paint more.
void nuvex::resizeCheckBox(int state)
{
    const Qt::ScrollBarPolicy bars = state == Qt::Checked ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    scrollArea->setHorizontalScrollBarPolicy(bars);
    scrollArea->setVerticalScrollBarPolicy(bars);
    if (state != Qt::Checked)
        return;
    work.run({}, [&](const LongWork::Progress &progress) { document.reloadSource(progress.stopFlag()); });
    refitToWorkArea();
}

// Size to Workarea's fit: the fitted image with both readouts.
void nuvex::refitToWorkArea()
{
    const QSize area = settledWorkArea();
    work.run({}, [&](const LongWork::Progress &) {
        document.showFitted(area);
    });
    pixmapStep(document.shownImage());
    labelSizeStep(document.shownImage());
    widthStep(document.shownImage());
    sizeReadoutStep(document.shownImage().size());
    captionReadoutStep(document.shownImage().size());
}

void nuvex::proportionWidth(int width)
{
    if (!settingWidthBox && ui.checkBox1->isChecked())
        ui.checkBox1->setChecked(false);
    work.run({}, [&](const LongWork::Progress &) {
        document.showAtWidth(width);
    });
    pixmapStep(document.shownImage());
    labelSizeStep(document.shownImage());
    widthStep(document.shownImage());
    fileSizeStep();
    sizeReadoutStep(document.shownImage().size());
    captionReadoutStep(document.shownImage().size());
}

// Shows the file as it is on disk now, as Fit to Window reads it.
void nuvex::revert()
{
    ui.checkBox1->setChecked(false);
    work.run({}, [&](const LongWork::Progress &progress) { document.showOriginal(progress.stopFlag()); });
    pixmapStep(document.shownImage());
    labelSizeStep(document.shownImage());
    sizeReadoutStep(document.shownImage().size());
    captionReadoutStep(document.shownImage().size());
    widthStep(document.shownImage());
}

void nuvex::reportUnreadableFile(const QString &path, const QString &reason)
{
    dialogs->information(this, tr("Fennick"),
                         reason.isEmpty() ? tr("Cannot load %1.").arg(path)
                                          : tr("Cannot load %1: %2.").arg(path, reason));
}

// A word in the status bar that no size readout replaces.
void nuvex::showDamage(bool damaged)
{
    if (!damageLabel && damaged) {
        damageLabel = new QLabel(tr("Damaged"));
        damageLabel->setObjectName(QStringLiteral("labelDamaged"));
        damageLabel->setToolTip(tr("Part of the picture could not be read."));
        ui.statusbar->addPermanentWidget(damageLabel);
    }
    if (damageLabel)
        damageLabel->setVisible(damaged);
}

// A picture that is merely very large opens, and says what it costs while it is open.
void nuvex::showMemoryCost(qint64 bytes)
{
    const bool large = bytes > memoryAlwaysAllowed;
    if (!memoryLabel && large) {
        memoryLabel = new QLabel;
        memoryLabel->setObjectName(QStringLiteral("labelMemory"));
        ui.statusbar->addPermanentWidget(memoryLabel);
    }
    if (!memoryLabel)
        return;
    memoryLabel->setText(tr("needs about %1").arg(byteSizeText(bytes)));
    memoryLabel->setToolTip(tr("The memory this picture takes while it is open."));
    memoryLabel->setVisible(large);
}

// Converting a large picture to a pixmap is costly: the same picture is not
// converted twice in a row.
void nuvex::pixmapStep(const QImage &image)
{
    if (image.cacheKey() == pixmapImageKey && !image.isNull())
        return;
    pixmapImageKey = image.cacheKey();
    ui.label->setPixmap(QPixmap::fromImage(image));
}

void nuvex::labelSizeStep(const QImage &image)
{
    ui.label->resize(image.size());
    showFrame();
}

// Changing the value runs proportionWidth() inside this call, before the caller goes on.
void nuvex::widthStep(const QImage &image)
{
    setWidthBox(image.width());
}

void nuvex::setWidthBox(int width)
{
    const QScopedValueRollback<bool> byTheProgram(settingWidthBox, true);
    ui.spinBoxWidth->setValue(width);
}

void nuvex::commitTypedWidth()
{
    ui.spinBoxWidth->interpretText();
}

void nuvex::fileSizeStep()
{
    if (estimateWanted())
        compression();
}

void nuvex::sizeReadoutStep(QSize size)
{
    ui.statusbar->showMessage(sizeReadoutText(size), 0);
}

// With a frame, the caption tells the framed part at the scale shown, which is what
// Save Current Size writes.
void nuvex::captionReadoutStep(QSize size)
{
    ui.tabpushButton2->setText(
        captionReadoutText(document.frame().isNull() ? size : document.savedSizeAtWidth(size.width())));
}
