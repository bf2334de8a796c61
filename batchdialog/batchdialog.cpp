/*
 * Gathers files and choices for a batch save and runs it. The form's widgets hold most choices:
 * options() reads them afresh for the comparison with the preset, the note on the output folder
 * and the run, while remembered settings and a chosen preset are written into the same widgets.
 * Their signals keep dependent widgets in step, so the order of setting them matters throughout.
 * The metadata policy and each format's quality live beside the form. accept() checks every
 * output, remembers the choices, hides the dialog, saves through LongWork and opens the results.
 */
#include "batchdialog.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSettings>

#include "batchreport.h"
#include "batchresults.h"
#include "longwork.h"
#include "batchnames.h"
#include "outputformat.h"
#include "presetbox.h"
#include "scaling.h"
#include "screenfit.h"
#include "userdialogs.h"

namespace {

// The size rules in the order the form lists them.
const SizeRule listedRules[] = {SizeRule::ShorterSide, SizeRule::LongerSide, SizeRule::Width,
                                SizeRule::Height,      SizeRule::Percent,    SizeRule::KeepSize};
// As with the size rules, an entry's place here must be its place in the form's box. The settings
// store that place, so a reordered list changes what a remembered choice means.
const OnClash listedClashes[] = {OnClash::AddNumber, OnClash::Skip, OnClash::Replace};
const OutputPlace listedPlaces[] = {OutputPlace::OneFolder, OutputPlace::BesideEachOriginal};
const IfLarger listedIfLarger[] = {IfLarger::CopyOriginal, IfLarger::Skip, IfLarger::SaveAnyway};

// Used both to open the group and as the prefix of a full key in addFolder, so the two reach the
// same settings.
const QString settingsGroup = QStringLiteral("saveMany");
// Below settingsGroup.
const QString qualitiesGroup = QStringLiteral("qualities");

// The entry of a list that a box's index names; the first, the default, for an index
// outside it.
template <typename Choice, size_t Count>
Choice listedChoice(const Choice (&listed)[Count], int index)
{
    // A box with nothing selected gives -1, which ends at the first entry. In listedRules, 5 is
    // KeepSize, while 6 and -1 both give ShorterSide.
    return index >= 0 && size_t(index) < Count ? listed[index] : listed[0];
}

// A choice remembered as its place in a box's list: one outside the list, from an
// older or edited settings file, falls back to the first, the default.
void restoreIndex(QComboBox *box, const QVariant &remembered)
{
    // A missing or unreadable value converts to 0, so a first run gets the first entry as well.
    const int index = remembered.toInt();
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

} // namespace

// The order counts: the controls are connected before the remembered choices are restored, so that
// restoring them drives the same slots as a click, and the size is measured last, once the texts
// and files are in place. metadata starts equal to windowMetadata and differs only once a preset
// changes it.
BatchDialog::BatchDialog(const QStringList &files, MetadataPolicy metadata, LongWork &work, UserDialogs &dialogs,
                         QWidget *parent)
    : QDialog(parent), work(work), dialogs(dialogs), metadata(metadata), windowMetadata(metadata)
{
    ui.setupUi(this);
    setWindowModality(Qt::WindowModal);
    addPresetBox();
    connectControls();
    restoreChoices();
    showMetadataPolicy();
    startWith(localNamesOf(files));
    fitOptionsToScreen();
}

void BatchDialog::startWith(const QList<QByteArray> &names)
{
    addGivenNames(names);
    // A remembered folder wins over the proposal. For a file /photos/a.jpg this proposes /photos;
    // for a folder /photos/trip it also proposes /photos, the parent, and not the folder being
    // read.
    if (ui.outputFolder->text().isEmpty() && !names.isEmpty())
        ui.outputFolder->setText(QFileInfo(QFile::decodeName(names.first())).absolutePath());
}

// The options beside the files scroll where the screen is too short for them; where
// it is not, the dialog opens as tall as they are. Save and Cancel stay below both,
// in view.
void BatchDialog::fitOptionsToScreen()
{
    // Room for the vertical scroll bar is added, so that its appearance does not take width from
    // the options and make them scroll sideways.
    ui.optionsScrollArea->setMinimumWidth(ui.optionsPanel->sizeHint().width()
                                          + ui.optionsScrollArea->verticalScrollBar()->sizeHint().width());
    // Raised only for the measurement: sizeHint() then counts the options at full height. It is
    // put back to 0 below, since otherwise the dialog could not be made shorter than its options.
    ui.optionsScrollArea->setMinimumHeight(ui.optionsPanel->sizeHint().height());
    const QSize whole = sizeHint();
    ui.optionsScrollArea->setMinimumHeight(0);
    // Takes the smaller of the two for width and height separately.
    resize(whole.boundedTo(roomForWindow(screen(), this).size()));
}

// Placed over the main window, then kept inside the screen with its frame.
void BatchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    keepOnScreen(this);
}

