/*
 * Builds picture files in memory that are small on disk but declare, or unpack to, far more than
 * their size. Small writers for numbers, chunks and bit fields are put together into PNG, ICO,
 * WebP, TIFF, GIF and JPEG XL files; zlib supplies the deflated runs and libjpeg writes the JPEGs.
 * Each builder takes the dimension that makes its file costly, such as side, frames, pages or
 * scans. table() calls most of them with fixed numbers and pairs each result with a file name and,
 * where it matters, the kind of save to try.
 */
#include "bombs.h"

#include <QtEndian>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace bombs {

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

// The low byte comes first and bits above the given width are cut off: 6000 in two bytes is 70 17
// in hex.
QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[i] = char((value >> (8 * i)) & 0xff);
    return out;
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    // The checksum covers the type and the data but not the length, as PNG requires.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()));
    return bigEndian32(quint32(data.size())) + typed + bigEndian32(quint32(crc));
}

// count bytes of fill deflated as one zlib stream, a megabyte at a time: zeros and
// runs cost Z_RLE nearly nothing to find.
QByteArray deflatedRun(qint64 count, char fill)
{
    z_stream stream{};
    // Window bits of 15, not negative, give the stream the zlib header and checksum that PNG's
    // IDAT and zTXt chunks need.
    deflateInit2(&stream, 9, Z_DEFLATED, 15, 9, Z_RLE);
    const std::vector<char> block(1 << 20, fill);
    std::vector<char> out(1 << 20);
    QByteArray deflated;
    qint64 left = count;
    int flush = Z_NO_FLUSH;
    do {
        const qint64 now = qMin<qint64>(left, qint64(block.size()));
        left -= now;
        // Z_FINISH goes with the last block only. 25,000,000 bytes take 23 full blocks and a 24th
        // of 882,752. A count of 0 still makes one pass, which writes a valid empty stream.
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.data()));
        stream.avail_in = uInt(now);
        // A full output buffer means deflate may hold more, so it is called again with the same
        // flush value until it leaves room.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            deflated.append(out.data(), qsizetype(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return deflated;
}

// The filtered rows of an RGBA picture of side x side, one filter byte a row, in
// the seven passes of Adam7 when interlaced.
qint64 rgbaRowBytes(int side, bool interlaced)
{
    if (!interlaced)
        return qint64(side) * (1 + qint64(side) * 4);
    // Each pass is its first column, first row, column step and row step.
    static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    qint64 bytes = 0;
    for (const auto &pass : passes) {
        const qint64 width = (side - pass[0] + pass[2] - 1) / pass[2];
        const qint64 height = (side - pass[1] + pass[3] - 1) / pass[3];
        // A pass without pixels has no rows and so no filter bytes. At side 1 the second pass is
        // (1 - 4 + 7) / 8 = 0 wide, and counting its row would make the data longer than the
        // picture calls for.
        if (width > 0 && height > 0)
            bytes += height * (1 + width * 4);
    }
    return bytes;
}

QByteArray rgbaPng(int side, bool interlaced)
{
    QByteArray header = bigEndian32(quint32(side)) + bigEndian32(quint32(side));
    header += QByteArray::fromHex("0806");                 // 8 bits, RGBA
    header += QByteArray(2, '\0') + char(interlaced ? 1 : 0); // deflate, adaptive filters
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
           + pngChunk("IDAT", deflatedRun(rgbaRowBytes(side, interlaced), '\0')) + pngChunk("IEND", QByteArray());
}

// Writes bits, lowest first, as WebP's lossless format reads them.
class BitWriter
{
public:
    void put(quint32 value, int bits)
    {
        for (int i = 0; i < bits; ++i) {
            // A value may straddle bytes. After the 8-bit signature, 16382 in 14 bits fills the
            // second byte with fe and the low six bits of the third, and the next value starts at
            // that byte's bit 6.
            if (used % 8 == 0)
                bytes.append('\0');
            if (value & (1u << i))
                bytes[bytes.size() - 1] = char(bytes.back() | char(1 << (used % 8)));
            ++used;
        }
    }
    QByteArray bytes;

private:
    int used = 0;
};

