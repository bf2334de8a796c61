/*
 * Fills a File submenu with one action per stored preset and saves the open picture's file through
 * the batch code when one is triggered. The list is rebuilt from the preset store at construction,
 * each time the menu is about to show, and after a save has run. Each action carries its preset's
 * usability as data, which later enabling and disabling reads back. The name of the last preset
 * used is kept in the settings, and the rebuild reads it to decide which action gets the shortcut.
 */
#include "presetmenu.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>

#include "batchreport.h"
#include "batchsave.h"
#include "userdialogs.h"

namespace {

const QString lastPresetKey = QStringLiteral("presets/lastUsed");
const QKeySequence lastPresetShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_P);

} // namespace

// Both this object and the menu are children of window, which deletes them. The form, document,
// work and dialogs are held by reference, so they must outlive this object.
PresetMenu::PresetMenu(QMainWindow *window, const Ui_nuvexClass &form, QAction *before, ImageDocument &document,
                       LongWork &work, UserDialogs *const &dialogs)
    : QObject(window), window(window), form(form), document(document), work(work), dialogs(dialogs),
      menu(new QMenu(tr("Save with &Preset"), window))
{
    menu->setObjectName(QStringLiteral("menuSaveWithPreset"));
    form.menu_File->insertMenu(before, menu);
    connect(menu, &QMenu::aboutToShow, this, &PresetMenu::fill);
    // Filled now as well, so that the shortcut works before the menu has first been opened.
    fill();
}

void PresetMenu::setEnabled(bool enabled)
{
    menu->setEnabled(enabled);
    // Enabling must not wake an unusable preset: with enabled true and data false, the action
    // stays greyed.
    for (QAction *action : menu->actions())
        action->setEnabled(enabled && action->data().toBool());
}

// A preset that cannot be used is listed greyed, with the reason. The last one used
// is also the window's own action, so that its shortcut works with the menu closed.
void PresetMenu::fill()
{
    const QString last = QSettings().value(lastPresetKey).toString();
    // Later: the action whose preset was just saved by, its signal still running, is among them.
    for (QAction *action : menu->actions()) {
        window->removeAction(action);
        menu->removeAction(action);
        action->deleteLater();
    }
    for (const Preset &preset : store.presets()) {
        QAction *action = menu->addAction(preset.name);
        action->setData(preset.usable());
        // A refill while the menu is disabled keeps the new actions disabled too.
        action->setEnabled(menu->isEnabled() && preset.usable());
        action->setToolTip(presetSummary(preset));
        action->setStatusTip(presetSummary(preset));
        const QString name = preset.name;
        // The name is captured by value, since preset refers into a list that is gone by the time
        // the action triggers.
        connect(action, &QAction::triggered, this, [this, name] { saveWithPreset(name); });
        if (preset.usable() && preset.name == last) {
            action->setShortcut(lastPresetShortcut);
            window->addAction(action);
        }
    }
    menu->setToolTipsVisible(true);
}

void PresetMenu::saveWithPreset(const QString &name)
{
    // Looked up again by name, as the store may have changed since the menu was filled; a preset
    // gone or no longer usable ends the command silently.
    const std::optional<Preset> preset = store.preset(name);
    const QString source = document.fileName();
    if (!preset || !preset->usable())
        return;
    if (source.isEmpty()) {
        dialogs->information(window, tr("Fennick"),
                             tr("A preset saves a file as it is: save the pasted picture first."));
        return;
    }
    const QString reason = document.reasonNotToSave();
    if (!reason.isEmpty()) {
        dialogs->information(window, tr("Fennick"), tr("Cannot save %1: %2.").arg(QFileInfo(source).fileName(), reason));
        return;
    }
    // The output place is checked only once the options themselves have passed, so one problem at
    // most is shown.
    const BatchOptions options = presetOptionsBesideEachFile(*preset, document.metadataPolicy());
    QString problem = batchOptionsProblem(options);
    if (problem.isEmpty())
        problem = outputPlaceProblem(options);
    if (!problem.isEmpty()) {
        dialogs->information(window, tr("Fennick"), tr("Cannot save with the preset %1: %2.").arg(preset->name, problem));
        return;
    }
    LongWork::Command command(tr("Saving with the preset %1...").arg(preset->name), LongWork::Command::CanStop);
    const BatchResult result = work.run(command, [&](const LongWork::Progress &progress) {
        return saveMany(batchSources({source}), options, *progress.stopFlag(), {}, progress.quitFlag());
    });
    // Remembered whatever the outcome, before the result is looked at, so a cancelled or failed
    // save also moves the shortcut to this preset.
    QSettings().setValue(lastPresetKey, preset->name);
    fill();
    // One source went in, so the first result is the one reported.
    const BatchFileResult &file = result.files.first();
    if (file.outcome == BatchFileResult::Outcome::Cancelled)
        return;
    if (!file.saved()) {
        form.statusbar->showMessage(tr("Not saved with the preset %1: %2").arg(preset->name, file.reason), 0);
        dialogs->information(window, tr("Fennick"),
                             tr("Cannot save %1 with the preset %2: %3.")
                                 .arg(QFileInfo(source).fileName(), preset->name, file.reason));
        return;
    }
    form.statusbar->showMessage(tr("Saved with the preset %1: %2 (%3 X %4, %5)")
                                    .arg(preset->name, file.output)
                                    .arg(file.outputSize.width())
                                    .arg(file.outputSize.height())
                                    .arg(byteSizeText(file.outputBytes)),
                                0);
}
