#include "webpcontainer.h"

#include "vipsapi.h"

using vips::VImage;

namespace {

// The effort, timed at 600 by 450 on a loaded two-core machine (medians, alternated):
// a quality step's figure must come within 150 ms, and the file is written at the
// same effort as its figure. 4 is libwebp's own default, 67 ms; 6 saves 2.5% for
// 1.5 times as long.
constexpr int webpEffort = 4;

quint32 littleEndian32At(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return quint32(quint8(bytes.at(at + i))); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

QByteArray littleEndian32(quint32 value)
{
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    return QByteArray(bytes, 4);
}

// This libvips' WebP saver writes an EXIF chunk (resolution, orientation) even when
// told to strip, and starts the chunk with JPEG's "Exif\0\0" header, which WebP's
// has not (readers call it improper). Stripped, the chunk is taken out, and the
// extended header's flag for it; kept, it loses that header.
QByteArray withWebpExifMended(const QByteArray &webp, bool strip)
{
    constexpr char exifFlag = 0x08;
    static const QByteArray jpegExifHeader("Exif\0\0", 6);
    QByteArray out = webp.left(12);
    for (qsizetype at = 12; at + 8 <= webp.size();) {
        const qsizetype chunk = 8 + littleEndian32At(webp, at + 4);
        const qsizetype padded = chunk + (chunk & 1);
        const QByteArray type = webp.mid(at, 4);
        if (type == "EXIF" && !strip) {
            QByteArray data = webp.mid(at + 8, chunk - 8);
            if (data.startsWith(jpegExifHeader))
                data.remove(0, jpegExifHeader.size());
            out += type + littleEndian32(quint32(data.size())) + data;
            if (data.size() & 1)
                out += '\0';
        } else if (type != "EXIF") {
            out += webp.mid(at, padded);
        }
        if (type == "VP8X" && strip)
            out[out.size() - padded + 8] = char(out.at(out.size() - padded + 8) & ~exifFlag);
        at += padded;
    }
    out.replace(4, 4, littleEndian32(quint32(out.size() - 8)));
    return out;
}

} // namespace

QByteArray webpBytes(const VImage &out, int quality, bool strip)
{
    const QByteArray webp = bytesOfBlob(out.webpsave_buffer(VImage::option()
                                                            ->set("Q", qBound(0, quality, 100))
                                                            ->set("effort", webpEffort)
                                                            ->set("strip", strip)));
    return withWebpExifMended(webp, strip);
}
