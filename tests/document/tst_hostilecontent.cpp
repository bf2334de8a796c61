// Files whose content works against the program: drawings that pull in other files,
// text taken for a picture, decompression bombs, metadata freed under the encoder,
// pictures at the edge of the memory limit, names at the edge of the name limit,
// and work that must stop or wait its turn.
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include "atomicwrite.h"
#include "batchsave.h"
#include "bombs.h"
#include "filesaves.h"
#include "fixtures.h"
#include "formatpolicy.h"
#include "heldcommands.h"
#include "imagedocument.h"
#include "imageengine.h"
#include "longwork.h"
#include "readouts.h"
#include "vipsapi.h"


// Save Many at its defaults, of the given files, into folder.
static BatchResult saveManyAtDefaults(const QStringList &files, const QString &folder)
{
    BatchOptions options;
    options.outputFolder = folder;
    const std::atomic<bool> cancel{false};
    return saveMany(batchSources(files), options, cancel);
}

class HostileContentTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawingsAreRefused_data();
    void drawingsAreRefused();
    void textIsNotAPicture();
    void bombsAreRefusedAtOnce_data();
    void bombsAreRefusedAtOnce();
    void hostileContainers_data();
    void hostileContainers();
    void plausibleSizes_data();
    void plausibleSizes();
    void plausibleScanWork_data();
    void plausibleScanWork();
    void heifExifSurvivesTheSave_data();
    void heifExifSurvivesTheSave();
    void jpegXlSourceKeepsItsExif_data();
    void jpegXlSourceKeepsItsExif();
    void ownWidthNeedsNoHeadroom();
    void largeBmpOpens();
    void longNamesAreWritten_data();
    void longNamesAreWritten();
    void readsStopWhenCancelled_data();
    void readsStopWhenCancelled();
    void estimateWaitsForOpen();

private:
    QTemporaryDir dir;
};

namespace {

const QString drawingRefusal = QStringLiteral("it is a drawing, not a photo");

// The engine's WebP header reserves the canvas it declares (1 GB, never touched),
// which AddressSanitizer maps and poisons: seconds there, milliseconds without it.
#ifdef __SANITIZE_ADDRESS__
constexpr qint64 refusalMilliseconds = 20000;
#else
constexpr qint64 refusalMilliseconds = 2000;
#endif

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray svgWithImage(const QString &reference)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"64\" height=\"48\"><image xlink:href=\"%1\" width=\"64\" height=\"48\"/></svg>")
        .arg(reference)
        .toUtf8();
}

