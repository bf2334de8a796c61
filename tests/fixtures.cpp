/*
 * Makes the pictures, damaged or tagged files and process conditions that the tests need, and
 * drives the main window for them. Most file builders start from a drawn QImage, encode it, and
 * then splice metadata or boxes into the encoded bytes at computed offsets. Other helpers read
 * results back as sizes, metadata fields or a measure of likeness. The guard objects change
 * something for the process or thread and put it back in their destructors, so their scope decides
 * how long the change lasts. WindowUnderTest owns a main window with scripted dialogs, and
 * settings are redirected to a temporary folder before that window is made.
 */
#include "fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSettings>
#include <QtEndian>
#include <QtTest>

#include <chrono>
#include <cmath>
#include <ctime>
#include <csignal>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <sys/resource.h>

#include <jxl/encode.h>

#include "imagedocument.h"
#include "imageengine.h"
#include "nuvex.h"
#include "readouts.h"
#include "vipsapi.h"

namespace fixtures {

// The right and lower quarters take what the halving leaves over, so an odd size is covered
// completely: a width of 5 is split into 2 and 3. This matters because a new QImage holds
// uninitialised pixels.
QImage quarteredImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, halfWidth, halfHeight, Qt::red);
    painter.fillRect(halfWidth, 0, size.width() - halfWidth, halfHeight, Qt::green);
    painter.fillRect(0, halfHeight, halfWidth, size.height() - halfHeight, Qt::blue);
    painter.fillRect(halfWidth, halfHeight, size.width() - halfWidth, size.height() - halfHeight, Qt::yellow);
    return image;
}

QByteArray jpegBytes(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeJpeg(const QString &path, QSize size, int quality)
{
    return writeFile(path, jpegBytes(quarteredImage(size), quality));
}

// Ends the test program if the file cannot be written, so callers can use the returned path
// without checking it.
QString jpegIn(const QTemporaryDir &dir, const QString &name, QSize size)
{
    const QString path = dir.filePath(name);
    if (!writeJpeg(path, size))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}


static QByteArray bigEndian16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian<quint16>(value, bytes.data());
    return bytes;
}

static QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

namespace {

// One directory entry before it is laid out. The value is already in big-endian bytes, and count
// is the number of values of the given type, not of bytes: three rationals take 24 bytes but count
// as 3.
struct ExifEntry
{
    quint16 tag;
    quint16 type; // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL
    quint32 count;
    QByteArray value;
};

// The count of an ASCII value includes its closing NUL, so "N" is stored as two bytes with count
// 2.
ExifEntry ascii(quint16 tag, const QByteArray &text)
{
    return {tag, 2, quint32(text.size() + 1), text + '\0'};
}

// A big-endian TIFF block with IFD 0 pointing at an Exif IFD and a GPS IFD, the
// values that do not fit an entry laid out after the three.
QByteArray tiffBlock(QList<ExifEntry> main, const QList<ExifEntry> &photo, const QList<ExifEntry> &gps)
{
    // A directory is a two-byte entry count, 12 bytes for each entry and a four-byte offset of the
    // next directory.
    const auto ifdSize = [](qsizetype entries) { return quint32(2 + 12 * entries + 4); };
    // The 2 stands for the two pointer entries appended below, which must be counted before their
    // offsets can be known. With 2 main, 1 photo and 3 GPS entries, the directories start at 8, 62
    // and 80, and the data at 122.
    const quint32 photoOffset = 8 + ifdSize(main.size() + 2);
    const quint32 gpsOffset = photoOffset + ifdSize(photo.size());
    const quint32 dataOffset = gpsOffset + ifdSize(gps.size());
    main << ExifEntry{0x8769, 4, 1, bigEndian32(photoOffset)} << ExifEntry{0x8825, 4, 1, bigEndian32(gpsOffset)};
    // TIFF wants the entries of a directory in ascending order of tag. Only the main list is
    // sorted here, because of the appended pointers; the other two must arrive in order.
    std::sort(main.begin(), main.end(), [](const ExifEntry &a, const ExifEntry &b) { return a.tag < b.tag; });
    QByteArray block = QByteArray("MM\0\x2a", 4) + bigEndian32(8);
    QByteArray data;
    for (const QList<ExifEntry> &ifd : {main, photo, gps}) {
        block += bigEndian16(quint16(ifd.size()));
        for (const ExifEntry &entry : ifd) {
            block += bigEndian16(entry.tag) + bigEndian16(entry.type) + bigEndian32(entry.count);
            // A value of up to four bytes sits in the entry itself, padded on the right. A longer
            // one goes to the data area, and the entry holds its offset from the start of the
            // block.
            if (entry.value.size() <= 4) {
                block += entry.value.leftJustified(4, '\0');
            } else {
                block += bigEndian32(dataOffset + quint32(data.size()));
                data += entry.value;
            }
        }
        // No directory follows in the chain; the Exif and GPS directories are reached through
        // their pointer entries instead.
        block += bigEndian32(0);
    }
    return block + data;
}

QByteArray withExifBlock(const QByteArray &jpeg, const QByteArray &tiff)
{
    // The block goes in right after the two-byte start marker of the JPEG. The segment length is
    // 16 bits wide and counts itself as well as the payload, so the TIFF data can be at most 65527
    // bytes long.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    return jpeg.left(2) + QByteArray::fromHex("ffe1") + bigEndian16(quint16(payload.size() + 2)) + payload
           + jpeg.mid(2);
}

} // namespace