// Called once; a second call would connect each slot twice. Qt runs slots in the order they were
// connected, so the dependent widgets are updated here before the comparison with the preset,
// connected last, reads the form.
void BatchDialog::connectControls()
{
    connect(ui.addFilesButton, &QPushButton::clicked, this, &BatchDialog::addFiles);
    connect(ui.addFolderButton, &QPushButton::clicked, this, &BatchDialog::addFolder);
    connect(ui.removeButton, &QPushButton::clicked, this, &BatchDialog::removeSelected);
    connect(ui.chooseFolderButton, &QPushButton::clicked, this, &BatchDialog::chooseOutputFolder);
    connect(ui.sizeRule, &QComboBox::currentIndexChanged, this, &BatchDialog::sizeRuleChosen);
    connect(ui.outputPlace, &QComboBox::currentIndexChanged, this, &BatchDialog::outputPlaceChosen);
    connect(ui.outputFolder, &QLineEdit::textChanged, this, &BatchDialog::showOutputInsideInput);
    connect(ui.qualityChoice, &QRadioButton::toggled, this, &BatchDialog::showWhetherQualityApplies);
    connect(ui.formatBox, &QComboBox::currentIndexChanged, this, &BatchDialog::showWhetherQualityApplies);
    connect(ui.formatBox, &QComboBox::currentIndexChanged, this, &BatchDialog::formatChosen);
    connect(ui.qualityBox, &QSpinBox::valueChanged, this, &BatchDialog::qualityChosen);
    connect(ui.underKbChoice, &QRadioButton::toggled, ui.underKbBox, &QSpinBox::setEnabled);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &BatchDialog::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &BatchDialog::reject);
    // A list view gets its drops through its viewport, not the widget itself, so the viewport is
    // what must accept them and be watched.
    ui.fileList->viewport()->setAcceptDrops(true);
    ui.fileList->viewport()->installEventFilter(this);
    // toggled is not sent for a button that merely starts unchecked, so the starting state is set
    // by hand.
    ui.underKbBox->setEnabled(false);
    // Any choice changed from the preset's shows "(changed)".
    for (QGroupBox *group : {ui.sizeGroup, ui.qualityGroup, ui.namesGroup}) {
        // Found by type, so a control added to one of these groups in the form is watched without
        // a change here, provided it is of one of the four kinds.
        for (auto *box : group->findChildren<QComboBox *>())
            connect(box, &QComboBox::currentIndexChanged, this, &BatchDialog::showWhetherPresetChanged);
        for (auto *box : group->findChildren<QSpinBox *>())
            connect(box, &QSpinBox::valueChanged, this, &BatchDialog::showWhetherPresetChanged);
        for (auto *line : group->findChildren<QLineEdit *>())
            connect(line, &QLineEdit::textChanged, this, &BatchDialog::showWhetherPresetChanged);
        for (auto *button : group->findChildren<QAbstractButton *>())
            connect(button, &QAbstractButton::toggled, this, &BatchDialog::showWhetherPresetChanged);
    }
}

// Above every choice, which it fills.
void BatchDialog::addPresetBox()
{
    // The function reads the form at the moment it is called. The dialog is the box's parent and
    // so outlives it, which keeps the captured pointer valid.
    presetBox = new PresetBox(dialogs, [this] { return options(); }, this);
    ui.dialogLayout->insertWidget(0, presetBox);
    connect(presetBox, &PresetBox::presetChosen, this, &BatchDialog::fillChoices);
}

