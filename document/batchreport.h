// The texts that report a Save Many run: in the results window and on the command line.
#ifndef FENNICK_BATCHREPORT_H
#define FENNICK_BATCHREPORT_H

#include <QElapsedTimer>
#include <QMutex>
#include <QString>

#include "batchsave.h"
#include "longwork.h"
#include "readouts.h"

// "Saved 12 of 16 files to /photos/small.", or "Saved 12 of 16 files beside their originals."
QString batchSavedText(const BatchResult &result);
// In a dry run: "Would save 12 of 16 files to /photos/small; nothing was written.", or
// "... beside their originals; ...".
QString batchWouldSaveText(const BatchResult &result);
// "48.2 MB before, 1.31 MB after: 97% smaller.", over the files saved.
QString batchTotalsText(const BatchResult &result);
// "4000 X 3000"; empty for an empty size.
QString dimensionsText(QSize size);
// How much smaller the output is than its source, "97% smaller", or why it was not saved.
QString batchSavingText(const BatchFileResult &file);
// One line for a file: "a.jpg (4000 X 3000, 4.2 MB) -> out/a.jpg (600 X 450, 85 KB): 98% smaller",
// "b.png: not saved: could not be read: ..." or "c.jpg: skipped: the name is taken";
// names are printable().
QString batchFileLine(const BatchFileResult &file);
// In a dry run, what a file would become: "a.jpg -> out/a.jpg (JPEG, 600 X 450, 85 KB)",
// "... (JPEG, 4000 X 3000, 2.1 MB): the original, copied: the new file was not
// smaller", or as batchFileLine() for a file that would not be saved.
QString batchPlannedLine(const BatchFileResult &file);
// name with its control characters (a newline, an escape) written out as "\n",
// "\x1b", so that a file's name stays on its own line and cannot steer a terminal.
QString printable(const QString &name);
// The image engine's own words about a file, indented to stand under its line; empty
// when there are none.
QString batchDetailLines(const BatchFileResult &file);

// "About 40 seconds left", "About 3 minutes left".
QString timeLeftText(qint64 milliseconds);
// What a running batch says: "12 of 36", the file being written, and once three
// files are done (the first start the engine and warm the disk cache), the time left.
QString batchProgressText(int done, int total, const QString &writing, qint64 elapsedMs);

// Tells a batch's progress to the command that runs it as the batch goes, from the
// batch's threads, in the order it counts: the count only ever goes up.
class BatchProgressReport
{
public:
    BatchProgressReport(int total, const LongWork::Progress &progress);
    // For saveMany().
    BatchFileEvents events();

private:
    void tell(const QString &startedSource, int finished);

    const int total;
    const LongWork::Progress &progress;
    QMutex lock;
    int done = 0;
    QString writing;
    QElapsedTimer clock;
};

#endif