QByteArray withCameraExif(const QByteArray &jpeg, int orientation)
{
    const QList<ExifEntry> main = {ascii(0x010f, "FennickCam"), {0x0112, 3, 1, bigEndian16(quint16(orientation))}};
    const QList<ExifEntry> photo = {ascii(0x9003, "2024:07:14 10:30:00")};
    QByteArray latitude;
    // Degrees, minutes and seconds as numerator and denominator pairs: 51/1, 30/1 and 0/1.
    for (const quint32 part : {51u, 1u, 30u, 1u, 0u, 1u})
        latitude += bigEndian32(part);
    const QList<ExifEntry> gps = {{0x0000, 1, 4, QByteArray::fromHex("02030000")}, ascii(0x0001, "N"),
                                  {0x0002, 5, 3, latitude}};
    return withExifBlock(jpeg, tiffBlock(main, photo, gps));
}

namespace {

// The TIFF data of a JPEG XL container's Exif box, whose payload starts with the
// TIFF header's offset; empty without one.
QByteArray jpegXlExif(const QByteArray &jxl)
{
    // Walks the top-level boxes, each starting with a four-byte size, which includes the header,
    // and a four-byte type. A size below 8 or one running past the end stops the search, which
    // also keeps the loop from standing still on a size of 0.
    for (qsizetype at = 0; at + 8 <= jxl.size();) {
        const quint32 size = qFromBigEndian<quint32>(jxl.constData() + at);
        if (size < 8 || at + size > jxl.size())
            return QByteArray();
        // The payload begins after the 8-byte header with the four-byte offset, so at offset 0 a
        // box of 112 bytes gives the 100 bytes from at + 12.
        if (jxl.mid(at + 4, 4) == "Exif")
            return jxl.mid(at + 12 + qFromBigEndian<quint32>(jxl.constData() + at + 8), size - 12);
        at += size;
    }
    return QByteArray();
}

} // namespace

// Gives back bytes from which the metadata can be read as from a JPEG: the Exif data of a JPEG XL
// file is moved into a small JPEG drawn for the purpose. Other formats, and JPEG XL without a
// plain Exif box, come back unchanged.
QByteArray metadataCarrier(const QByteArray &bytes, OutputFormat format)
{
    loadModulesFor(bytes.left(16));
    const QByteArray tiff = jpegXlExif(bytes);
    if (format != OutputFormat::JpegXl || tiff.isEmpty())
        return bytes;
    return withExifBlock(jpegBytes(quarteredImage(QSize(8, 8))), tiff);
}

