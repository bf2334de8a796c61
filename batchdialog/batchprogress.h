// Running a Save Many batch from a window: a progress dialog that counts, names
// and times the files, and cancels.
#ifndef FENNICK_BATCHPROGRESS_H
#define FENNICK_BATCHPROGRESS_H

#include <QString>

#include "batchsave.h"

class QWidget;

// Runs the batch on a worker thread while a window-modal progress dialog over
// parent shows "12 of 36", the file being written, and, once three files are done,
// the time left. Cancel stops it before the next file.
BatchResult runBatchWithProgress(const QList<BatchSource> &sources, const BatchOptions &options, QWidget *parent);

// "About 40 seconds left", "About 3 minutes left".
QString timeLeftText(qint64 milliseconds);

#endif
