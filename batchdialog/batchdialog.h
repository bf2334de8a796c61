// The Save Many dialog: the files, the size, quality and names, then the run.
#ifndef FENNICK_BATCHDIALOG_H
#define FENNICK_BATCHDIALOG_H

#include <QDialog>
#include <QStringList>

#include "batchsave.h"
#include "formatqualities.h"
#include "ui_batchdialog.h"

class LongWork;
class PresetBox;
struct Preset;
class ShapeChoices;
class UserDialogs;

class BatchDialog : public QDialog
{
    Q_OBJECT

public:
    // Starts with files (folders are taken as every image in them) and the
    // choices of the last run; metadata is the policy the window's option sets. The
    // batch runs as a command of work.
    BatchDialog(const QStringList &files, MetadataPolicy metadata, LongWork &work, UserDialogs &dialogs,
                QWidget *parent);

    // Lists the files and folders given by their own bytes, as the constructor lists
    // files, the output folder proposed beside the first.
    void startWith(const QList<QByteArray> &names);
    // Lists these too, as they were listed before: what a dialog cancelled had.
    void listAlso(const QList<BatchSource> &listed);
    QList<BatchSource> sources() const;
    // Whether the files listed were saved, every one of them that could be: false
    // after Cancel, in the dialog or during the run.
    bool ranToTheEnd() const { return ranWhole; }
    BatchOptions options() const;
    OutputFormat chosenFormat() const;

public slots:
    // Saves the files as chosen, with a progress dialog, then shows the results;
    // when the choices cannot work, says why and stays open.
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void addFiles();
    void addFolder();
    void removeSelected();
    void chooseOutputFolder();
    void sizeRuleChosen(int rule);
    void outputPlaceChosen(int place);
    // The quality box serves the quality choice, for a format that has a quality.
    void showWhetherQualityApplies();
    // The quality box shows the format's quality; one the user sets is the format's.
    void formatChosen();
    void qualityChosen(int quality);
    // Says when the output folder lies inside a folder added.
    void showOutputInsideInput();
    // Every choice becomes the preset's; the place too, when it names one.
    void fillChoices(const Preset &preset);
    void showWhetherPresetChanged();

private:
    void addShapeChoices();
    void connectControls();
    void fitOptionsToScreen();
    void restoreChoices();
    void rememberChoices() const;
    void showMetadataPolicy();
    void addGiven(const QStringList &filesAndFolders);
    void addGivenNames(const QList<QByteArray> &filesAndFolders);
    void addSources(const QList<BatchSource> &added);
    void showFileTotals();
    void addPresetBox();
    // The options of each output: one for each preset of the Outputs list, or the choices made.
    QList<BatchOptions> outputs() const;
    void showQualityLook();

    Ui::batchDialog ui;
    LongWork &work;
    UserDialogs &dialogs;
    MetadataPolicy metadata;
    // What the window's option sets, which a preset's metadata choice replaces.
    const MetadataPolicy windowMetadata;
    PresetBox *presetBox = nullptr;
    // Files Fennick made, left out of the folders added.
    int leftOutAsOurs = 0;
    bool ranWhole = false;
    FormatQualities qualities;
    // Set while the program sets the quality box.
    bool settingQualityBox = false;
    ShapeChoices *shapes;
};

#endif
