// The names the saves propose, and the name a typed one should have to hold a JPEG.
#ifndef FENNICK_SAVENAMES_H
#define FENNICK_SAVENAMES_H

#include <QString>

// Where Save Under Size proposes to write: "<source base name>-under-<N>KB.jpg" in
// the source's folder.
QString proposedUnderSizePath(const QString &source, int kilobytes);

// The name with ".jpg" when path's extension names another image type (".png",
// ".webp", ".gif", ".tif", ".heic", ".avif", ".bmp"), whose name a JPEG would
// belie; empty for any other name, and for one without an extension.
QString jpegNameInstead(const QString &path);

#endif