// A lossless picture of width x height whose every code has a single symbol, zero:
// each pixel costs no bits, and the decoder still writes every one.
QByteArray losslessPicture(int width, int height)
{
    BitWriter bits;
    bits.put(0x2f, 8);
    // The sizes are stored less one in 14 bits, so width and height must be from 1 to 16384.
    bits.put(quint32(width - 1), 14);
    bits.put(quint32(height - 1), 14);
    bits.put(0, 1); // alpha unused
    bits.put(0, 3); // version
    bits.put(0, 1); // no transform
    bits.put(0, 1); // no colour cache
    bits.put(0, 1); // no meta codes
    // The format has five prefix codes for each group. Their 20 bits follow 43 bits of header, so
    // the picture takes 63 bits, or 8 bytes, whatever its size.
    for (int code = 0; code < 5; ++code) {
        bits.put(1, 1); // simple code
        bits.put(0, 1); // one symbol
        bits.put(0, 1); // of one bit
        bits.put(0, 1); // symbol 0
    }
    return bits.bytes;
}

QByteArray riffChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk = QByteArray(type) + littleEndian(quint32(data.size()), 4) + data;
    // Chunks start at even offsets. The pad byte is not counted in the chunk's size field, but an
    // enclosing chunk or file does count it.
    if (data.size() % 2)
        chunk.append('\0');
    return chunk;
}

QByteArray webpFile(const QByteArray &chunks)
{
    // The RIFF size counts the four letters WEBP and the chunks, but not the eight bytes before
    // them.
    return QByteArray("RIFF") + littleEndian(quint32(4 + chunks.size()), 4) + QByteArray("WEBP") + chunks;
}

QByteArray extendedHeader(int width, int height, quint8 flags)
{
    return riffChunk("VP8X", QByteArray(1, char(flags)) + QByteArray(3, '\0') + littleEndian(quint32(width - 1), 3)
                                 + littleEndian(quint32(height - 1), 3));
}

QByteArray tiffEntry(quint16 tag, quint16 type, quint32 value)
{
    // The count is 1, so the value sits in the entry itself. With the low byte first, a 16-bit
    // value may be written as 32 bits and still be read correctly.
    return littleEndian(tag, 2) + littleEndian(type, 2) + littleEndian(1, 4) + littleEndian(value, 4);
}

// A JPEG of size, every sample mid grey, of one component (grey) or three (RGB),
// baseline or in the scans given.
QByteArray flatJpeg(QSize size, int components, const std::vector<jpeg_scan_info> &scans)
{
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    // The standard error handler ends the process on a fatal error, so no call below returns a
    // failure to check.
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char *buffer = nullptr;
    unsigned long length = 0;
    // With a null buffer libjpeg allocates the memory itself, and the caller has to free it once
    // the bytes are copied.
    jpeg_mem_dest(&encoder, &buffer, &length);
    encoder.image_width = JDIMENSION(size.width());
    encoder.image_height = JDIMENSION(size.height());
    encoder.input_components = components;
    encoder.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 75, TRUE);
    if (!scans.empty()) {
        // This has to come after jpeg_set_defaults, which clears the scan script. The encoder
        // keeps only the pointer, so scans must live until compression has finished.
        encoder.scan_info = scans.data();
        encoder.num_scans = int(scans.size());
    }
    jpeg_start_compress(&encoder, TRUE);
    std::vector<JSAMPLE> row(size_t(size.width()) * size_t(components), 128);
    JSAMPROW rows[1] = {row.data()};
    while (encoder.next_scanline < encoder.image_height)
        jpeg_write_scanlines(&encoder, rows, 1);
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(length));
    free(buffer);
    return bytes;
}

} // namespace

QByteArray interlacedPng(int side)
{
    return rgbaPng(side, true);
}

QByteArray flatPng(int side)
{
    return rgbaPng(side, false);
}

QByteArray iconHolding(const QByteArray &png)
{
    // The width and height bytes stay 0, which stands for 256 in an icon; the PNG inside carries
    // its own, larger size. The image starts at 22, after the 6-byte header and this one entry.
    QByteArray entry(16, '\0');
    entry[4] = 1;
    entry[6] = 32;
    return QByteArray::fromHex("000001000100") + entry.left(8) + littleEndian(quint32(png.size()), 4)
           + littleEndian(6 + 16, 4) + png;
}