// Setting a widget sends the same signals as a user's change, so the comparison may run on a
// half-filled form. The call at the end settles it, and is needed anyway because metadata has no
// widget to signal for it.
void BatchDialog::fillChoices(const Preset &preset)
{
    const BatchOptions &chosen = preset.options;
    // A choice the list lacks gives the list's length, one past the last index.
    const auto indexIn = [](const auto &listed, auto choice) {
        return int(std::find(std::begin(listed), std::end(listed), choice) - std::begin(listed));
    };
    ui.sizeRule->setCurrentIndex(indexIn(listedRules, chosen.sizeRule));
    // Called directly because no signal comes when the index stays the same. It must precede the
    // value: while the maximum is still a percentage's 100, a width of 1600 would be cut to 100.
    sizeRuleChosen(ui.sizeRule->currentIndex());
    ui.sizeValue->setValue(chosen.sizeValue);
    ui.neverEnlarge->setChecked(chosen.neverEnlarge);
    // The format first: the quality box follows it, then takes the preset's quality
    // for that format.
    ui.formatBox->setCurrentIndex(int(outputFormats().indexOf(chosen.format)));
    ui.qualityBox->setValue(chosen.quality);
    // 0 means no limit, and the box then keeps its number. Below, lossless goes before a limit,
    // and a limit before plain quality.
    if (chosen.underKb > 0)
        ui.underKbBox->setValue(chosen.underKb);
    (chosen.lossless ? ui.losslessChoice : chosen.underKb > 0 ? ui.underKbChoice : ui.qualityChoice)->setChecked(true);
    ui.ifLarger->setCurrentIndex(indexIn(listedIfLarger, chosen.ifLarger));
    ui.namePattern->setText(chosen.namePattern);
    ui.onClash->setCurrentIndex(indexIn(listedClashes, chosen.onClash));
    ui.dateChoice->setCurrentIndex(chosen.keepDates ? 0 : 1);
    metadata = chosen.metadata;
    showMetadataPolicy();
    // A preset that names no place leaves the place, folders and subfolder choice as they are on
    // the form.
    if (preset.setsPlace) {
        ui.outputPlace->setCurrentIndex(indexIn(listedPlaces, chosen.place));
        if (chosen.place == OutputPlace::OneFolder)
            ui.outputFolder->setText(chosen.outputFolder);
        ui.besideFolder->setText(chosen.besideFolder);
        ui.keepSubfolders->setChecked(chosen.keepSubfolders);
    }
    showWhetherPresetChanged();
}

void BatchDialog::showWhetherPresetChanged()
{
    // Null until addPresetBox has stored the box.
    if (presetBox)
        presetBox->compareWith(options());
}

// The result has at least one entry, which accept() relies on: with no preset listed as an output,
// the form itself is the single output.
QList<BatchOptions> BatchDialog::outputs() const
{
    const BatchOptions chosen = options();
    QList<BatchOptions> made;
    for (const Preset &preset : presetBox->outputs())
        made.append(optionsOfPreset(preset, chosen));
    return made.isEmpty() ? QList<BatchOptions>{chosen} : made;
}

