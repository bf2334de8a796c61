// The names the saves propose, and the name a typed one should have for what it holds.
#ifndef FENNICK_SAVENAMES_H
#define FENNICK_SAVENAMES_H

#include <QSize>
#include <QString>

#include "outputformat.h"

// Where a save proposes to write: "<source base name>-<W>x<H>.jpg" in the source's
// folder, or with the usual extension of another format.
QString proposedSavePath(const QString &source, QSize savedSize, OutputFormat format = OutputFormat::Jpeg);

// Where Save Under Size proposes to write: "<source base name>-under-<N>KB.jpg" in
// the source's folder, or with the usual extension of another format.
QString proposedUnderSizePath(const QString &source, int kilobytes, OutputFormat format = OutputFormat::Jpeg);

// Where the saves of a pasted picture propose to write: "pasted-<W>x<H>.jpg" in
// folder, or with the usual extension of another format.
QString proposedPastedPath(const QString &folder, QSize savedSize, OutputFormat format = OutputFormat::Jpeg);

// The name with format's usual extension when path's extension names another image
// type (".png", ".webp", ".gif", ".tif", ".heic", ".avif", ".bmp", ".jpg", ...), whose
// name a file in format would belie; empty for any other name, for one without an
// extension, and for one whose extension is format's own.
QString nameForFormatInstead(const QString &path, OutputFormat format = OutputFormat::Jpeg);

// The name a batch gives an output whose pattern was filled in as filled: the same,
// or "image" where it would be empty, "." or "..", hidden, or hold a folder
// separator, so that every output lands in its folder under a name that shows.
QString outputBaseName(const QString &filled);

#endif
