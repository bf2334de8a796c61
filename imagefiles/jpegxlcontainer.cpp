#include "jpegxlcontainer.h"

#include "vipsapi.h"

#include "exifblock.h"

using vips::VImage;

namespace {

// The effort, timed at 600 by 450 on a loaded two-core machine (medians, alternated):
// a quality step's figure must come within 150 ms, and the file is written at the
// same effort as its figure. 5 takes 92 ms against 280 at libjxl's default of 7, and
// needs no more bytes for JPEG 85's SSIM (51.0% of JPEG's against 51.3%).
constexpr int jpegXlEffort = 5;

QByteArray bigEndian32(quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

QByteArray box(const char *type, const QByteArray &payload)
{
    return bigEndian32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload;
}

} // namespace

// The engine's JPEG XL saver writes a bare codestream without EXIF. With EXIF to
// keep, the codestream goes into the format's box container beside an Exif box,
// whose payload is the TIFF header's offset (0) and the TIFF data. Four boxes are
// written here: libjxl's own box calls would mean driving its encoder ourselves,
// beside the engine's saver that every other JPEG XL goes through.
QByteArray jpegXlBytes(const VImage &out, int quality, bool strip)
{
    const QByteArray codestream = bytesOfBlob(out.jxlsave_buffer(VImage::option()
                                                                 ->set("Q", qBound(0, quality, 100))
                                                                 ->set("effort", jpegXlEffort)
                                                                 ->set("strip", strip)));
    QByteArray exif = strip ? QByteArray() : rebuiltExifBlock(out);
    if (exif.startsWith(QByteArray("Exif\0\0", 6)))
        exif.remove(0, 6);
    if (exif.isEmpty())
        return codestream;
    static const QByteArray signature("\0\0\0\x0cJXL \r\n\x87\n", 12);
    return signature + box("ftyp", QByteArray("jxl \0\0\0\0jxl ", 12)) + box("Exif", bigEndian32(0) + exif)
           + box("jxlc", codestream);
}