QByteArray paddedLosslessWebp(int side, int fileBytes)
{
    const QByteArray picture = riffChunk("VP8L", losslessPicture(side, side));
    const QByteArray header = extendedHeader(side, side, 0);
    // The 12 is the file header and the 8 is the padding chunk's own header. For 300,000 bytes
    // this leaves 299,946, and the file comes out at exactly 300,000. A fileBytes too small for
    // the rest gives an empty padding chunk and a larger file.
    const int padding = qMax(0, fileBytes - 12 - int(header.size() + picture.size()) - 8);
    return webpFile(header + riffChunk("PADD", QByteArray(padding & ~1, '\0')) + picture);
}

QByteArray animatedWebp(int side, int frames)
{
    const quint8 animation = 0x02;
    QByteArray chunks = extendedHeader(side, side, animation);
    chunks += riffChunk("ANIM", QByteArray(4, '\0') + littleEndian(0, 2));
    const QByteArray picture = riffChunk("VP8L", losslessPicture(side, side));
    const QByteArray frame = littleEndian(0, 3) + littleEndian(0, 3) + littleEndian(quint32(side - 1), 3)
                             + littleEndian(quint32(side - 1), 3) + littleEndian(100, 3) + QByteArray(1, '\0');
    // Every frame covers the whole canvas yet takes 40 bytes, so 3000 frames of 4000 x 4000 make a
    // file of 120,044 bytes.
    const QByteArray oneFrame = riffChunk("ANMF", frame + picture);
    chunks.reserve(chunks.size() + oneFrame.size() * frames);
    for (int i = 0; i < frames; ++i)
        chunks += oneFrame;
    return webpFile(chunks);
}

QByteArray manyPageTiff(int pages)
{
    enum : quint16 { Short = 3, Long = 4 };
    const int entries = 9;
    const int pageBytes = 2 + entries * 12 + 4 + 2; // the directory, then its pixel and a pad byte
    QByteArray tiff = QByteArray("II*\0", 4) + littleEndian(8, 4);
    for (int page = 0; page < pages; ++page) {
        // Offsets count from the start of the file, so this is taken before the page is appended.
        // The first page is at 8, its pixel at 122 and the next page at 124, which is 8 plus the
        // 116 of pageBytes.
        const quint32 at = quint32(tiff.size());
        const quint32 pixelAt = at + 2 + entries * 12 + 4;
        tiff += littleEndian(entries, 2);
        // TIFF wants the tags in ascending order, and their number must equal entries, from which
        // the offsets are worked out.
        tiff += tiffEntry(256, Short, 1) + tiffEntry(257, Short, 1) + tiffEntry(258, Short, 8)
                + tiffEntry(259, Short, 1) + tiffEntry(262, Short, 1) + tiffEntry(273, Long, pixelAt)
                + tiffEntry(277, Short, 1) + tiffEntry(278, Short, 1) + tiffEntry(279, Long, 1);
        // Each directory points to the next one; 0 ends the chain.
        tiff += littleEndian(page + 1 < pages ? at + pageBytes : 0, 4);
        tiff += QByteArray::fromHex("8000");
    }
    return tiff;
}

QByteArray pngWithInflatingText(qint64 inflatedBytes)
{
    // Chunks of 25 MB each: below the 50 MB that libpng is told to inflate at most.
    const qint64 perChunk = 25 * 1000 * 1000;
    QByteArray header = bigEndian32(16) + bigEndian32(16) + QByteArray::fromHex("0800000000"); // 8-bit grey
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
    // The last chunk takes what is left: 60 MB would become chunks of 25, 25 and 10.
    for (qint64 left = inflatedBytes; left > 0; left -= perChunk)
        png += pngChunk("zTXt", QByteArray("Comment\0\0", 9) + deflatedRun(qMin(left, perChunk), 'A'));
    png += pngChunk("IDAT", deflatedRun(16 * 17, '\0'));
    return png + pngChunk("IEND", QByteArray());
}

QByteArray flatGreyJpeg(int side)
{
    return flatJpeg(QSize(side, side), 1, {});
}

