#include "jpegsegments.h"

#include <QMap>

namespace {

constexpr uchar startOfScan = 0xDA, endOfImage = 0xD9, app0 = 0xE0, comment = 0xFE;

bool holds(const QByteArray &segment, uchar marker, const char *signature, int length)
{
    return uchar(segment.at(1)) == marker && segment.size() >= 4 + length
           && segment.mid(4, length) == QByteArray(signature, length);
}

// The segments a recoded JPEG keeps too, besides the EXIF block: a marker that is no
// application's or comment, JFIF's, Adobe's and the colour profile.
bool keptAsItIs(const QByteArray &segment)
{
    const uchar marker = uchar(segment.at(1));
    if ((marker < app0 || marker > app0 + 15) && marker != comment)
        return true;
    return holds(segment, app0, "JFIF\0", 5) || holds(segment, app0 + 14, "Adobe", 5)
           || holds(segment, app0 + 2, "ICC_PROFILE\0", 12);
}

// Where the coded picture that starts at from ends: after its end marker, past the
// scans and the tables between them; -1 when it is cut short.
qsizetype endOfPicture(const QByteArray &jpeg, qsizetype from)
{
    const auto *bytes = reinterpret_cast<const uchar *>(jpeg.constData());
    qsizetype at = from;
    while (at + 1 < jpeg.size()) {
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        const uchar marker = bytes[at + 1];
        // Stuffed bytes, fill bytes and restart markers belong to the coded data.
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7)) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == endOfImage)
            return at + 2;
        if (at + 4 > jpeg.size())
            return -1;
        at += 2 + (qsizetype(bytes[at + 2]) << 8 | bytes[at + 3]);
    }
    return -1;
}

} // namespace

RuledJpeg jpegUnderMetadataRules(const QByteArray &jpeg, MetadataPolicy metadata, bool upright)
{
    RuledJpeg ruled;
    if (!jpeg.startsWith("\xFF\xD8"))
        return ruled;
    QByteArray kept = jpeg.left(2);
    // The coded picture is most of it: appended once, with no growing on the way.
    kept.reserve(jpeg.size());
    bool exifSeen = false;
    qsizetype at = 2;
    for (;;) {
        // Fill bytes before a marker go; the JPEG means the same without them.
        while (at + 1 < jpeg.size() && uchar(jpeg.at(at)) == 0xFF && uchar(jpeg.at(at + 1)) == 0xFF) {
            ++at;
            ruled.changed = true;
        }
        if (at + 4 > jpeg.size() || uchar(jpeg.at(at)) != 0xFF)
            return RuledJpeg{};
        const qsizetype length = 2 + (qsizetype(uchar(jpeg.at(at + 2))) << 8 | uchar(jpeg.at(at + 3)));
        if (at + length > jpeg.size())
            return RuledJpeg{};
        const QByteArray segment = jpeg.mid(at, length);
        if (uchar(segment.at(1)) == startOfScan)
            break;
        if (holds(segment, app0 + 1, "Exif\0\0", 6) && !exifSeen) {
            exifSeen = true;
            const ExifSifting sifting = exifSiftingOf(segment.mid(4), metadata);
            if (!sifting.removesAny && !upright) {
                kept += segment;
            } else {
                const QByteArray sifted = siftedExifBlock(jpeg, metadata, upright);
                if (!sifted.isEmpty() && sifted.size() <= 65533) {
                    kept += QByteArray("\xFF\xE1", 2) + char((sifted.size() + 2) >> 8) + char((sifted.size() + 2) & 0xFF)
                            + sifted;
                }
                ruled.changed = true;
                ruled.locationRemoved = sifting.removesLocation;
            }
        } else if (keptAsItIs(segment)) {
            kept += segment;
        } else {
            ruled.changed = true;
        }
        at += length;
    }
    const qsizetype end = endOfPicture(jpeg, at);
    if (end < 0)
        return RuledJpeg{};
    kept.append(jpeg.constData() + at, end - at);
    ruled.changed = ruled.changed || end < jpeg.size();
    ruled.bytes = kept;
    return ruled;
}

QByteArray jpegColourProfile(const QByteArray &jpeg)
{
    // "ICC_PROFILE\0", the piece's number from 1 and the count, then the piece.
    constexpr int signatureLength = 12, pieceHeader = signatureLength + 2;
    QMap<int, QByteArray> pieces;
    qsizetype at = 2;
    while (jpeg.startsWith("\xFF\xD8") && at + 4 <= jpeg.size() && uchar(jpeg.at(at)) == 0xFF) {
        const qsizetype length = 2 + (qsizetype(uchar(jpeg.at(at + 2))) << 8 | uchar(jpeg.at(at + 3)));
        const QByteArray segment = jpeg.mid(at, length);
        if (uchar(segment.at(1)) == startOfScan)
            break;
        if (holds(segment, app0 + 2, "ICC_PROFILE\0", signatureLength) && segment.size() > 4 + pieceHeader)
            pieces.insert(uchar(segment.at(4 + signatureLength)), segment.mid(4 + pieceHeader));
        at += length;
    }
    QByteArray profile;
    for (const QByteArray &piece : std::as_const(pieces))
        profile += piece;
    return profile;
}