// Uses libjxl directly to get a container whose Exif box is compressed, so jpegXlExif does not
// find it by its type. The picture must have three bands, as the pixel format below says.
QByteArray jpegXlWithCompressedExif(const vips::VImage &picture, const QByteArray &tiff)
{
    size_t length = 0;
    // The pixels are copied into memory that belongs to this function and is released with g_free
    // once the encoder is done.
    void *pixels = picture.cast(VIPS_FORMAT_UCHAR).write_to_memory(&length);
    JxlEncoder *encoder = JxlEncoderCreate(nullptr);
    JxlEncoderUseContainer(encoder, JXL_TRUE);
    JxlEncoderUseBoxes(encoder);
    JxlBasicInfo info;
    // Fills in the defaults first, so that only the fields that differ need setting.
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(picture.width());
    info.ysize = uint32_t(picture.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    JxlEncoderSetBasicInfo(encoder, &info);
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    JxlEncoderSetColorEncoding(encoder, &srgb);
    // The box starts with the TIFF header's offset after these 4 bytes: none.
    const QByteArray box = QByteArray(4, '\0') + tiff;
    JxlEncoderAddBox(encoder, "Exif", reinterpret_cast<const uint8_t *>(box.constData()), size_t(box.size()), JXL_TRUE);
    // Tells the encoder that no more boxes will come; closing the input further down says the same
    // for frames.
    JxlEncoderCloseBoxes(encoder);
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlEncoderAddImageFrame(JxlEncoderFrameSettingsCreate(encoder, nullptr), &format, pixels, length);
    JxlEncoderCloseInput(encoder);
    QByteArray file;
    size_t written = 0;
    JxlEncoderStatus status = JXL_ENC_NEED_MORE_OUTPUT;
    // Each round adds 64 KiB and lets the encoder go on where it stopped. The write pointer is
    // worked out anew because resizing may move the buffer. If the second round leaves 60000 of
    // 131072 bytes free, 71072 have been written.
    while (status == JXL_ENC_NEED_MORE_OUTPUT) {
        file.resize(file.size() + (1 << 16));
        uint8_t *next = reinterpret_cast<uint8_t *>(file.data()) + written;
        size_t room = size_t(file.size()) - written;
        status = JxlEncoderProcessOutput(encoder, &next, &room);
        written = size_t(file.size()) - room;
    }
    JxlEncoderDestroy(encoder);
    g_free(pixels);
    // Cuts off the unused room, or gives an empty array if the encoder ended with an error.
    file.resize(status == JXL_ENC_SUCCESS ? qsizetype(written) : 0);
    return file;
}

QByteArray encodedBy(const QImage &image, const char *suffix)
{
    // Started as the program starts it, not implicitly by the first call below, with
    // the modules the program loads when it meets a HEIF or JPEG XL file.
    ensureImageEngine();
    loadModulesFor(QByteArray("\0\0\0\0ftyp", 8));
    loadModulesFor(QByteArray("\xff\x0a", 2));
    // Scan lines of a QImage are padded to four bytes, but libvips expects rows without gaps. Five
    // RGB pixels use 15 bytes of a 16-byte line, so the rows are copied one by one.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray packed;
    for (int y = 0; y < rgb.height(); ++y)
        packed.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    // libvips does not copy this memory, so packed must stay alive and unchanged until the picture
    // has been written.
    vips::VImage memory = vips::VImage::new_from_memory(packed.data(), size_t(packed.size()), rgb.width(),
                                                        rgb.height(), 3, VIPS_FORMAT_UCHAR);
    // The program unblocks the untrusted JPEG XL saver only once it writes JPEG XL itself.
    vips_operation_block_set("VipsForeignSaveJxl", FALSE);
    void *buffer = nullptr;
    size_t length = 0;
    // The suffix chooses the saver. The buffer comes from libvips and is copied into a QByteArray
    // before it is released.
    memory.write_to_buffer(suffix, &buffer, &length);
    const QByteArray bytes(static_cast<const char *>(buffer), qsizetype(length));
    g_free(buffer);
    return bytes;
}

namespace {

// A box as it was when read: at is counted from the start of the whole file, and size includes the
// header. Both go stale when bytes are inserted before or inside it.
struct Box
{
    qsizetype at;
    quint32 size;
    QByteArray type;
};

// Lists only the boxes directly between the two offsets, without entering them. It stops at a size
// below 8, which would not cover the header itself.
QList<Box> boxesIn(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    QList<Box> boxes;
    for (qsizetype at = from; at + 8 <= to;) {
        const quint32 size = qFromBigEndian<quint32>(bytes.constData() + at);
        if (size < 8)
            break;
        boxes.append({at, size, bytes.mid(at + 4, 4)});
        at += size;
    }
    return boxes;
}

// Returns the first box of that type and ends the program if there is none, so callers need no
// check.
Box child(const QList<Box> &boxes, const char *type)
{
    for (const Box &box : boxes) {
        if (box.type == type)
            return box;
    }
    qFatal("no %s box", type);
}

// Writes the remembered size plus the growth, not the size now in the file. It must therefore be
// called once for each box with the whole growth, while the box still stands at its remembered
// offset.
void grow(QByteArray &bytes, const Box &box, quint32 by)
{
    qToBigEndian<quint32>(box.size + by, bytes.data() + box.at);
}

} // namespace

// Adds an 'irot' box to the item properties ('ipco'), associates it with the
// primary item in 'ipma', grows the boxes around them, and moves the items' data
// offsets in 'iloc' past the bytes added. Handles what libheif writes: 'iloc'
// version 0 or 1 with four-byte fields, 'ipma' version 0 with one-byte associations.
QByteArray withHeifRotation(const QByteArray &heic, int quarterTurns)
{
    QByteArray bytes = heic;
    const Box meta = child(boxesIn(bytes, 0, bytes.size()), "meta");
    // 'meta' has four bytes of version and flags after its header, so its children start at 12;
    // those of 'iprp' and 'ipco' start at 8.
    const QList<Box> inMeta = boxesIn(bytes, meta.at + 12, meta.at + meta.size);
    const Box iprp = child(inMeta, "iprp");
    const QList<Box> inIprp = boxesIn(bytes, iprp.at + 8, iprp.at + iprp.size);
    const Box ipco = child(inIprp, "ipco");
    const Box ipma = child(inIprp, "ipma");
    const Box iloc = child(inMeta, "iloc");
    const quint16 primary = qFromBigEndian<quint16>(bytes.constData() + child(inMeta, "pitm").at + 12);
    // Properties are numbered from 1 in their order in 'ipco', so the appended one gets the
    // present count plus one.
    const int rotationIndex = int(boxesIn(bytes, ipco.at + 8, ipco.at + ipco.size).size()) + 1;
    // Nine bytes for the 'irot' box and one for its association.
    constexpr quint32 added = 9 + 1;

    // 'iloc': the base offset of each item in the file, past the 10 bytes added before
    // 'mdat'. Version 1 adds a construction method; items kept in 'idat' stay.
    const bool version1 = bytes.at(iloc.at + 8) == 1;
    // The item count stands at 14, after the 12 header bytes and two bytes of field widths; the
    // items start at 16.
    const qsizetype items = qFromBigEndian<quint16>(bytes.constData() + iloc.at + 14);
    qsizetype at = iloc.at + 16;
    for (qsizetype item = 0; item < items; ++item) {
        const qsizetype method = version1 ? 2 : 0;
        const bool inFile = !version1 || (bytes.at(at + 3) & 0x0f) == 0;
        char *base = bytes.data() + at + 4 + method;
        if (inFile)
            qToBigEndian<quint32>(qFromBigEndian<quint32>(base) + added, base);
        const quint16 extents = qFromBigEndian<quint16>(bytes.constData() + at + 8 + method);
        // An item takes 10 bytes, 2 more in version 1, and 8 for each extent: 20 bytes in version
        // 1 with one extent.
        at += 10 + method + extents * 8;
    }
    // 'ipma' (after 'ipco', so edited first): one association more for the primary item.
    at = ipma.at + 16;
    const quint32 entries = qFromBigEndian<quint32>(bytes.constData() + ipma.at + 12);
    for (quint32 entry = 0; entry < entries; ++entry) {
        const quint16 item = qFromBigEndian<quint16>(bytes.constData() + at);
        const int count = quint8(bytes.at(at + 2));
        if (item == primary) {
            bytes[at + 2] = char(count + 1);
            // The high bit marks the property as essential and the lower seven hold its index, so
            // index 5 is stored as 0x85. It goes behind the item's other associations, and its
            // count is raised to match.
            bytes.insert(at + 3 + count, char(0x80 | rotationIndex));
            break;
        }
        at += 3 + count;
    }
    // Done before the insertion into 'ipco' below, which moves 'ipma' by nine bytes and would make
    // its offset wrong. 'ipco', 'iprp' and 'meta' begin before that point, so they can be grown
    // afterwards.
    grow(bytes, ipma, 1);
    // The box is its size, its type and one byte whose lowest two bits give the quarter turns,
    // anticlockwise in HEIF. The mask brings other numbers into range: 5 becomes 1 and -1 becomes
    // 3.
    const QByteArray irot = bigEndian32(9) + QByteArray("irot") + char(quarterTurns & 3);
    bytes.insert(ipco.at + ipco.size, irot);
    grow(bytes, ipco, 9);
    grow(bytes, iprp, added);
    grow(bytes, meta, added);
    return bytes;
}

// Goes through a PNG, which is lossless, so that the picture passes through the program's own file
// reader with its pixels intact. Each call overwrites the same file, in a folder kept until the
// program ends.
ScaledPicture pictureOf(const QImage &image, QSize size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture-source.png"));
    image.save(path, "PNG");
    return ImageFile(path).readScaled(size);
}

// Peak signal-to-noise ratio in decibels over the three colour channels; higher means more alike.
// The second picture must be at least as large as the first. A difference of 1 in each channel
// gives about 48.1, and equal pictures give 99 in place of infinity.
double psnr(const QImage &a, const QImage &b)
{
    double squares = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                squares += d * d;
        }
    }
    const double meanSquare = squares / (3.0 * a.width() * a.height());
    return meanSquare == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / meanSquare);
}

