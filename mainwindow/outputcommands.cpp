// The window's output commands, which run the save commands (savecommands.h) and show
// what they changed: Save (600 X 450), Save Current Size, Save Losslessly, Save Under
// Size, Save Many; the file size estimate's request; and Help, About.
#include "nuvex.h"

#include "about.h"

// After the save the view shows the saved picture, and the width box, caption and
// estimate follow it, so that Save Current Size then writes what its caption says.
void nuvex::save()
{
    QImage savedImage;
    const QString path = saves.saveShorterSide450(&savedImage);
    if (path.isEmpty())
        return;
    document.showSaved(savedImage);
    labelSizeStep(savedImage);
    pixmapStep(savedImage);
    widthStep(savedImage);
    ui.statusbar->showMessage(tr("Saved:") + QStringLiteral(" ") + path, 0);
}

void nuvex::saveCurrent()
{
    commitTypedWidth();
    saves.saveAtWidth(ui.label->width());
}

void nuvex::saveLosslessly()
{
    saves.saveLosslessly();
}

// The dialog starts empty; its Add Files... and Add Folder... ask for the files.
void nuvex::saveMany()
{
    saves.saveMany(QStringList());
}

// The quality and the width found show in the panel, and then what was saved.
void nuvex::saveUnderSize()
{
    commitTypedWidth();
    const int width = ui.label->width();
    const std::optional<SaveCommands::UnderSizeSaved> saved = saves.saveUnderSize(width);
    if (!saved)
        return;
    setQualityBox(saved->found.quality);
    if (saved->found.saved.size.width() != width)
        setWidthBox(saved->found.saved.size.width());
    saves.showUnderSizeSaved(*saved);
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
    estimateDisplay.clear();
    ui.labelTest->setEnabled(false);
}

// The size is counted in memory, from the same bytes Save Current Size would write
// (SizeEstimator), and shown as it comes (EstimateDisplay). While the window is being
// resized, the figure follows once the resizing has paused, so that the picture
// keeps up with the window's edge.
void nuvex::showFileSizeEstimate(int quality)
{
    estimator.request({ui.label->width(), quality, outputFormat()},
                      resizing ? SizeEstimator::Start::AfterPause : SizeEstimator::Start::Now);
}

void nuvex::about()
{
    About dialog(nullptr);
    dialog.exec();
}
