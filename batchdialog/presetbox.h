// Save Many's presets: the box that fills every choice from one, and the list of outputs.
#ifndef FENNICK_PRESETBOX_H
#define FENNICK_PRESETBOX_H

#include <QWidget>

#include <functional>

#include "presets.h"

class QComboBox;
class QLabel;
class QListWidget;
class UserDialogs;

class PresetBox : public QWidget
{
    Q_OBJECT

public:
    // currentChoices gives the dialog's choices, which Save as Preset... keeps.
    PresetBox(UserDialogs &dialogs, std::function<BatchOptions()> currentChoices, QWidget *parent);

    // The presets of the Outputs list, each an output of every file; none when the
    // dialog's own choices make the one output.
    QList<Preset> outputs() const;

public slots:
    // Shows "(changed)" when choices differ from the preset chosen.
    void compareWith(const BatchOptions &choices);

signals:
    // The dialog's choices are to become the preset's.
    void presetChosen(const Preset &preset);

private slots:
    void chosen(int index);
    void saveAsPreset();
    void renamePreset();
    void deletePreset();
    void restoreShipped();
    void addOutput();
    void removeOutput();

private:
    void fillBox(const QString &selected);
    std::optional<Preset> chosenPreset() const;
    // Says why, when a change to the presets did not happen.
    void tellProblem(const QString &problem);

    UserDialogs &dialogs;
    std::function<BatchOptions()> currentChoices;
    PresetStore store;
    QComboBox *box;
    QLabel *changedNote;
    QListWidget *outputList;
};

#endif
