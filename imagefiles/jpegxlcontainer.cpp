#include "jpegxlcontainer.h"

#include <QtEndian>

#include <cstring>
#include <memory>
#include <mutex>

#include <jxl/decode.h>
#include <unistd.h>

#include "vipsapi.h"

#include "enginemessages.h"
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

// The bytes of the file given to libjxl at a time, which it passes over as it skips
// the boxes it was not asked for: the codestream is never held.
constexpr qsizetype inputPiece = 1 << 20;

// The file open as descriptor, handed to decoder piece by piece from its start.
// pread leaves the descriptor's offset alone, which the engine's sources share.
class PiecewiseInput
{
public:
    PiecewiseInput(JxlDecoder *decoder, int descriptor)
        : decoder(decoder), descriptor(descriptor)
    {
    }

    // Gives decoder what it left of the last piece and the file's next bytes, or
    // closes its input at the file's end. False once the input was closed.
    bool giveMore()
    {
        if (closed)
            return false;
        piece = piece.right(qsizetype(JxlDecoderReleaseInput(decoder)));
        const qsizetype kept = piece.size();
        piece.resize(kept + inputPiece);
        const ssize_t read = ::pread(descriptor, piece.data() + kept, size_t(inputPiece), off_t(at));
        piece.resize(kept + qMax<qsizetype>(0, read));
        at += qMax<qsizetype>(0, read);
        JxlDecoderSetInput(decoder, reinterpret_cast<const uint8_t *>(piece.constData()), size_t(piece.size()));
        if (read <= 0) {
            JxlDecoderCloseInput(decoder);
            closed = true;
        }
        return true;
    }

private:
    JxlDecoder *decoder;
    int descriptor;
    qint64 at = 0;
    QByteArray piece;
    bool closed = false;
};

// Whether the box decoder has just come to is an Exif box. Without Brotli the type
// of a compressed box stays "brob", and it is passed over.
bool atExifBox(JxlDecoder *decoder, bool decompressing)
{
    JxlBoxType type;
    return JxlDecoderGetBoxType(decoder, type, decompressing ? JXL_TRUE : JXL_FALSE) == JXL_DEC_SUCCESS
           && std::memcmp(type, "Exif", 4) == 0;
}

// The EXIF block of an Exif box's content: after the offset of the TIFF header,
// which its first 4 bytes give.
QByteArray tiffDataOf(const QByteArray &content)
{
    if (content.size() < 4)
        return QByteArray();
    return content.mid(4 + qsizetype(qFromBigEndian<quint32>(content.constData())));
}

} // namespace

// The engine's JPEG XL saver writes a bare codestream without EXIF. With EXIF to
// keep, the codestream goes into the format's box container beside an Exif box,
// whose payload is the TIFF header's offset (0) and the TIFF data. Four boxes are
// written here: libjxl's own box calls would mean driving its encoder ourselves,
// beside the engine's saver that every other JPEG XL goes through.
QByteArray jpegXlBytes(const VImage &out, int quality, bool strip)
{
    // libvips 8.14 turns a quality below 5 into a distance beyond the 25 libjxl takes,
    // which libjxl refuses and then encodes at its default distance, as at quality 90:
    // the lowest qualities would give large files that look fine.
    const QByteArray codestream = bytesOfBlob(out.jxlsave_buffer(VImage::option()
                                                                 ->set("Q", qBound(lowestJpegXlQuality, quality, 100))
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
// Brotli compression of one stored as "brob". The box ends where the next one
// starts, or at the file's end.
QByteArray jpegXlExifBlock(int descriptor)
{
    const std::unique_ptr<JxlDecoder, DecoderDestroy> owned(JxlDecoderCreate(nullptr));
    JxlDecoder *decoder = owned.get();
    if (!decoder || JxlDecoderSubscribeEvents(decoder, JXL_DEC_BOX) != JXL_DEC_SUCCESS)
        return QByteArray();
    const bool decompressing = JxlDecoderSetDecompressBoxes(decoder, JXL_TRUE) == JXL_DEC_SUCCESS;
    if (!decompressing) {
        static std::once_flag told;
        std::call_once(told, [] { qCInfo(lcImageFiles) << "This libjxl has no Brotli: compressed Exif boxes are passed over"; });
    }
    PiecewiseInput input(decoder, descriptor);
    // The Exif box's content, in a buffer that grows as libjxl asks for more.
    QByteArray content;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder);
        if (!content.isEmpty() && (status == JXL_DEC_BOX || status == JXL_DEC_SUCCESS))
            return tiffDataOf(content.left(content.size() - qsizetype(JxlDecoderReleaseBoxBuffer(decoder))));
        if (status == JXL_DEC_NEED_MORE_INPUT && input.giveMore())
            continue;
        if (status == JXL_DEC_BOX && atExifBox(decoder, decompressing)) {
            content.resize(1 << 16);
            JxlDecoderSetBoxBuffer(decoder, reinterpret_cast<uint8_t *>(content.data()), size_t(content.size()));
        } else if (status == JXL_DEC_BOX_NEED_MORE_OUTPUT) {
            const qsizetype written = content.size() - qsizetype(JxlDecoderReleaseBoxBuffer(decoder));
            if (written >= largestExifBox)
                return tiffDataOf(content);
            content.resize(qMin(largestExifBox, content.size() * 2));
            JxlDecoderSetBoxBuffer(decoder, reinterpret_cast<uint8_t *>(content.data()) + written,
                                   size_t(content.size() - written));
        } else if (status != JXL_DEC_BOX) {
            // No Exif box, or the file ends before the one there is: what was read
            // of it is not the block.
            return QByteArray();
        }
    }
}