QStringList metadataFields(const QByteArray &jpeg)
{
    const vips::VImage image = vips::VImage::new_from_buffer(jpeg.constData(), size_t(jpeg.size()), "");
    QStringList fields;
    // libvips returns a list of its own that ends with a null pointer, and the caller has to free
    // it.
    char **names = vips_image_get_fields(image.get_image());
    for (char **name = names; *name; ++name)
        fields << QString::fromUtf8(*name);
    g_strfreev(names);
    return fields;
}

qint64 savedBytesAtWidth(const QString &path, int width, int quality, OutputFormat format)
{
    ImageDocument document;
    document.open(path);
    return document.estimateBytes(width, quality, format);
}

QByteArray withExifOrientation(const QByteArray &jpeg, int orientation)
{
    // Big-endian TIFF header, one IFD with one entry: tag 0x0112, SHORT, count 1.
    QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "01120003000000010000" "0000" "00000000");
    // The value follows 8 bytes of header, 2 of entry count and 8 of tag, type and count, so its
    // high byte is at 18 and its low byte at 19. Values outside the usual 1 to 8 are written as
    // given.
    tiff[8 + 2 + 8] = char(orientation >> 8);
    tiff[8 + 2 + 9] = char(orientation & 0xff);
    return withExifBlock(jpeg, tiff);
}

