// The results of a Save Many run: what each file became, or why it did not.
#ifndef FENNICK_BATCHRESULTS_H
#define FENNICK_BATCHRESULTS_H

#include <QDialog>

#include "batchsave.h"
#include "ui_batchresults.h"

class BatchResults : public QDialog
{
    Q_OBJECT

public:
    // A window of its own, gone once closed.
    BatchResults(const BatchResult &result, QWidget *parent);

private slots:
    void openFolder();

private:
    void fillTable(const BatchResult &result);

    Ui::batchResults ui;
    QString folder;
};

#endif