QByteArray gzipped(const QByteArray &bytes)
{
    QByteArray out(int(compressBound(uLong(bytes.size()))) + 32, '\0');
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The bytes of an engine image saved in the format suffix names, with options.
QByteArray savedBy(const vips::VImage &image, const char *suffixAndOptions)
{
    void *buffer = nullptr;
    size_t length = 0;
    image.write_to_buffer(suffixAndOptions, &buffer, &length);
    const QByteArray bytes(static_cast<const char *>(buffer), qsizetype(length));
    g_free(buffer);
    return bytes;
}

vips::VImage smallEngineImage()
{
    ensureImageEngine();
    return vips::VImage::black(32, 24, vips::VImage::option()->set("bands", 3)) + std::vector<double>{90, 140, 200};
}

// A 16x16 progressive JPEG whose frame header then declares side x side.
QByteArray progressiveJpegDeclaring(int side)
{
    QByteArray jpeg = savedBy(smallEngineImage().crop(0, 0, 16, 16), ".jpg[interlace,Q=30]");
    const qsizetype frame = jpeg.indexOf("\xff\xc2");
    qToBigEndian<quint16>(quint16(side), jpeg.data() + frame + 5);
    qToBigEndian<quint16>(quint16(side), jpeg.data() + frame + 7);
    return jpeg;
}

// A lossless WebP header that declares side x side and holds nothing more.
QByteArray losslessWebpDeclaring(int side)
{
    const quint32 bits = quint32(side - 1) | (quint32(side - 1) << 14);
    QByteArray payload("\x2f", 1);
    QByteArray packed(4, '\0');
    qToLittleEndian<quint32>(bits, packed.data());
    // A RIFF chunk of even length needs no padding.
    payload += packed + QByteArray(199, '\0');
    QByteArray chunk = QByteArray("VP8L") + QByteArray(4, '\0') + payload;
    qToLittleEndian<quint32>(quint32(payload.size()), chunk.data() + 4);
    QByteArray riff = QByteArray("RIFF") + QByteArray(4, '\0') + QByteArray("WEBP") + chunk;
    qToLittleEndian<quint32>(quint32(riff.size() - 8), riff.data() + 4);
    return riff;
}

// A small HEIC or AVIF whose size properties (of the coded picture and of the
// picture shown) then say side x side.
QByteArray heifDeclaring(const char *suffix, int side)
{
    QByteArray heif = fixtures::encodedBy(fixtures::quarteredImage(QSize(64, 48)), suffix);
    for (qsizetype extents = heif.indexOf("ispe"); extents >= 0; extents = heif.indexOf("ispe", extents + 4)) {
        qToBigEndian<quint32>(quint32(side), heif.data() + extents + 8);
        qToBigEndian<quint32>(quint32(side), heif.data() + extents + 12);
    }
    return heif;
}

// An icon file whose one directory entry says width x height (0 for 256) and
// holds picture, a PNG.
QByteArray iconHolding(const QByteArray &picture, int width, int height)
{
    QByteArray icon = QByteArray::fromHex("000001000100");
    QByteArray entry(16, '\0');
    entry[0] = char(width);
    entry[1] = char(height);
    qToLittleEndian<quint16>(1, entry.data() + 4);
    qToLittleEndian<quint16>(32, entry.data() + 6);
    qToLittleEndian<quint32>(quint32(picture.size()), entry.data() + 8);
    qToLittleEndian<quint32>(6 + 16, entry.data() + 12);
    return icon + entry + picture;
}

// The TIFF data of a JPEG's EXIF block, without its "Exif\0\0" header.
QByteArray exifTiffOf(const QByteArray &jpeg)
{
    const vips::VImage image = vips::VImage::new_from_buffer(jpeg.constData(), size_t(jpeg.size()), "");
    size_t length = 0;
    const void *block = image.get_blob(VIPS_META_EXIF_NAME, &length);
    return QByteArray(static_cast<const char *>(block), qsizetype(length)).mid(6);
}

// The EXIF fields of an image file as the engine reads them, by name.
QMap<QString, QString> exifFields(const QByteArray &file)
{
    const vips::VImage image = vips::VImage::new_from_buffer(file.constData(), size_t(file.size()), "");
    QMap<QString, QString> fields;
    char **names = vips_image_get_fields(image.get_image());
    for (char **name = names; *name; ++name) {
        if (!QByteArray(*name).startsWith("exif-ifd"))
            continue;
        char *value = nullptr;
        if (vips_image_get_as_string(image.get_image(), *name, &value) == 0)
            fields.insert(QString::fromUtf8(*name), QString::fromUtf8(value));
        g_free(value);
    }
    g_strfreev(names);
    return fields;
}

} // namespace

void HostileContentTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
}

void HostileContentTest::drawingsAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QString picture = fixtures::jpegIn(dir, "private.jpg", QSize(64, 48));
    const QString fifo = dir.filePath("pipe.jpg");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QTest::newRow("image names the drawing itself") << "self.svg" << svgWithImage("self.svg");
    QTest::newRow("image names a named pipe") << "fifo.svg" << svgWithImage(fifo);
    QTest::newRow("image names a local picture by its path") << "absolute.svg" << svgWithImage(picture);
    QTest::newRow("image names a local picture relative to the working folder")
        << "relative.svg" << svgWithImage("private.jpg");
    QTest::newRow("compressed drawing, under a photo's name")
        << "drawing.jpg" << gzipped(svgWithImage(picture) + QByteArray(200000, ' '));
}