static quint32 pngCrc(const char *data, int length)
{
    quint32 crc = 0xffffffffu;
    for (int i = 0; i < length; ++i) {
        crc ^= quint8(data[i]);
        // Shifts out one bit at a time. The subtraction gives all ones when the lowest bit is set
        // and zero otherwise, so the polynomial is applied only then, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The file claims any size while holding the data of a single pixel, which allows huge dimensions
// to be tested without making a huge picture.
QByteArray pngDeclaringSize(int width, int height)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    // IHDR follows the 8-byte signature: length, "IHDR", width, height, ..., CRC.
    qToBigEndian<quint32>(quint32(width), png.data() + 16);
    qToBigEndian<quint32>(quint32(height), png.data() + 20);
    // The checksum covers the chunk type and its 13 bytes of data, 17 bytes from offset 12, and is
    // stored right behind them at 29. Left as it was, it would not match the new size, and a
    // reader could reject the file for that reason.
    const quint32 crc = pngCrc(png.constData() + 12, 17);
    qToBigEndian<quint32>(crc, png.data() + 29);
    return png;
}

// The expected sizes bring the shorter side to 450 and scale the other alike: for 1920 × 1080,
// 1920 × 450 / 1080 = 800.
void addShorterSideRows()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("saved");
    QTest::newRow("4:3 landscape, 1600x1200") << QSize(1600, 1200) << QSize(600, 450);
    QTest::newRow("3:4 portrait, 1200x1600") << QSize(1200, 1600) << QSize(450, 600);
    QTest::newRow("16:9, 1920x1080") << QSize(1920, 1080) << QSize(800, 450);
    QTest::newRow("square by its width, 1000x1000") << QSize(1000, 1000) << QSize(450, 450);
    QTest::newRow("small, enlarged, 300x200") << QSize(300, 200) << QSize(675, 450);
    QTest::newRow("already 450, 600x450") << QSize(600, 450) << QSize(600, 450);
}

