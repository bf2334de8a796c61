// Memory for whole decoded pictures.
#ifndef FENNICK_PIXELMEMORY_H
#define FENNICK_PIXELMEMORY_H

#include <QImage>
#include <QSize>

// An uninitialised image of size and format, as QImage(size, format) makes, but
// with the memory of a large one advised for the kernel's 2 MB pages: filling
// 100 MB of fresh 4 KB pages takes a page fault each, which on some virtual
// machines costs more than decoding the JPEG. A null image when memory runs out.
QImage newImage(QSize size, QImage::Format format);

#endif
