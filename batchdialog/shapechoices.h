// Save Many's shape choices: the box's ratio or size, how each picture meets it, and
// the turn after the photo's own orientation.
#ifndef FENNICK_SHAPECHOICES_H
#define FENNICK_SHAPECHOICES_H

#include <QGroupBox>

#include "batchoptions.h"

class QComboBox;
class QSettings;
class QSpinBox;

class ShapeChoices : public QGroupBox
{
    Q_OBJECT

public:
    explicit ShapeChoices(QWidget *parent = nullptr);

    // With the size rule "Box W × H", the box's size takes the ratio's place.
    void setBoxRule(bool boxRule);
    // Shows the choices options holds, as a preset gives them.
    void show(const BatchOptions &options);
    // Puts the choices into options.
    void applyTo(BatchOptions *options) const;
    // The choices as settings remember them, under the keys of the command line's
    // options (shape, box, fill, pad, anchor, rotate, flip); a value no box lists
    // falls back to the default.
    void restore(const QSettings &settings);
    void remember(QSettings &settings) const;

signals:
    // The user changed a choice.
    void changed();

private slots:
    // The anchor serves Fill, the bars' colour Pad.
    void showWhatApplies();

private:
    QComboBox *ratio;
    QSpinBox *boxWidth;
    QSpinBox *boxHeight;
    QComboBox *fit;
    QComboBox *anchor;
    QComboBox *barColour;
    QComboBox *rotate;
    QComboBox *flip;
    bool boxRule = false;
};

#endif