void BatchDialog::restoreChoices()
{
    QSettings settings;
    settings.beginGroup(settingsGroup);
    const BatchOptions defaults;
    // The first item added to an empty box becomes current and runs formatChosen before the
    // remembered qualities are read. That is why the format is set, and formatChosen called, again
    // below.
    for (OutputFormat format : outputFormats())
        ui.formatBox->addItem(outputFormatName(format));
    restoreIndex(ui.sizeRule, settings.value(QStringLiteral("sizeRule")));
    sizeRuleChosen(ui.sizeRule->currentIndex());
    // sizeRuleChosen has just set the maximum and whether a number applies. For the shorter side,
    // whose number is fixed, a remembered one would overwrite it.
    if (ui.sizeValue->isEnabled())
        ui.sizeValue->setValue(settings.value(QStringLiteral("sizeValue"), defaults.sizeValue).toInt());
    ui.neverEnlarge->setChecked(settings.value(QStringLiteral("neverEnlarge"), defaults.neverEnlarge).toBool());
    // Before the format, whose selection asks for the quality remembered for it.
    qualities.restore(settings, qualitiesGroup);
    // Stored as a key, not as a place in the list, so a changed order of formats does no harm. An
    // unknown or missing key gives the default format.
    ui.formatBox->setCurrentIndex(int(outputFormats().indexOf(
        outputFormatFromKey(settings.value(QStringLiteral("format")).toString()).value_or(defaults.format))));
    formatChosen();
    ui.underKbBox->setValue(settings.value(QStringLiteral("underKb"), ui.underKbBox->value()).toInt());
    // With neither of these two remembered, the choice the form starts with stays.
    if (settings.value(QStringLiteral("underKbChosen"), false).toBool())
        ui.underKbChoice->setChecked(true);
    if (settings.value(QStringLiteral("losslessChosen"), false).toBool())
        ui.losslessChoice->setChecked(true);
    restoreIndex(ui.ifLarger, settings.value(QStringLiteral("ifLarger")));
    ui.namePattern->setText(settings.value(QStringLiteral("namePattern"), defaults.namePattern).toString());
    ui.keepSubfolders->setChecked(settings.value(QStringLiteral("keepSubfolders"), defaults.keepSubfolders).toBool());
    restoreIndex(ui.onClash, settings.value(QStringLiteral("onClash")));
    ui.dateChoice->setCurrentIndex(settings.value(QStringLiteral("keepDates"), defaults.keepDates).toBool() ? 0 : 1);
    ui.outputFolder->setText(settings.value(QStringLiteral("outputFolder")).toString());
    restoreIndex(ui.outputPlace, settings.value(QStringLiteral("outputPlace")));
    // Called directly, since restoring index 0 over index 0 sends no signal and the folder rows
    // would keep the form's starting state.
    outputPlaceChosen(ui.outputPlace->currentIndex());
    ui.besideFolder->setText(settings.value(QStringLiteral("besideFolder")).toString());
}

// The keys must match those restoreChoices reads. accept() calls this after its checks, so neither
// a cancelled dialog nor refused choices replace what was remembered. The metadata policy is not
// stored: it comes from the window each time.
void BatchDialog::rememberChoices() const
{
    QSettings settings;
    settings.beginGroup(settingsGroup);
    settings.setValue(QStringLiteral("sizeRule"), ui.sizeRule->currentIndex());
    // A disabled box holds a fixed or unused number; skipping it keeps the last number the user
    // could set.
    if (ui.sizeValue->isEnabled())
        settings.setValue(QStringLiteral("sizeValue"), ui.sizeValue->value());
    settings.setValue(QStringLiteral("neverEnlarge"), ui.neverEnlarge->isChecked());
    qualities.remember(settings, qualitiesGroup);
    settings.setValue(QStringLiteral("format"), outputFormatKey(chosenFormat()));
    settings.setValue(QStringLiteral("underKb"), ui.underKbBox->value());
    settings.setValue(QStringLiteral("underKbChosen"), ui.underKbChoice->isChecked());
    settings.setValue(QStringLiteral("losslessChosen"), ui.losslessChoice->isChecked());
    settings.setValue(QStringLiteral("ifLarger"), ui.ifLarger->currentIndex());
    settings.setValue(QStringLiteral("namePattern"), ui.namePattern->text());
    settings.setValue(QStringLiteral("keepSubfolders"), ui.keepSubfolders->isChecked());
    settings.setValue(QStringLiteral("onClash"), ui.onClash->currentIndex());
    settings.setValue(QStringLiteral("keepDates"), ui.dateChoice->currentIndex() == 0);
    settings.setValue(QStringLiteral("outputFolder"), ui.outputFolder->text());
    settings.setValue(QStringLiteral("outputPlace"), ui.outputPlace->currentIndex());
    settings.setValue(QStringLiteral("besideFolder"), ui.besideFolder->text());
}

void BatchDialog::showMetadataPolicy()
{
    // Compares values, not where they came from: a preset that asks for the window's own policy
    // gets the window's wording.
    if (metadata != windowMetadata) {
        ui.metadataNote->setText(metadata == MetadataPolicy::RemoveAll
                                     ? tr("Metadata: none is kept, as the preset says.")
                                     : tr("Metadata: the date, camera and exposure are kept, never the location, as "
                                          "the preset says."));
        return;
    }
    ui.metadataNote->setText(metadata == MetadataPolicy::RemoveAll
                                 ? tr("Metadata: none is kept, as Options, Remove All Metadata is checked.")
                                 : tr("Metadata: the date, camera and exposure are kept, never the location, as "
                                      "Options, Remove All Metadata is not checked."));
}

