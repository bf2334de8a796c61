// The names the window gives the open picture, and those it proposes for its saves.
#ifndef FENNICK_DOCUMENTNAMES_H
#define FENNICK_DOCUMENTNAMES_H

#include <QSize>
#include <QString>

#include "imagedocument.h"

// Its file's path or, for a pasted picture, "Pasted picture".
QString documentName(const ImageDocument &document);

// Where a save of a picture of savedSize in format proposes to write: beside the
// original, or in the folder last used for a pasted picture.
QString proposedPath(const ImageDocument &document, QSize savedSize, OutputFormat format);

#endif
