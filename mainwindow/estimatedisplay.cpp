#include "estimatedisplay.h"

#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>

#include "readouts.h"

EstimateDisplay::EstimateDisplay(SizeEstimator &estimator, const ImageDocument &document, const Ui_nuvexClass &form,
                                 QWidget *window)
    : QObject(window), document(document), form(form), window(window)
{
    connect(&estimator, &SizeEstimator::counting, this, &EstimateDisplay::showCounting);
    connect(&estimator, &SizeEstimator::figureReady, this, &EstimateDisplay::showFigure);
    connect(&estimator, &SizeEstimator::notMade, this, &EstimateDisplay::showNotMade);
    connect(&estimator, &SizeEstimator::busyChanged, this, &EstimateDisplay::showBusy);
}

void EstimateDisplay::clear()
{
    form.labelTest->setText(QString());
    showComparison(-1);
}

// Until the figure arrives the label says it is being counted.
void EstimateDisplay::showCounting()
{
    if (!form.checkBoxShowCompression->isChecked())
        return;
    form.labelTest->setText(fileSizeCountingText());
    showComparison(-1);
}

void EstimateDisplay::showFigure(qint64 bytes)
{
    if (!form.checkBoxShowCompression->isChecked())
        return;
    form.labelTest->setText(bytes < 0 ? QString() : fileSizeText(bytes));
    showComparison(bytes);
}

// Said wherever it is looked for, also while the Compare window alone wants the figure.
void EstimateDisplay::showNotMade(const QString &reason)
{
    form.statusbar->showMessage(reason, 0);
    if (!form.checkBoxShowCompression->isChecked())
        return;
    // A reason is longer than a figure: it wraps within the panel's width.
    form.labelTest->setWordWrap(true);
    form.labelTest->setText(reason);
}

// The pointer shows that the program is busy while a figure is counted.
void EstimateDisplay::showBusy(bool busy)
{
    if (busy)
        window->setCursor(Qt::BusyCursor);
    else
        window->unsetCursor();
}

// Tells whether shrinking pays: the original size in the tooltip, and a warning
// colour when the new file would not be smaller. -1 clears both.
void EstimateDisplay::showComparison(qint64 estimatedBytes)
{
    static const QColor warningTextColour(192, 28, 28);
    const qint64 originalBytes = estimatedBytes < 0 ? -1 : document.fileBytes();
    form.labelTest->setToolTip(fileSizeComparisonText(originalBytes, estimatedBytes));
    QPalette palette; // an empty palette inherits every colour from the panel
    if (wouldNotShrink(originalBytes, estimatedBytes))
        palette.setColor(QPalette::WindowText, warningTextColour);
    form.labelTest->setPalette(palette);
}
