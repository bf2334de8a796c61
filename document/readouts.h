// The texts that report sizes to the user: of the shown image, of its files, and
// how much a save changes a file.
#ifndef FENNICK_READOUTS_H
#define FENNICK_READOUTS_H

#include <QLocale>
#include <QSize>
#include <QString>

#include "outputformat.h"
#include "sizetexts.h"

QString sizeReadoutText(QSize size);     // status bar
QString captionReadoutText(QSize size);  // the Save Current Size button

// A byte count in kilobytes of 1000, two decimals in the locale's digits, no
// grouping: "1885.64", "1885,64" in German.
QString kilobytesText(qint64 bytes, const QLocale &locale = QLocale());

// The file size text of the estimate: "File Size:  " + bytes / 1000 with two decimals + "K".
QString fileSizeText(qint64 bytes, const QLocale &locale = QLocale());
// The file size text while the estimate is still being counted: "File Size:  ...".
QString fileSizeCountingText();

// The tooltip of the estimate, comparing it with the file's own size:
// "Original: 4.91 MB; this file: 97% smaller". Empty when either size is unknown.
QString fileSizeComparisonText(qint64 originalBytes, qint64 estimatedBytes);

// Whether saving, in whichever format, would give a file no smaller than the original.
bool wouldNotShrink(qint64 originalBytes, qint64 estimatedBytes);

// How a file of newBytes compares with one of originalBytes: "97% smaller", "6%
// larger", "the same size". It says 100% or 0% only when that is exact: a cut of
// 99.7% is "99% smaller", a growth of 0.2% "1% larger". Empty when originalBytes is
// unknown.
QString sizeChangeText(qint64 originalBytes, qint64 newBytes, const QLocale &locale = QLocale());

#endif