QSize imageSizeOf(const QString &path)
{
    QImageReader reader(path);
    return reader.size();
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

// Processor time used by all threads of the process together. Unlike time on the clock, it does
// not run on while a busy machine keeps the process waiting.
qint64 processorMs()
{
    timespec spent{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return qint64(spent.tv_sec) * 1000 + spent.tv_nsec / 1000000;
}

} // namespace

// Sets the flag from a thread of its own once the process has used the given processor time. The
// flag is held by reference, so it must outlive this object.
StopAfterProcessorTime::StopAfterProcessorTime(std::atomic<bool> &flag, int afterMs)
{
    const qint64 startMs = processorMs();
    setter = std::thread([this, &flag, startMs, afterMs] {
        while (!finished && processorMs() - startMs < afterMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The timer starts before the flag is set, so the measured time cannot miss the beginning
        // of the reaction to it. Both also happen when the wait is ended early.
        sinceSet.start();
        flag = true;
    });
}

StopAfterProcessorTime::~StopAfterProcessorTime()
{
    msSinceSet();
}

// Joins the thread before reading the timer, so the two threads never use it at once. If the time
// has not been reached yet, the first call ends the wait and the flag is set then. Later calls
// only read the timer.
qint64 StopAfterProcessorTime::msSinceSet()
{
    if (setter.joinable()) {
        finished = true;
        setter.join();
    }
    return sinceSet.elapsed();
}

FileSizeLimit::FileSizeLimit(qint64 maxBytes)
{
    // By default this signal kills a process that writes past the limit. Ignored, it lets the
    // write fail with an error that the program can handle. It stays ignored after the limit is
    // lifted.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    previous = qint64(limit.rlim_cur);
    // Only the soft limit is changed, since an ordinary process could not raise a lowered hard
    // limit again.
    limit.rlim_cur = rlim_t(maxBytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(previous);
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Capabilities are per thread; the raw system calls avoid a dependency on libcap.
static bool capabilities(quint32 effective[2], bool set)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    // The present sets are read even before setting, so that only the effective words are replaced
    // and the permitted and inheritable ones go back as they were.
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    if (!set) {
        effective[0] = data[0].effective;
        effective[1] = data[1].effective;
        return true;
    }
    data[0].effective = effective[0];
    data[1].effective = effective[1];
    return syscall(SYS_capset, &header, data) == 0;
}

// Lets file permissions apply to tests run as root, which would otherwise pass over them. The
// capabilities leave only the effective set and stay permitted, so the destructor can raise them
// again. It has to run in the same thread.
WithoutRootOverride::WithoutRootOverride()
{
    capabilities(effective, false);
    quint32 reduced[2] = {effective[0] & ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER)),
                          effective[1]};
    capabilities(reduced, true);
}

WithoutRootOverride::~WithoutRootOverride()
{
    capabilities(effective, true);
}

void forgetSettings()
{
    QSettings().clear();
}

// Judges by the leading signature only; the rest of the data may still be broken.
bool looksLike(const QByteArray &bytes, OutputFormat format)
{
    switch (format) {
    case OutputFormat::Jpeg:
        return bytes.startsWith("\xff\xd8\xff");
    case OutputFormat::WebP:
        return bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
    case OutputFormat::Avif:
        return bytes.mid(4, 8) == "ftypavif";
    case OutputFormat::JpegXl:
        // JPEG XL comes as a bare codestream or in a container. The container's signature starts
        // with zero bytes, so its length must be given, or the text would end at the first of
        // them.
        return bytes.startsWith("\xff\x0a") || bytes.startsWith(QByteArray("\0\0\0\x0cJXL \r\n\x87\n", 12));
    case OutputFormat::Png:
    // Both kinds of PNG begin alike, so this check cannot tell a palette file from a full-colour
    // one.
    case OutputFormat::PngPalette:
        return bytes.startsWith("\x89PNG\r\n\x1a\n");
    }
    return false;
}

QImage noise(QSize size)
{
    QImage noisy(size, QImage::Format_RGB32);
    // The fixed seed gives the same picture on every run. The sequence wraps at 32 bits, and its
    // upper 24 bits become the colour, with alpha set to opaque. Such noise compresses badly,
    // which makes files large for their dimensions.
    quint32 seed = 7;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noisy.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xff000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
    }
    return noisy;
}

