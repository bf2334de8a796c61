// The Compare window: the picture Save Current Size would write beside the original,
// following the file size estimate of the main window's width, quality and file.
#ifndef FENNICK_COMPAREWINDOW_H
#define FENNICK_COMPAREWINDOW_H

#include <QWidget>

#include "sizeestimator.h"
#include "ui_comparewindow.h"

class CompareWindow : public QWidget
{
    Q_OBJECT

public:
    // A window of its own that closes with owner, showing what estimator counts.
    CompareWindow(SizeEstimator &estimator, QWidget *owner);

public slots:
    // A new file is being made: the caption says so until it is ready.
    void showCounting();
    void showPreview(const SavePreview &preview);
    void setQuality(int quality);

signals:
    // The user chose a quality in the window's own box.
    void qualityChanged(int quality);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void addZoomControls();
    void addKeys();
    void placeOnScreen(QWidget *owner);

    Ui_compareWindow ui;
    SizeEstimator &estimator;
};

#endif
