/*
 * Lets the user pick a preset from a combo box, change the stored presets through a menu and
 * gather a list of outputs. The store holds the presets; the combo box and the output list hold
 * names, which chosenPreset() and outputs() look up when asked. Picking a preset emits
 * presetChosen() for the dialog to take over, and compareWith() later shows whether the dialog's
 * choices still match it. Menu actions change the store and refill the box, whose rows are a copy;
 * a refusal is told through tellProblem().
 */
#include "presetbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>

#include "userdialogs.h"

// currentChoices is called at each save, not here, so what it refers to must outlive this widget,
// as must dialogs, held by reference.
PresetBox::PresetBox(UserDialogs &dialogs, std::function<BatchOptions()> currentChoices, QWidget *parent)
    : QWidget(parent), dialogs(dialogs), currentChoices(std::move(currentChoices)), box(new QComboBox(this)),
      changedNote(new QLabel(tr("(changed)"), this)), outputList(new QListWidget(this))
{
    box->setObjectName(QStringLiteral("presetBox"));
    changedNote->setObjectName(QStringLiteral("presetChangedNote"));
    changedNote->hide();
    outputList->setObjectName(QStringLiteral("outputList"));
    // One row of presets side by side, to keep the dialog on a small screen.
    outputList->setFlow(QListView::LeftToRight);
    outputList->setWrapping(false);
    outputList->setFixedHeight(box->sizeHint().height() + 6);
    outputList->setToolTip(tr("Each file is saved once for each preset listed, all from one read of it."));

    auto *menuButton = new QToolButton(this);
    menuButton->setObjectName(QStringLiteral("presetMenuButton"));
    menuButton->setText(tr("Presets"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(menuButton);
    menu->addAction(tr("Save as Preset..."), this, &PresetBox::saveAsPreset)->setObjectName(QStringLiteral("savePreset"));
    menu->addAction(tr("Rename Preset..."), this, &PresetBox::renamePreset)->setObjectName(QStringLiteral("renamePreset"));
    menu->addAction(tr("Delete Preset"), this, &PresetBox::deletePreset)->setObjectName(QStringLiteral("deletePreset"));
    menu->addAction(tr("Restore the shipped presets"), this, &PresetBox::restoreShipped)
        ->setObjectName(QStringLiteral("restorePresets"));
    menuButton->setMenu(menu);

    auto *addButton = new QPushButton(tr("Add Output"), this);
    addButton->setObjectName(QStringLiteral("addOutputButton"));
    addButton->setToolTip(tr("Adds the preset chosen to the outputs."));
    auto *removeButton = new QPushButton(tr("Remove Output"), this);
    removeButton->setObjectName(QStringLiteral("removeOutputButton"));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *presetLabel = new QLabel(tr("&Preset:"), this);
    presetLabel->setBuddy(box);
    layout->addWidget(presetLabel, 0, 0);
    layout->addWidget(box, 0, 1);
    layout->addWidget(changedNote, 0, 2);
    layout->addWidget(menuButton, 0, 3);
    auto *outputsLabel = new QLabel(tr("&Outputs:"), this);
    outputsLabel->setBuddy(outputList);
    layout->addWidget(outputsLabel, 1, 0);
    layout->addWidget(outputList, 1, 1, 1, 3);
    layout->addWidget(addButton, 0, 4);
    layout->addWidget(removeButton, 1, 4);
    layout->setColumnStretch(1, 1);

    fillBox(QString());
    // activated comes from the user's picks alone, so setCurrentIndex() in fillBox() emits no
    // presetChosen() and leaves the dialog's choices as they are.
    connect(box, &QComboBox::activated, this, &PresetBox::chosen);
    connect(addButton, &QPushButton::clicked, this, &PresetBox::addOutput);
    connect(removeButton, &QPushButton::clicked, this, &PresetBox::removeOutput);
}

// The presets that cannot be used are listed greyed, with the reason.
void PresetBox::fillBox(const QString &selected)
{
    box->clear();
    // The first row added to an empty box becomes current, so None stays chosen when selected is
    // empty or matches no preset.
    box->addItem(tr("None: the choices below"));
    // A QComboBox keeps its rows in a QStandardItemModel unless given another model; its items are
    // the way to grey a single row.
    auto *model = qobject_cast<QStandardItemModel *>(box->model());
    for (const Preset &preset : store.presets()) {
        box->addItem(preset.name, preset.name);
        QStandardItem *item = model->item(box->count() - 1);
        item->setToolTip(presetSummary(preset));
        if (!preset.usable())
            item->setEnabled(false);
        if (preset.name == selected)
            box->setCurrentIndex(box->count() - 1);
    }
    changedNote->hide();
}

std::optional<Preset> PresetBox::chosenPreset() const
{
    // The None row carries no data, so its name comes out empty and gives no preset; its visible
    // text is never taken for a name.
    const QString name = box->currentData().toString();
    return name.isEmpty() ? std::nullopt : store.preset(name);
}

QList<Preset> PresetBox::outputs() const
{
    // Looked up at each call, so an output uses its preset as the store has it now; a name not
    // found adds nothing.
    QList<Preset> listed;
    for (int row = 0; row < outputList->count(); ++row)
        if (const std::optional<Preset> preset = store.preset(outputList->item(row)->text()))
            listed.append(*preset);
    return listed;
}

void PresetBox::compareWith(const BatchOptions &choices)
{
    const std::optional<Preset> preset = chosenPreset();
    // Both sides get the preset's own setsPlace, so they are compared on the same terms. With None
    // chosen there is nothing to differ from and the note hides.
    changedNote->setVisible(preset && presetKeysOf(choices, preset->setsPlace)
                                          != presetKeysOf(preset->options, preset->setsPlace));
}

void PresetBox::chosen(int)
{
    if (const std::optional<Preset> preset = chosenPreset())
        emit presetChosen(*preset);
    // Done last, so that a compareWith() run while presetChosen() is handled cannot leave the note
    // showing.
    changedNote->hide();
}

void PresetBox::tellProblem(const QString &problem)
{
    // An empty problem means success, so callers may hand over the store's answer unchecked.
    if (!problem.isEmpty())
        dialogs.information(window(), tr("Fennick"), tr("Cannot change the presets: %1.").arg(problem));
}

void PresetBox::saveAsPreset()
{
    const std::optional<QString> name = dialogs.line(window(), tr("Save as Preset"), tr("Name of the preset:"),
                                                     box->currentData().toString());
    if (!name)
        return;
    // The choices are taken after the name is given. If the store refuses, the box is not refilled
    // and keeps the preset it showed.
    const QString problem = store.save(name->trimmed(), currentChoices(), true);
    tellProblem(problem);
    if (problem.isEmpty())
        fillBox(name->trimmed());
}

void PresetBox::renamePreset()
{
    const std::optional<Preset> preset = chosenPreset();
    if (!preset || preset->shipped) {
        tellProblem(tr("choose one of your own presets to rename"));
        return;
    }
    const std::optional<QString> name = dialogs.line(window(), tr("Rename Preset"), tr("New name:"), preset->name);
    if (!name)
        return;
    const QString problem = store.rename(preset->name, name->trimmed());
    tellProblem(problem);
    if (problem.isEmpty())
        fillBox(name->trimmed());
}

void PresetBox::deletePreset()
{
    const std::optional<Preset> preset = chosenPreset();
    if (!preset) {
        tellProblem(tr("choose a preset to delete"));
        return;
    }
    tellProblem(store.remove(preset->name));
    fillBox(QString());
}

void PresetBox::restoreShipped()
{
    // Taken before the store changes, so the same name can be chosen again afterwards.
    const std::optional<Preset> preset = chosenPreset();
    store.restoreShipped();
    fillBox(preset ? preset->name : QString());
}

void PresetBox::addOutput()
{
    const std::optional<Preset> preset = chosenPreset();
    if (!preset || !preset->usable()) {
        tellProblem(tr("choose a preset to add to the outputs"));
        return;
    }
    // A preset is listed once, as a second row would make outputs() return it twice.
    if (outputList->findItems(preset->name, Qt::MatchExactly).isEmpty())
        outputList->addItem(preset->name);
}

void PresetBox::removeOutput()
{
    // The rows go; the presets they name stay in the store.
    qDeleteAll(outputList->selectedItems());
}
