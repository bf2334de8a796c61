// The texts that report sizes to the user: of the shown image and of its JPEG.
#ifndef FENNICK_READOUTS_H
#define FENNICK_READOUTS_H

#include <QSize>
#include <QString>

#include "outputformat.h"

QString sizeReadoutText(QSize size);     // status bar
QString captionReadoutText(QSize size);  // the Save Current Size button

// A byte count in kilobytes of 1000, two decimals, no grouping: "123.46".
QString kilobytesText(qint64 bytes);

// The file size text of the estimate: "File Size:  " + bytes / 1000 with two decimals + "K".
QString fileSizeText(qint64 bytes);
// The file size text while the estimate is still being counted: "File Size:  ...".
QString fileSizeCountingText();

// The tooltip of the estimate, comparing it with the file's own size:
// "Original: 4913.03K, -97%". Empty when either size is unknown.
QString fileSizeComparisonText(qint64 originalBytes, qint64 estimatedBytes);

// Whether saving would give a file no smaller than the original.
bool jpegWouldNotShrink(qint64 originalBytes, qint64 estimatedBytes);

// A file's size as the Compare window's caption gives it: in K as the file size
// figure ("123.46K"), or in MB from 1000K up ("12.35MB").
QString compactSizeText(qint64 bytes);
// How much smaller a file of newBytes is than one of originalBytes, in whole
// percent; negative when it is larger.
int percentSmaller(qint64 originalBytes, qint64 newBytes);

// Where a save proposes to write: "<source base name>-<W>x<H>.jpg" in the source's
// folder, or with the usual extension of another format.
QString proposedSavePath(const QString &source, QSize savedSize, OutputFormat format = OutputFormat::Jpeg);

#endif