// The shorter side's size is fixed, a percentage goes to 100, and keeping the size
// asks for no number.
void BatchDialog::sizeRuleChosen(int rule)
{
    const SizeRule chosen = listedChoice(listedRules, rule);
    const bool percent = chosen == SizeRule::Percent;
    ui.sizeValue->setEnabled(chosen != SizeRule::ShorterSide && chosen != SizeRule::KeepSize);
    // Lowering the maximum cuts the number at once: 1600 pixels becomes 100 %, and going back to
    // pixels leaves 100.
    ui.sizeValue->setMaximum(percent ? 100 : largestOutputSide);
    ui.sizeValue->setSuffix(percent ? tr(" %") : tr(" pixels"));
    // After the maximum, which would otherwise still be 100 on coming from a percentage.
    if (chosen == SizeRule::ShorterSide)
        ui.sizeValue->setValue(saveShorterSide);
    // A percentage of at most 100 and the kept size cannot enlarge, so the choice would have no
    // effect.
    ui.neverEnlarge->setEnabled(chosen != SizeRule::Percent && chosen != SizeRule::KeepSize);
}

void BatchDialog::showWhetherQualityApplies()
{
    ui.qualityBox->setEnabled(ui.qualityChoice->isChecked() && !outputFormatEntry(chosenFormat()).lossless);
}

// The quality box follows the format as the panel's does (FormatQualities).
void BatchDialog::formatChosen()
{
    {
        // Setting the box runs qualityChosen, which would record the program's number as the
        // user's choice for this format. The inner braces end the guard as soon as the box is set.
        const QScopedValueRollback<bool> byTheProgram(settingQualityBox, true);
        ui.qualityBox->setValue(qualities.qualityOnChangingTo(chosenFormat()));
    }
    // Needed even if the number stays the same: no valueChanged comes then, yet the tooltip
    // depends on the format too.
    showQualityLook();
}

void BatchDialog::qualityChosen(int quality)
{
    showQualityLook();
    // Only a change from outside formatChosen is recorded, under the format selected at that
    // moment. A preset's quality, set in fillChoices, counts as such a change.
    if (!settingQualityBox)
        qualities.choose(chosenFormat(), quality);
}

void BatchDialog::showQualityLook()
{
    ui.qualityBox->setToolTip(jpegLookText(chosenFormat(), ui.qualityBox->value()));
}

// The output folder's row serves one folder, the folder beside each the other choice.
void BatchDialog::outputPlaceChosen(int place)
{
    const bool oneFolder = listedChoice(listedPlaces, place) == OutputPlace::OneFolder;
    ui.outputFolder->setEnabled(oneFolder);
    ui.chooseFolderButton->setEnabled(oneFolder);
    ui.besideFolder->setEnabled(!oneFolder);
    ui.keepSubfolders->setEnabled(oneFolder);
    // The note depends on the place as well as the folder's text, and a change of place leaves the
    // text alone.
    showOutputInsideInput();
}

void BatchDialog::showOutputInsideInput()
{
    const QString note = outputInsideInputText(sources(), options());
    ui.outputInsideNote->setText(note);
    ui.outputInsideNote->setVisible(!note.isEmpty());
}

// The box lists the formats in the order outputFormats() gives them.
OutputFormat BatchDialog::chosenFormat() const
{
    // With nothing selected the index is -1, and value() then gives Jpeg instead of reading
    // outside the list.
    return outputFormats().value(ui.formatBox->currentIndex(), OutputFormat::Jpeg);
}

BatchOptions BatchDialog::options() const
{
    BatchOptions chosen;
    chosen.sizeRule = listedChoice(listedRules, ui.sizeRule->currentIndex());
    chosen.sizeValue = ui.sizeValue->value();
    chosen.neverEnlarge = ui.neverEnlarge->isChecked();
    chosen.quality = ui.qualityBox->value();
    chosen.format = chosenFormat();
    // 0 stands for no limit, as fillChoices reads it; the box's number counts only while its
    // choice is selected.
    chosen.underKb = ui.underKbChoice->isChecked() ? ui.underKbBox->value() : 0;
    chosen.namePattern = ui.namePattern->text();
    chosen.keepSubfolders = ui.keepSubfolders->isChecked();
    chosen.onClash = listedChoice(listedClashes, ui.onClash->currentIndex());
    chosen.lossless = ui.losslessChoice->isChecked();
    chosen.ifLarger = listedChoice(listedIfLarger, ui.ifLarger->currentIndex());
    chosen.metadata = metadata;
    chosen.place = listedChoice(listedPlaces, ui.outputPlace->currentIndex());
    chosen.keepDates = ui.dateChoice->currentIndex() == 0;
    chosen.outputFolder = ui.outputFolder->text();
    // Spaces around the name are dropped, so a field of spaces alone comes out empty.
    chosen.besideFolder = ui.besideFolder->text().trimmed();
    return chosen;
}