QString noisyPngIn(const QTemporaryDir &dir, const QString &name, QSize size)
{
    const QString path = dir.filePath(name);
    noise(size).save(path, "PNG");
    return path;
}

QString noisyJpegIn(const QTemporaryDir &dir, const QString &name, QSize size)
{
    const QString path = dir.filePath(name);
    if (!writeFile(path, jpegBytes(noise(size), 95)))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Returns before the click happens: the two events wait in the queue until the event loop runs,
// which may be inside a call the test makes next. The queue takes ownership of them.
void postClick(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    const QPoint global = widget->mapToGlobal(centre);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

} // namespace fixtures

// Settings go to a folder of the test run's own, never to the user's, and so do the
// presets, in the configuration folder, of the programs the tests start too.
static void keepSettingsInTemporaryFolder()
{
    // Static, so the folder lasts until the program ends and repeated calls set the same path
    // again.
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
}
// Runs as soon as an application object is made, before the tests can open any settings.
Q_COREAPP_STARTUP_FUNCTION(keepSettingsInTemporaryFolder)

static nuvex *newWindow(WindowUnderTest::Settings settings)
{
    keepSettingsInTemporaryFolder();
    // Clearing comes before the window is made, so it starts with none stored. With the other
    // choice it meets what an earlier window of the same run left behind.
    if (settings == WindowUnderTest::Settings::Fresh)
        fixtures::forgetSettings();
    return new nuvex;
}

WindowUnderTest::WindowUnderTest(Settings settings)
    : mainWindow(newWindow(settings))
{
    // The scripted dialogs are in place before the window is shown, so that no question can reach
    // a real dialog.
    mainWindow->setUserDialogs(&dialogs);
    mainWindow->show();
    if (!QTest::qWaitForWindowExposed(mainWindow))
        qWarning("main window was not exposed");
}

WindowUnderTest::~WindowUnderTest()
{
    // Deleted here, while the dialogs member it points to still exists; members are destroyed only
    // after this body.
    delete mainWindow;
}

void WindowUnderTest::open(const QString &path)
{
    // The answer is queued first because triggering the action may ask for the file at once.
    dialogs.openAnswers << path;
    control<QAction>("action_Open")->trigger();
}

QString WindowUnderTest::status() const
{
    return control<QStatusBar>("statusbar")->currentMessage();
}

QString WindowUnderTest::caption() const
{
    return control<QPushButton>("tabpushButton2")->text();
}

QString WindowUnderTest::settledFileSize() const
{
    auto fileSize = control<QLabel>("labelTest");
    // Waits up to 20 seconds for the placeholder to give way and returns at once if another text
    // is already there. After a timeout it warns and returns the placeholder, so the caller's
    // comparison fails.
    if (!QTest::qWaitFor([&] { return fileSize->text() != fileSizeCountingText(); }, 20000))
        qWarning("the file size estimate did not arrive");
    return fileSize->text();
}

QSize WindowUnderTest::labelSize() const
{
    return control<QLabel>("label")->size();
}

QSize WindowUnderTest::pixmapSize() const
{
    return control<QLabel>("label")->pixmap().size();
}

int WindowUnderTest::widthBox() const
{
    return control<QSpinBox>("spinBoxWidth")->value();
}

// Checks that input given during a save question had no effect afterwards: still one question, no
// message, and the same width and status. A failed check returns only from this function, not from
// the calling test.
void WindowUnderTest::expectNothingReplayed(int width, const QString &status)
{
    // Two rounds, so that work queued while the first is handled also gets its turn before the
    // checks.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.saveQuestions.size(), 1);
    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(widthBox(), width);
    QCOMPARE(this->status(), status);
}

QSize WindowUnderTest::workArea() const
{
    return mainWindow->centralWidget()->size();
}
