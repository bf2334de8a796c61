#include "jpegxlcontainer.h"

#include <QtEndian>

#include <cstring>
#include <memory>

#include <jxl/decode.h>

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

struct DecoderDestroy
{
    void operator()(JxlDecoder *decoder) const { JxlDecoderDestroy(decoder); }
};

// Larger than any EXIF block the engine itself would take.
constexpr qsizetype largestExifBox = 1 << 23;

// The content of the box decoder has just come to, in a buffer that grows as libjxl
// asks for more, up to largestExifBox bytes; of a file cut short, what it holds.
QByteArray currentBoxContent(JxlDecoder *decoder)
{
    QByteArray content(1 << 16, '\0');
    qsizetype written = 0;
    for (;;) {
        JxlDecoderSetBoxBuffer(decoder, reinterpret_cast<uint8_t *>(content.data()) + written,
                               size_t(content.size() - written));
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder);
        written = content.size() - qsizetype(JxlDecoderReleaseBoxBuffer(decoder));
        // The next box, or the file's end, finishes this one.
        if (status != JXL_DEC_BOX_NEED_MORE_OUTPUT || content.size() >= largestExifBox)
            return content.left(written);
        content.resize(qMin(largestExifBox, content.size() * 2));
    }
}

// The content of the first Exif box decoder, given a whole file and told of each
// box, comes to; empty when there is none.
QByteArray exifBoxContent(JxlDecoder *decoder)
{
    while (JxlDecoderProcessInput(decoder) == JXL_DEC_BOX) {
        JxlBoxType type;
        if (JxlDecoderGetBoxType(decoder, type, JXL_TRUE) == JXL_DEC_SUCCESS && std::memcmp(type, "Exif", 4) == 0)
            return currentBoxContent(decoder);
    }
    return QByteArray();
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

// The engine's JPEG XL loader reads no EXIF. libjxl finds the box, and undoes the
// Brotli compression of one stored as "brob".
QByteArray jpegXlExifBlock(const QByteArray &file)
{
    const std::unique_ptr<JxlDecoder, DecoderDestroy> decoder(JxlDecoderCreate(nullptr));
    if (!decoder || JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BOX) != JXL_DEC_SUCCESS
        || JxlDecoderSetDecompressBoxes(decoder.get(), JXL_TRUE) != JXL_DEC_SUCCESS
        || JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t *>(file.constData()), size_t(file.size()))
               != JXL_DEC_SUCCESS)
        return QByteArray();
    JxlDecoderCloseInput(decoder.get());
    const QByteArray content = exifBoxContent(decoder.get());
    // The box starts with the offset of the TIFF header after these 4 bytes.
    if (content.size() < 4)
        return QByteArray();
    return content.mid(4 + qsizetype(qFromBigEndian<quint32>(content.constData())));
}
