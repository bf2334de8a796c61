// libvips' C and C++ API. glib's headers underneath use "signals" as a name, which
// Qt defines as a keyword, so the keyword is put aside while they are read.
#ifndef FENNICK_VIPSAPI_H
#define FENNICK_VIPSAPI_H

#pragma push_macro("signals")
#undef signals
#include <vips/vips8>
#pragma pop_macro("signals")

#include <QByteArray>

// Takes a blob the engine made (an encoder's output) over and frees it.
inline QByteArray bytesOfBlob(VipsBlob *blob)
{
    size_t length = 0;
    const void *data = vips_blob_get(blob, &length);
    QByteArray bytes(static_cast<const char *>(data), qsizetype(length));
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

#endif
