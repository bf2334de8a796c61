// Files whose content works against the program and is refused: drawings that pull in
// other files, text taken for a picture, decompression bombs, hostile containers, and
// the sizes and scan work found plausible.
#include <QtTest>

#include "hostilecontentfixture.h"

class RefusedContentTest : public HostileContentFixture
{
    Q_OBJECT

private slots:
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
};

static const QString drawingRefusal = QStringLiteral("it is a drawing, not a photo");

// The engine's WebP header reserves the canvas it declares (1 GB, never touched),
// which AddressSanitizer maps and poisons: seconds there, milliseconds without it.
#ifdef __SANITIZE_ADDRESS__
constexpr qint64 refusalMilliseconds = 20000;
#else
constexpr qint64 refusalMilliseconds = 2000;
#endif

static long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

static QByteArray svgWithImage(const QString &reference)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"64\" height=\"48\"><image xlink:href=\"%1\" width=\"64\" height=\"48\"/></svg>")
        .arg(reference)
        .toUtf8();
}

static QByteArray gzipped(const QByteArray &bytes)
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

// A 16x16 progressive JPEG whose frame header then declares side x side.
static QByteArray progressiveJpegDeclaring(int side)
{
    QByteArray jpeg = savedBy(smallEngineImage().crop(0, 0, 16, 16), ".jpg[interlace,Q=30]");
    const qsizetype frame = jpeg.indexOf("\xff\xc2");
    qToBigEndian<quint16>(quint16(side), jpeg.data() + frame + 5);
    qToBigEndian<quint16>(quint16(side), jpeg.data() + frame + 7);
    return jpeg;
}

// A lossless WebP header that declares side x side and holds nothing more.
static QByteArray losslessWebpDeclaring(int side)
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
static QByteArray heifDeclaring(const char *suffix, int side)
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
static QByteArray iconHolding(const QByteArray &picture, int width, int height)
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

void RefusedContentTest::drawingsAreRefused_data()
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
void RefusedContentTest::drawingsAreRefused()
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
void RefusedContentTest::textIsNotAPicture()
{
    const QString path = dir.filePath("numbers.txt");
    QVERIFY(fixtures::writeFile(path, "3 2\n1 2 3\n4 5 6\n"));
    ImageFile file(path);
    QVERIFY(!file.isReadable());
    QCOMPARE(file.problem(), ReadProblem::NotAnImage);
    ImageDocument document;
    QVERIFY(document.open(path).image.isNull());
}

void RefusedContentTest::bombsAreRefusedAtOnce_data()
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
void RefusedContentTest::bombsAreRefusedAtOnce()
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

void RefusedContentTest::hostileContainers_data()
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
void RefusedContentTest::hostileContainers()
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

void RefusedContentTest::plausibleSizes_data()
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

void RefusedContentTest::plausibleSizes()
{
    QFETCH(QSize, size);
    QFETCH(qint64, fileBytes);
    QFETCH(bool, plausible);
    QCOMPARE(declaresPlausibleSize(size, fileBytes), plausible);
}

void RefusedContentTest::plausibleScanWork_data()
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

void RefusedContentTest::plausibleScanWork()
{
    QFETCH(int, scans);
    QFETCH(QSize, size);
    QFETCH(qint64, fileBytes);
    QFETCH(bool, plausible);
    QCOMPARE(asksPlausibleScanWork(scans, size, fileBytes), plausible);
}

QTEST_MAIN(RefusedContentTest)
#include "tst_refusedcontent.moc"