// Qt's SVG reader would render the drawing, following its references: to itself
// (a stack overflow), to a pipe (a hang), or to a private picture that then leaves
// inside the JPEG. Drawings are refused, by open, every save and Save Many.
void HostileContentTest::drawingsAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath(name);
    QVERIFY(fixtures::writeFile(path, bytes));
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QElapsedTimer timer;
    timer.start();

    ImageDocument document;
    const ImageDocument::OpenResult opened = document.open(path);
    QVERIFY(opened.image.isNull());
    QCOMPARE(opened.failure, drawingRefusal);
    SaveResult saved;
    QVERIFY(shorterSide450Bytes(path, MetadataPolicy::KeepDescriptive, &saved).isEmpty());
    QCOMPARE(saved.failure, drawingRefusal);
    const BatchResult batch = saveManyAtDefaults({path}, dir.filePath("batch"));
    QCOMPARE(batch.savedCount(), 0);
    QCOMPARE(batch.files.first().reason, "could not be read: " + drawingRefusal);

    WindowUnderTest w;
    w.open(path);
    QCOMPARE(w.dialogs.messages, QStringList{"Fennick|Cannot load " + path + ": " + drawingRefusal + "."});
    QDir::setCurrent(previousFolder);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

// The engine reads a text file that starts "3 2" as a 3 x 2 matrix; it is no picture.
void HostileContentTest::textIsNotAPicture()
{
    const QString path = dir.filePath("numbers.txt");
    QVERIFY(fixtures::writeFile(path, "3 2\n1 2 3\n4 5 6\n"));
    ImageFile file(path);
    QVERIFY(!file.isReadable());
    QCOMPARE(file.problem(), ReadProblem::NotAnImage);
    ImageDocument document;
    QVERIFY(document.open(path).image.isNull());
}

void HostileContentTest::bombsAreRefusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("progressive JPEG declaring 23170 x 23170") << progressiveJpegDeclaring(23170);
    QTest::newRow("GIF declaring 30000 x 30000") << bombs::gifDeclaring(30000);
    QTest::newRow("lossless WebP declaring 16383 x 16383") << losslessWebpDeclaring(16383);
    QTest::newRow("HEIC declaring 15872 x 15872") << heifDeclaring(".heic", 15872);
    QTest::newRow("AVIF declaring 15872 x 15872") << heifDeclaring(".avif", 15872);
    QTest::newRow("PNG declaring 20000 x 20000") << fixtures::pngDeclaringSize(20000, 20000);
    QTest::newRow("JPEG XL declaring 12000 x 12000") << bombs::jpegXlDeclaring12000();
}

// Tiny files that declare hundreds of megapixels decoded for up to a minute and
// gigabytes before; they are refused from their header, saying why.
void HostileContentTest::bombsAreRefusedAtOnce()
{
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath("bomb");
    QVERIFY(fixtures::writeFile(path, bytes));
    const long before = peakResidentKb();
    QElapsedTimer timer;
    timer.start();
    ImageDocument document;
    const ImageDocument::OpenResult opened = document.open(path);
    QVERIFY(opened.image.isNull());
    QCOMPARE(opened.failure, QStringLiteral("it declares far more pixels than its %1 bytes can hold").arg(bytes.size()));
    SaveResult saved;
    QVERIFY(shorterSide450Bytes(path, MetadataPolicy::KeepDescriptive, &saved).isEmpty());
    QCOMPARE(saved.failure, opened.failure);
    QVERIFY2(timer.elapsed() < refusalMilliseconds, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(peakResidentKb() - before < 300 * 1024, qPrintable(QString::number(peakResidentKb() - before)));
}

void HostileContentTest::hostileContainers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Empty when the file opens, at realSize.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QSize>("realSize");
    const QByteArray bigPng = fixtures::pngDeclaringSize(23000, 23000);
    const QByteArray iconBomb = iconHolding(bigPng, 0, 0);
    const QString iconBombRefusal =
        QStringLiteral("it declares far more pixels than its %1 bytes can hold").arg(iconBomb.size());
    QTest::newRow("ICO holding a 23000 x 23000 PNG") << "bomb.ico" << iconBomb << iconBombRefusal << QSize();
    QTest::newRow("the same, named as a photo") << "holiday.jpg" << iconBomb << iconBombRefusal << QSize();
    const QByteArray wide = fixtures::encodedBy(fixtures::quarteredImage(QSize(800, 200)), ".png");
    QTest::newRow("ICO directory saying 16 x 16 of an 800 x 200 PNG")
        << "wide.ico" << iconHolding(wide, 16, 16) << QString() << QSize(800, 200);
    const QByteArray scans = bombs::jpegWithManyScans(QSize(4000, 4000), 1);
    QTest::newRow("progressive JPEG, 4000 x 4000 in 380 scans")
        << "scans.jpg" << scans << QString("it holds 380 scans of its picture, far more than a photo needs") << QSize();
    QTest::newRow("progressive JPEG, 1000 x 750 in 380 scans")
        << "fewer-pixels.jpg" << bombs::jpegWithManyScans(QSize(1000, 750), 1) << QString() << QSize(1000, 750);
}

