// The texts that report a Save Many run: in the results window and on the command line.
#ifndef FENNICK_BATCHREPORT_H
#define FENNICK_BATCHREPORT_H

#include <QString>

#include "batchsave.h"

// "Saved 12 of 16 files to /photos/small."
QString batchSavedText(const BatchResult &result);
// "48.2 MB before, 1.31 MB after: 97% smaller.", over the files saved.
QString batchTotalsText(const BatchResult &result);
// A byte count in KB, MB or GB of 1000, whichever keeps it between 1 and 1000.
QString byteSizeText(qint64 bytes);
// "4000 X 3000"; empty for an empty size.
QString dimensionsText(QSize size);
// How much smaller the output is than its source, "97%", or why it was not saved.
QString batchSavingText(const BatchFileResult &file);
// One line for a file: "a.jpg (4000 X 3000, 4.2 MB) -> out/a.jpg (600 X 450, 85 KB): 98% smaller",
// or "b.png: not saved: could not be read: ...".
QString batchFileLine(const BatchFileResult &file);

#endif
