// The panel's file size figure: what the estimate counts, shown as it arrives, beside the original's size.
#ifndef FENNICK_ESTIMATEDISPLAY_H
#define FENNICK_ESTIMATEDISPLAY_H

#include <QObject>

#include "imagedocument.h"
#include "sizeestimator.h"
#include "ui_nuvex.h"

class QWidget;

// Shows estimator's answers in the form's file size label while Show File Size is
// checked: "File Size:  ..." while a figure is counted, the figure once it is, the
// original's size in the tooltip and a warning colour when the new file would not
// be smaller; why there is no figure, there and in the status bar, when none is
// made; and the busy pointer over window while a count runs.
class EstimateDisplay : public QObject
{
    Q_OBJECT

public:
    // The display of window, whose form is set up before estimator answers.
    EstimateDisplay(SizeEstimator &estimator, const ImageDocument &document, const Ui_nuvexClass &form,
                    QWidget *window);

    // Empties the figure, its tooltip and colour, as Show File Size is unchecked.
    void clear();

private slots:
    void showCounting();
    void showFigure(qint64 bytes);
    void showNotMade(const QString &reason);
    void showBusy(bool busy);

private:
    void showComparison(qint64 estimatedBytes);

    const ImageDocument &document;
    const Ui_nuvexClass &form;
    QWidget *window;
};

#endif