QByteArray jpegWithManyScans(QSize size, int refinements)
{
    std::vector<jpeg_scan_info> scans;
    const auto scan = [&](std::vector<int> components, int first, int last, int high, int low) {
        jpeg_scan_info info{};
        info.comps_in_scan = int(components.size());
        for (size_t i = 0; i < components.size(); ++i)
            info.component_index[i] = components[i];
        info.Ss = first;
        info.Se = last;
        info.Ah = high;
        info.Al = low;
        scans.push_back(info);
    };
    for (int bit = refinements; bit >= 0; --bit) {
        // The first round sends the coefficients without their lowest bits, and each later round
        // adds one bit. With refinements 1 the pairs of high and low are 0, 1 and then 1, 0.
        const int high = bit == refinements ? 0 : bit + 1;
        scan({0, 1, 2}, 0, 0, high, bit);
        for (int component = 0; component < 3; ++component) {
            // A progressive scan of these coefficients may hold one component only, unlike the
            // scan above. Each round is therefore 1 + 3 * 63 = 190 scans, and refinements 1 gives
            // 380.
            for (int coefficient = 1; coefficient < 64; ++coefficient)
                scan({component}, coefficient, coefficient, high, bit);
        }
    }
    return flatJpeg(size, 3, scans);
}

QByteArray gifDeclaring(int side, int commentBytes)
{
    QByteArray size = littleEndian(quint32(side), 2) + littleEndian(quint32(side), 2);
    QByteArray gif = QByteArray("GIF89a") + size + QByteArray::fromHex("800000" "000000ffffff");
    if (commentBytes > 0) {
        // A comment extension: sub-blocks of 255 bytes, then the empty one.
        gif += QByteArray::fromHex("21fe");
        // Each sub-block is a length byte and 255 bytes of text, hence 256 a step; the last one is
        // written whole, so the comment may run slightly over commentBytes.
        for (int left = commentBytes; left > 0; left -= 256)
            gif += char(0xff) + QByteArray(255, 'x');
        gif += '\0';
    }
    return gif + QByteArray::fromHex("2c00000000") + size + QByteArray::fromHex("00" "02024c01003b");
}

QByteArray jpegXlDeclaring12000()
{
    return QByteArray::fromHex("ff0a" "fc762103") + QByteArray(32, '\0');
}

QByteArray jpegXlContainerPadded(const QByteArray &codestream, int paddingBytes)
{
    const auto box = [](const char *type, const QByteArray &payload) {
        // A box's size includes its own 8 bytes of size and type, so 10,000,000 bytes of padding
        // are declared as 10,000,008.
        return bigEndian32(quint32(8 + payload.size())) + QByteArray(type) + payload;
    };
    return QByteArray::fromHex("0000000c4a584c200d0a870a") + box("ftyp", QByteArray("jxl ") + bigEndian32(0) + "jxl ")
           + box("free", QByteArray(paddingBytes, '\0')) + box("jxlc", codestream);
}

QList<Bomb> table()
{
    // Built once because it encodes 256 million samples and four entries use it.
    const QByteArray greyJpeg = flatGreyJpeg(16000);
    return {
        {QStringLiteral("interlaced-12000.png"), interlacedPng(12000)},
        {QStringLiteral("icon-8000.ico"), iconHolding(flatPng(8000))},
        {QStringLiteral("padded-16383.webp"), paddedLosslessWebp(16383, 300 * 1000)},
        {QStringLiteral("frames-3000.webp"), animatedWebp(4000, 3000)},
        // A long clip of small frames is an ordinary animation: its first frame saves.
        {QStringLiteral("frames-1200-small.webp"), animatedWebp(64, 1200)},
        {QStringLiteral("pages-5000.tif"), manyPageTiff(5000)},
        {QStringLiteral("text-100mb.png"), pngWithInflatingText(100 * 1000 * 1000)},
        {QStringLiteral("grey-16000.jpg"), greyJpeg},
        {QStringLiteral("grey-16000-lossless.jpg"), greyJpeg, SaveKind::Lossless},
        {QStringLiteral("grey-16000-jxl.jpg"), greyJpeg, SaveKind::LosslessJpegXl},
        // Padding after the picture's end, in a comment or in a box of no meaning.
        {QStringLiteral("grey-16000-padded-lossless.jpg"), greyJpeg + QByteArray(7 * 1000 * 1000, '\0'),
         SaveKind::Lossless},
        {QStringLiteral("padded-6000.gif"), gifDeclaring(6000, 6 * 1000 * 1000)},
        {QStringLiteral("padded-12000.jxl"), jpegXlContainerPadded(jpegXlDeclaring12000(), 10 * 1000 * 1000)},
        // Save Many's search for a size in KB reads as every save does.
        {QStringLiteral("interlaced-12000-undersize.png"), interlacedPng(12000), SaveKind::UnderSize},
    };
}

} // namespace bombs
