/*
 * Chooses the open picture's display name and its proposed save path, each by whether the picture
 * was pasted.
 */
#include "documentnames.h"

#include <QCoreApplication>

#include "recentfiles.h"
#include "savenames.h"

QString documentName(const ImageDocument &document)
{
    // A free function has no tr() of its own, so the window class's translation context is named
    // outright.
    return document.isPasted() ? QCoreApplication::translate("nuvex", "Pasted picture") : document.fileName();
}

QString proposedPath(const ImageDocument &document, QSize savedSize, OutputFormat format)
{
    return document.isPasted() ? proposedPastedPath(lastOpenedFolder(), savedSize, format)
                               : proposedSavePath(document.fileName(), savedSize, format);
}
