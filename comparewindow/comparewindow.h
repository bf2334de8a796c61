// The Compare window: the picture Save Current Size would write beside the original,
// following the main window's width, quality and file.
#ifndef FENNICK_COMPAREWINDOW_H
#define FENNICK_COMPAREWINDOW_H

#include <QWidget>

#include "imagedocument.h"
#include "ui_comparewindow.h"

class CompareWindow : public QWidget
{
    Q_OBJECT

public:
    // A window of its own that closes with owner.
    explicit CompareWindow(QWidget *owner);

public slots:
    // A new JPEG is being made: the caption says so until it is ready.
    void showCounting();
    void showPreview(const SavePreview &preview);
    void setQuality(int quality);

signals:
    // The user chose a quality in the window's own box.
    void qualityChanged(int quality);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addZoomControls();

    Ui_compareWindow ui;
};

#endif