// Containers that hold something other than what they declare, and JPEGs that ask
// for thousands of passes over their picture: refused at once for what is really
// inside, or read and saved at the size of what is inside.
void HostileContentTest::hostileContainers()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    QFETCH(QSize, realSize);
    const QString path = dir.filePath(name);
    QVERIFY(fixtures::writeFile(path, bytes));
    const long before = peakResidentKb();
    QElapsedTimer timer;
    timer.start();
    ImageDocument document;
    const ImageDocument::OpenResult opened = document.open(path);
    SaveResult saved;
    const QByteArray jpeg = shorterSide450Bytes(path, MetadataPolicy::KeepDescriptive, &saved);
    const BatchResult batch = saveManyAtDefaults({path}, dir.filePath("containers"));
    if (refusal.isEmpty()) {
        QCOMPARE(opened.image.size(), realSize);
        QCOMPARE(ImageFile(path).uprightSize(), realSize);
        const QSize out = QImage::fromData(jpeg).size();
        QCOMPARE(out.width() * realSize.height(), out.height() * realSize.width());
        QCOMPARE(batch.savedCount(), 1);
    } else {
        QVERIFY(opened.image.isNull());
        QCOMPARE(opened.failure, refusal);
        QVERIFY(jpeg.isEmpty());
        QCOMPARE(saved.failure, refusal);
        QCOMPARE(batch.files.first().reason, "could not be read: " + refusal);
        // A guard only: the refusal comes from the header, in milliseconds.
        QVERIFY2(timer.elapsed() < refusalMilliseconds, qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(peakResidentKb() - before < 300 * 1024, qPrintable(QString::number(peakResidentKb() - before)));
    }
}

void HostileContentTest::plausibleSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qint64>("fileBytes");
    QTest::addColumn<bool>("plausible");
    QTest::newRow("250 MP photo of 60 MB") << QSize(19365, 12910) << qint64(60000000) << true;
    QTest::newRow("20000 x 20000 smooth photo of 8 MB") << QSize(20000, 20000) << qint64(8000000) << true;
    QTest::newRow("flat 14000 x 10000 of 200 KB") << QSize(14000, 10000) << qint64(200000) << true;
    QTest::newRow("16 MP from a few bytes") << QSize(4000, 4000) << qint64(40) << true;
    QTest::newRow("tall GIF of 26 bytes") << QSize(10, 65034) << qint64(26) << true;
    QTest::newRow("20000 x 20000 from 74 bytes") << QSize(20000, 20000) << qint64(74) << false;
    QTest::newRow("15872 x 15872 from 41 KB") << QSize(15872, 15872) << qint64(41000) << false;
    QTest::newRow("12000 x 12000 from 38.6 KB") << QSize(12000, 12000) << qint64(38600) << false;
}

void HostileContentTest::plausibleSizes()
{
    QFETCH(QSize, size);
    QFETCH(qint64, fileBytes);
    QFETCH(bool, plausible);
    QCOMPARE(declaresPlausibleSize(size, fileBytes), plausible);
}

void HostileContentTest::plausibleScanWork_data()
{
    QTest::addColumn<int>("scans");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qint64>("fileBytes");
    QTest::addColumn<bool>("plausible");
    QTest::newRow("10 scans of a 24 MP photo of 8 MB") << 10 << QSize(6000, 4000) << qint64(8000000) << true;
    QTest::newRow("10 scans of a 250 MP photo of 60 MB") << 10 << QSize(19365, 12910) << qint64(60000000) << true;
    QTest::newRow("12 scans of a flat 16 MP of 40 KB") << 12 << QSize(4000, 4000) << qint64(40000) << true;
    QTest::newRow("190 scans of 16 MP in 55 KB") << 190 << QSize(4000, 4000) << qint64(55000) << false;
    QTest::newRow("2000 scans of 16 MP in 95 KB") << 2000 << QSize(4000, 4000) << qint64(95000) << false;
    QTest::newRow("20000 scans of 16 MP in 671 KB") << 20000 << QSize(4000, 4000) << qint64(671000) << false;
    QTest::newRow("1000 scans of 4 MP in 1 MB") << 1000 << QSize(2000, 2000) << qint64(1000000) << false;
}