// The folder is tried before anything is read, so that a folder that cannot be
// written is told at once, not after every picture has been decoded.
void BatchDialog::accept()
{
    const QList<BatchOptions> chosen = outputs();
    QString problem;
    // The tests of problem keep the first one found, and later checks are skipped. Each output is
    // checked alone, then all of them together, and only then are the places tried.
    for (const BatchOptions &output : chosen)
        if (problem.isEmpty())
            problem = batchOptionsProblem(output);
    if (problem.isEmpty())
        problem = batchOutputsProblem(chosen);
    for (const BatchOptions &output : chosen)
        if (problem.isEmpty())
            problem = outputPlaceProblem(output);
    // Nothing has been remembered or hidden yet, so the user can correct the choices and try
    // again.
    if (!problem.isEmpty()) {
        dialogs.information(this, tr("Fennick"), tr("Cannot save the files: %1.").arg(problem));
        return;
    }
    rememberChoices();
    hide();
    QList<BatchSource> listed = sources();
    // Each output's pass works on the list the one before it returned, so the final list has been
    // through all of them. Its size is the total the progress shows.
    for (const BatchOptions &output : chosen)
        listed = sourcesForBatch(listed, output);
    LongWork::Command command(batchProgressText(0, int(listed.size()), QString(), 0), LongWork::Command::CanStop);
    command.title = tr("Save Many");
    // Cancel stops before the next file; the files being written still finish,
    // unless the window closes.
    command.stoppingText = tr("Stopping once the files being written are done...");
    bool windowClosed = false;
    const BatchResult result = work.run(command, [&](const LongWork::Progress &progress) {
        BatchProgressReport report(int(listed.size()), progress);
        BatchResult saved = saveMany(listed, chosen, *progress.stopFlag(), report.events(), progress.quitFlag());
        // Read once saveMany has returned and before the progress object goes, as the results
        // window below depends on it.
        windowClosed = progress.quitFlag()->load();
        return saved;
    });
    // Only cancelled files count against a whole run: one that failed does not, and an empty
    // result counts as whole. Set before QDialog::accept(), so that it can be read once the dialog
    // finishes.
    ranWhole = std::none_of(result.files.begin(), result.files.end(), [](const BatchFileResult &file) {
        return file.outcome == BatchFileResult::Outcome::Cancelled;
    });
    // The user has left the window, and with it the results.
    if (!windowClosed) {
        // Given the main window as parent, not this dialog, so that the results do not go away
        // with it.
        auto *results = new BatchResults(result, parentWidget());
        results->show();
    }
    // The base class's accept closes the dialog as accepted; calling this class's own would start
    // the run again.
    QDialog::accept();
}

void BatchDialog::addFolder()
{
    QSettings settings;
    // Starts in the folder last added, or in the current directory the first time.
    const QString lastFolder = settings.value(settingsGroup + QStringLiteral("/lastAddedFolder"), QDir::currentPath()).toString();
    const QString folder = dialogs.existingDirectory(this, tr("Add Folder"), lastFolder);
    if (folder.isEmpty())
        return;
    // Stored at once, so the folder is remembered even if the dialog is cancelled later.
    settings.setValue(settingsGroup + QStringLiteral("/lastAddedFolder"), folder);
    addGiven({folder});
}

void BatchDialog::chooseOutputFolder()
{
    const QString folder = dialogs.existingDirectory(this, tr("Save the files to..."), ui.outputFolder->text());
    // An empty answer means the user cancelled, and the old folder stays. Setting the text renews
    // the note about the output folder through textChanged.
    if (!folder.isEmpty())
        ui.outputFolder->setText(folder);
}