void HostileContentTest::plausibleScanWork()
{
    QFETCH(int, scans);
    QFETCH(QSize, size);
    QFETCH(qint64, fileBytes);
    QFETCH(bool, plausible);
    QCOMPARE(asksPlausibleScanWork(scans, size, fileBytes), plausible);
}

void HostileContentTest::heifExifSurvivesTheSave_data()
{
    QTest::addColumn<QByteArray>("format");
    // A description that takes the block past the 64 KB the engine's EXIF library reads.
    QTest::addColumn<int>("descriptionBytes");
    QTest::newRow("HEIC") << QByteArray(".heic") << 0;
    QTest::newRow("AVIF") << QByteArray(".avif[compression=av1]") << 0;
    QTest::newRow("HEIC, 70 KB of EXIF") << QByteArray(".heic") << 70000;
}

// The HEIF loader's EXIF block was freed while the saved picture still pointed at
// it: every save of a phone's HEIC read freed memory, and its copyright came out as
// garbage. The kept fields leave as they came, in every save and the estimate.
void HostileContentTest::heifExifSurvivesTheSave()
{
    QFETCH(QByteArray, format);
    QFETCH(int, descriptionBytes);
    vips::VImage camera = smallEngineImage().copy();
    camera.set("exif-ifd0-Make", "X");
    camera.set("exif-ifd0-Copyright", "(c) Ann");
    camera.set("exif-ifd2-DateTimeOriginal", "2024:07:14 10:30:00");
    vips::VImage described = camera.copy();
    if (descriptionBytes > 0)
        described.set("exif-ifd0-ImageDescription", QByteArray(descriptionBytes, 'd').constData());
    loadModulesFor(QByteArray("\0\0\0\0ftyp", 8));
    const QByteArray heif = savedBy(described, format.constData());
    const QString path = dir.filePath("camera" + QString::fromLatin1(format.left(5)));
    QVERIFY(fixtures::writeFile(path, heif));
    const vips::VImage written = vips::VImage::new_from_buffer(heif.constData(), size_t(heif.size()), "");
    size_t blockBytes = 0;
    written.get_blob(VIPS_META_EXIF_NAME, &blockBytes);
    QVERIFY(qint64(blockBytes) > descriptionBytes);
    // The fields as the engine reads them where it can: from a block under 64 KB.
    const QMap<QString, QString> source = exifFields(descriptionBytes > 0 ? savedBy(camera, format.constData()) : heif);
    QVERIFY2(source.value("exif-ifd0-Copyright").startsWith("(c) Ann"), qPrintable(source.value("exif-ifd0-Copyright")));

    ImageDocument document;
    QVERIFY(!document.open(path).image.isNull());
    const QString small = dir.filePath("heif-450.jpg"), current = dir.filePath("heif-current.jpg");
    QCOMPARE(document.saveShorterSide450(small).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(document.saveAtWidth(current, 32, 85).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(document.estimateBytes(32, 85), QFileInfo(current).size());
    for (const QString &out : {small, current}) {
        const QMap<QString, QString> saved = exifFields(fixtures::fileBytes(out));
        for (const char *field : {"exif-ifd0-Make", "exif-ifd0-Copyright", "exif-ifd2-DateTimeOriginal",
                                  "exif-ifd2-ExifVersion"})
            QCOMPARE(saved.value(field), source.value(field));
    }
}

// 14000 x 10000 at its own width: the decode once asked for twice the size, which
// is beyond the memory limit, and the save failed as "Cannot load".
void HostileContentTest::jpegXlSourceKeepsItsExif_data()
{
    QTest::addColumn<bool>("compressedBox");
    QTest::newRow("Exif box as this program writes it") << false;
    QTest::newRow("Exif box compressed (brob)") << true;
}

// The engine's JPEG XL loader reads no EXIF: a JPEG XL with an Exif box, plain as
// this program writes it or compressed as others may, keeps its copyright and
// camera in what is saved from it.
void HostileContentTest::jpegXlSourceKeepsItsExif()
{
    QFETCH(bool, compressedBox);
    vips::VImage camera = smallEngineImage().copy();
    camera.set("exif-ifd0-Make", "X");
    camera.set("exif-ifd0-Copyright", "(c) Ann");
    camera.set("exif-ifd2-DateTimeOriginal", "2024:07:14 10:30:00");
    const QString name = compressedBox ? "camera-brob" : "camera";
    const QString jpeg = dir.filePath(name + "-for-jxl.jpg");
    QVERIFY(fixtures::writeFile(jpeg, savedBy(camera, ".jpg")));
    const QString jxl = dir.filePath(name + ".jxl");
    if (compressedBox) {
        QVERIFY(fixtures::writeFile(jxl, fixtures::jpegXlWithCompressedExif(camera, exifTiffOf(fixtures::fileBytes(jpeg)))));
        QVERIFY(fixtures::fileBytes(jxl).contains("brob"));
        QVERIFY(!fixtures::fileBytes(jxl).contains("(c) Ann"));
    } else {
        QCOMPARE(saveFileShorterSide450(jpeg, jxl, MetadataPolicy::KeepDescriptive, OutputFormat::JpegXl).outcome,
                 SaveResult::Outcome::Saved);
        QVERIFY(fixtures::fileBytes(jxl).contains("Exif"));
    }

    const QString small = dir.filePath(name + "-450.jpg"), current = dir.filePath(name + "-current.jpg");
    QCOMPARE(saveFileShorterSide450(jxl, small, MetadataPolicy::KeepDescriptive).outcome, SaveResult::Outcome::Saved);
    ImageDocument document;
    QVERIFY(!document.open(jxl).image.isNull());
    QCOMPARE(document.saveAtWidth(current, 32, 85).outcome, SaveResult::Outcome::Saved);
    for (const QString &out : {small, current}) {
        const QMap<QString, QString> saved = exifFields(fixtures::fileBytes(out));
        QVERIFY2(saved.value("exif-ifd0-Copyright").startsWith("(c) Ann"), qPrintable(out));
        QVERIFY2(saved.value("exif-ifd0-Make").startsWith("X"), qPrintable(out));
        QVERIFY2(saved.value("exif-ifd2-DateTimeOriginal").startsWith("2024:07:14 10:30:00"), qPrintable(out));
    }
}

void HostileContentTest::ownWidthNeedsNoHeadroom()
{
    const QString path = dir.filePath("140mp.jpg");
    const vips::VImage gradient = (vips::VImage::xyz(14000, 10000)[0] / 60).cast(VIPS_FORMAT_UCHAR);
    gradient.bandjoin({gradient, gradient}).jpegsave(QFile::encodeName(path).constData());
    ImageDocument document;
    QCOMPARE(document.open(path).image.size(), QSize(14000, 10000));
    const QString out = dir.filePath("140mp-out.jpg");
    QCOMPARE(document.saveAtWidth(out, 14000, 85).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(fixtures::imageSizeOf(out), QSize(14000, 10000));
    QCOMPARE(document.estimateBytes(14000, 85), QFileInfo(out).size());
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::remove(out));
}

// Qt's readers stopped at 128 MB, below the program's own limit.
void HostileContentTest::largeBmpOpens()
{
    const QString path = dir.filePath("36mp.bmp");
    QImage picture(6000, 6000, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(path, "BMP"));
    picture = QImage();
    ImageDocument document;
    QCOMPARE(document.open(path).image.size(), QSize(6000, 6000));
    QVERIFY(QFile::remove(path));
}

void HostileContentTest::longNamesAreWritten_data()
{
    QTest::addColumn<int>("nameBytes");
    QTest::newRow("238 bytes") << 238;
    QTest::newRow("251 bytes") << 251;
    QTest::newRow("255 bytes") << 255;
}

// The temporary file beside the destination once took the destination's name and
// more, beyond the 255 bytes a name may have.
void HostileContentTest::longNamesAreWritten()
{
    QFETCH(int, nameBytes);
    QTemporaryDir folder;
    const QString name = QString(nameBytes - 4, QLatin1Char('n')) + ".jpg";
    const QString path = folder.filePath(name);
    QVERIFY(fixtures::writeJpeg(path, QSize(640, 480)));
    const QByteArray jpeg = fixtures::fileBytes(path);

    QVERIFY(writeFileAtomically(path, jpeg + "replaced"));
    QCOMPARE(fixtures::fileBytes(path), jpeg + "replaced");
    QVERIFY(writeFileAtomically(folder.filePath("m" + name.mid(1)), jpeg));

    QTemporaryDir out;
    const BatchResult batch = saveManyAtDefaults({path}, out.path());
    QCOMPARE(batch.files.first().output, out.filePath(QFileInfo(path).completeBaseName() + ".jpg"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void HostileContentTest::readsStopWhenCancelled_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("read whole") << "whole";
    QTest::newRow("read scaled") << "scaled";
    QTest::newRow("encode") << "encode";
}

// Set before the work, the flag stops it before anything is decoded or encoded;
// set from another thread while the work runs, soon after.
void HostileContentTest::readsStopWhenCancelled()
{
    QFETCH(QString, step);
    const QString path = dir.filePath("cancelled.png");
    if (!QFile::exists(path)) {
        const vips::VImage gradient = (vips::VImage::xyz(6000, 5000)[0] / 24).cast(VIPS_FORMAT_UCHAR);
        gradient.bandjoin({gradient, gradient}).pngsave(QFile::encodeName(path).constData());
    }
    const ScaledPicture whole = step == "encode" ? ImageFile(path).readScaled(QSize(6000, 5000)) : ScaledPicture();
    // Whether the step failed, and for a read whether it says it was stopped.
    const auto stops = [&](const std::atomic<bool> &cancel) {
        if (step == "encode")
            return encodeJpeg(whole, 85, MetadataPolicy::KeepDescriptive, &cancel).isEmpty();
        ImageFile file(path, &cancel);
        const bool failed = step == "whole" ? file.readWhole().isNull() : file.readScaled(QSize(3000, 2500)).isNull();
        return failed && file.wasCancelled();
    };

    const std::atomic<bool> early{true};
    QVERIFY(stops(early));
    // Set once the step has spent 20 ms of processor time: so surely while it runs.
    std::atomic<bool> running{false};
    {
        fixtures::StopAfterProcessorTime canceller(running, 20);
        QVERIFY(stops(running));
    }
    const std::atomic<bool> never{false};
    QVERIFY(!stops(never));
}

// An estimate that arrives while Open's work runs waits until Open has ended:
// until then the window does not touch the document Open is changing.
void HostileContentTest::estimateWaitsForOpen()
{
    const QString first = fixtures::jpegIn(dir, "first.jpg", QSize(2000, 1500));
    const QString second = fixtures::jpegIn(dir, "second.jpg", QSize(640, 480));
    WindowUnderTest w;
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    w.open(first);
    QLabel *figure = w.control<QLabel>("labelTest");
    QTRY_VERIFY(figure->text() != fileSizeCountingText());

    // A figure of nearly 3 megapixels is counted after its command, on a thread of
    // its own; Open's work is held until that count has ended and the window has
    // turned its event loop since.
    w.control<QSpinBox>("spinBoxWidth")->setValue(1900);
    QCOMPARE(figure->text(), fileSizeCountingText());
    auto *work = w.window().findChild<LongWork *>(QStringLiteral("longWork"));
    QVERIFY(work);
    QSemaphore countEnded, turnedSince;
    std::atomic<bool> counted{false};
    connect(work, &LongWork::backgroundWorkFinished, this, [&] {
        counted = true;
        countEnded.release();
    });
    QStringList shownWhileOpening;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!work->commandRunning())
            return;
        shownWhileOpening << figure->text();
        if (counted)
            turnedSince.release();
    });
    bool held = false, countEndedDuringOpen = false;
    {
        const HeldCommands hold(*work, [&] {
            if (std::exchange(held, true))
                return;
            countEndedDuringOpen = countEnded.tryAcquire(1, 20000) && turnedSince.tryAcquire(2, 20000);
        });
        watch.start();
        w.open(second);
        watch.stop();
    }
    QVERIFY(countEndedDuringOpen);
    QVERIFY(!shownWhileOpening.isEmpty());
    for (const QString &text : std::as_const(shownWhileOpening))
        QCOMPARE(text, fileSizeCountingText());
    QCOMPARE(w.dialogs.messages, QStringList());
    QTRY_COMPARE(figure->text(), fileSizeText(fixtures::savedBytesAtWidth(second, 640, 85)));
}

QTEST_MAIN(HostileContentTest)
#include "tst_hostilecontent.moc"
