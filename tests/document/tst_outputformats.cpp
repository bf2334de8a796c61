// Saving in each output format: what the engine reads back, the estimate, the
// metadata that leaves, and the format a file name asks for.
#include <QtTest>

#include "filesaves.h"
#include "fixtures.h"
#include "imagedocument.h"
#include "imageengine.h"
#include "outputformat.h"
#include "scaling.h"
#include "vipsapi.h"

#include <optional>

Q_DECLARE_METATYPE(OutputFormat)
Q_DECLARE_METATYPE(MetadataPolicy)
Q_DECLARE_METATYPE(std::optional<OutputFormat>)

class OutputFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileNamePicksFormat_data();
    void fileNamePicksFormat();
    void savedFileReadsBackUpright_data();
    void savedFileReadsBackUpright();
    void metadataPerFormat_data();
    void metadataPerFormat();
    void encodesWithinMemory();
    void bigEncodesTakeTurns();
    void underSizeInFormat_data();
    void underSizeInFormat();
    void heldPictureTooWideForTheFormat();
    void transparencyPerFormat_data();
    void transparencyPerFormat();

private:
    QString cameraPhoto();
    QTemporaryDir dir;
};

namespace {

void addFormatRows()
{
    QTest::addColumn<OutputFormat>("format");
    for (OutputFormat format : outputFormats())
        QTest::newRow(qPrintable(outputFormatKey(format))) << format;
}

} // namespace

void OutputFormatsTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
}

// A camera's JPEG stored on its side (orientation 6), with date, camera and place.
QString OutputFormatsTest::cameraPhoto()
{
    const QString path = dir.filePath("camera.jpg");
    const QByteArray photo = fixtures::jpegBytes(fixtures::quarteredImage(QSize(120, 80)));
    if (!fixtures::writeFile(path, fixtures::withCameraExif(photo, 6)))
        return QString();
    return path;
}

void OutputFormatsTest::fileNamePicksFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<OutputFormat>>("format");
    QTest::newRow("jpg") << "/a/photo.jpg" << std::optional(OutputFormat::Jpeg);
    QTest::newRow("JPEG in capitals") << "PHOTO.JPEG" << std::optional(OutputFormat::Jpeg);
    QTest::newRow("webp") << "photo.webp" << std::optional(OutputFormat::WebP);
    QTest::newRow("avif") << "photo.Avif" << std::optional(OutputFormat::Avif);
    QTest::newRow("jxl") << "my.photo.jxl" << std::optional(OutputFormat::JpegXl);
    QTest::newRow("png, the lossless one of its two") << "photo.png" << std::optional(OutputFormat::Png);
    QTest::newRow("another image type") << "photo.tif" << std::optional<OutputFormat>();
    QTest::newRow("no extension") << "photo" << std::optional<OutputFormat>();
    QTest::newRow("a folder named like one") << "/a/b.webp/photo" << std::optional<OutputFormat>();
}

void OutputFormatsTest::fileNamePicksFormat()
{
    QFETCH(QString, name);
    QFETCH(std::optional<OutputFormat>, format);
    QCOMPARE(outputFormatForFileName(name), format);
}

void OutputFormatsTest::savedFileReadsBackUpright_data()
{
    addFormatRows();
}

// Save Current Size in each format: the engine reads the file back at the size
// saved, upright, in the source's colours; the estimate counted its bytes exactly.
void OutputFormatsTest::savedFileReadsBackUpright()
{
    QFETCH(OutputFormat, format);
    ImageDocument document;
    const QString source = cameraPhoto();
    QVERIFY(!document.open(source).image.isNull());
    QCOMPARE(document.sourceImage().size(), QSize(80, 120));
    const QString out = dir.filePath("saved." + outputFormatSuffixes(format).first());
    for (int quality : {30, 85}) {
        const qint64 estimate = document.estimateBytes(60, quality, format);
        const SaveResult saved = document.saveAtWidth(out, 60, quality, format);
        QCOMPARE(saved.outcome, SaveResult::Outcome::Saved);
        QCOMPARE(saved.size, QSize(60, 90));
        QCOMPARE(QFileInfo(out).size(), estimate);
        QCOMPARE(saved.bytes, estimate);
    }
    QVERIFY(fixtures::looksLike(fixtures::fileBytes(out), format));

    const QImage written = readImage(out);
    QCOMPARE(written.size(), QSize(60, 90));
    const QImage expected = scaledImage(readImage(source), written.size());
    for (const QPoint at : {QPoint(12, 20), QPoint(48, 20), QPoint(12, 70), QPoint(48, 70)}) {
        const QColor got = written.pixelColor(at), want = expected.pixelColor(at);
        const int difference = qMax(qAbs(got.red() - want.red()),
                                    qMax(qAbs(got.green() - want.green()), qAbs(got.blue() - want.blue())));
        QVERIFY2(difference < 24, qPrintable(QString("at %1,%2: %3 for %4")
                                                 .arg(at.x()).arg(at.y()).arg(got.name(), want.name())));
    }
}

void OutputFormatsTest::metadataPerFormat_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<MetadataPolicy>("policy");
    for (OutputFormat format : outputFormats()) {
        const QString name = outputFormatKey(format);
        QTest::newRow(qPrintable(name + ", by default")) << format << MetadataPolicy::KeepDescriptive;
        QTest::newRow(qPrintable(name + ", remove all")) << format << MetadataPolicy::RemoveAll;
    }
}

// Date and camera kept, the place never, nothing at all with Remove All Metadata;
// the picture is upright, so no orientation but 1 is written.
void OutputFormatsTest::metadataPerFormat()
{
    QFETCH(OutputFormat, format);
    QFETCH(MetadataPolicy, policy);
    ImageDocument document;
    QVERIFY(!document.open(cameraPhoto()).image.isNull());
    document.setMetadataPolicy(policy);
    const QString out = dir.filePath("metadata." + outputFormatSuffixes(format).first());
    QCOMPARE(document.saveAtWidth(out, 40, 85, format).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(readImage(out).size(), QSize(40, 60));
    const QByteArray bytes = fixtures::fileBytes(out);
    QVERIFY(!bytes.contains("FennickCam") || policy == MetadataPolicy::KeepDescriptive);

    const QByteArray carrier = fixtures::metadataCarrier(bytes, format);
    const QStringList fields = fixtures::metadataFields(carrier);
    QVERIFY2(fields.filter("exif-ifd3-").isEmpty(), qPrintable(fields.join(' ')));
    QVERIFY(!fields.contains(VIPS_META_XMP_NAME));
    // A JPEG XL file always states its colour space, which its loader hands out as a profile.
    QVERIFY(!fields.contains(VIPS_META_ICC_NAME) || format == OutputFormat::JpegXl);
    if (policy == MetadataPolicy::RemoveAll) {
        QVERIFY2(fields.filter("exif").isEmpty(), qPrintable(fields.join(' ')));
        return;
    }
    QVERIFY2(fields.contains("exif-ifd2-DateTimeOriginal"), qPrintable(fields.join(' ')));
    QVERIFY(fields.contains("exif-ifd0-Make"));
    const vips::VImage read = vips::VImage::new_from_buffer(carrier.constData(), size_t(carrier.size()), "");
    QVERIFY(!read.get_typeof(VIPS_META_ORIENTATION) || read.get_int(VIPS_META_ORIENTATION) == 1);
    // WebP's EXIF chunk holds the TIFF data itself, without JPEG's "Exif" header.
    if (format == OutputFormat::WebP) {
        const qsizetype chunk = bytes.indexOf("EXIF");
        QVERIFY(chunk > 0);
        const QByteArray start = bytes.mid(chunk + 8, 4);
        QVERIFY2(start == QByteArray("II*\0", 4) || start == QByteArray("MM\0*", 4), start.toHex().constData());
    }
}

// JPEG XL and AVIF encoders take tens of bytes a pixel: the memory a save needs is
// known before it starts, and a save beyond the limit is refused with the reason.
void OutputFormatsTest::encodesWithinMemory()
{
    const QSize photo(6000, 4000);
    QVERIFY(encodeMemoryBytes(OutputFormat::WebP, photo) > encodeMemoryBytes(OutputFormat::Jpeg, photo));
    for (OutputFormat format : {OutputFormat::Avif, OutputFormat::JpegXl})
        QVERIFY(encodeMemoryBytes(format, photo) > 4 * encodeMemoryBytes(OutputFormat::Jpeg, photo));
    QVERIFY(encodeFitsInMemory(OutputFormat::JpegXl, photo));
    QVERIFY(!encodeFitsInMemory(OutputFormat::JpegXl, QSize(12000, 9000)));
    QVERIFY(encodeFitsInMemory(OutputFormat::Jpeg, QSize(12000, 9000)));

    const QString path = dir.filePath("flat.png");
    QImage flat(16, 12, QImage::Format_RGB32);
    flat.fill(Qt::darkGreen);
    QVERIFY(flat.save(path));
    const QSize large(8700, 6525);
    QVERIFY(!encodeFitsInMemory(OutputFormat::JpegXl, large));
    SaveResult problem;
    const QByteArray bytes = scaledBytes(path, [&](QSize) { return large; }, 80, MetadataPolicy::KeepDescriptive,
                                         &problem, OutputFormat::JpegXl);
    QVERIFY(bytes.isEmpty());
    QCOMPARE(problem.outcome, SaveResult::Outcome::EncodeFailed);
    QCOMPARE(problem.failure, QString("the picture is too large to save as JPEG XL: it would need 2.72 GB of memory"));
}

// Encodes side by side hold their memory: one that would pass the limit waits until
// another ends, and gives up when its work is cancelled.
void OutputFormatsTest::bigEncodesTakeTurns()
{
    const qint64 big = largestEncodeBytes * 2 / 3;
    const std::atomic<bool> cancelled{true};
    {
        const EncodeMemoryHold first(big);
        QVERIFY(first.isHeld());
        const EncodeMemoryHold small(1000000, &cancelled);
        QVERIFY(small.isHeld());
        const EncodeMemoryHold second(big, &cancelled);
        QVERIFY(!second.isHeld());
    }
    const EncodeMemoryHold after(big, &cancelled);
    QVERIFY(after.isHeld());
}

void OutputFormatsTest::underSizeInFormat_data()
{
    addFormatRows();
}

// Save Under Size counts the bytes of the chosen format.
void OutputFormatsTest::underSizeInFormat()
{
    QFETCH(OutputFormat, format);
    // Grain, so that the bytes grow with the quality as a photo's do.
    QImage grain(400, 300, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < grain.height(); ++y)
        for (int x = 0; x < grain.width(); ++x)
            grain.setPixel(x, y, qRgb(x / 2, y / 2, int((seed = seed * 1664525u + 1013904223u) >> 26)));
    const QString source = dir.filePath("budget.png");
    QVERIFY(grain.save(source));
    ImageDocument document;
    QVERIFY(!document.open(source).image.isNull());
    const qint64 limit = document.estimateBytes(400, 60, format);
    QVERIFY(limit > 0);
    const QString out = dir.filePath("budget-out");
    const UnderSizeResult budget = document.saveUnderSize(out, 400, limit, format);
    QCOMPARE(budget.saved.outcome, SaveResult::Outcome::Saved);
    QCOMPARE(budget.saved.size, QSize(400, 300));
    // WebP's bytes do not always grow with its quality (59 may take more than 60):
    // the search gives a quality that fits whose next one does not.
    QVERIFY(budget.quality >= UnderSizeSearch::lowestQuality);
    if (budget.quality < UnderSizeSearch::highestQuality)
        QVERIFY(document.estimateBytes(400, budget.quality + 1, format) > limit);
    QVERIFY(QFileInfo(out).size() <= limit);
    QCOMPARE(QFileInfo(out).size(), document.estimateBytes(400, budget.quality, format));
    QVERIFY(fixtures::looksLike(fixtures::fileBytes(out), format));
}

// A picture the estimate made and holds serves a save in another format only when
// that format takes its size: WebP holds no side beyond 16383 pixels, whatever JPEG
// made before.
void OutputFormatsTest::heldPictureTooWideForTheFormat()
{
    ImageDocument document;
    QVERIFY(!document.open(fixtures::jpegIn(dir, "banner.jpg", QSize(17000, 60))).image.isNull());
    QVERIFY(document.estimateBytes(17000, 85, OutputFormat::Jpeg) > 0);
    const QString out = dir.filePath("banner-under.webp");
    const UnderSizeResult budget = document.saveUnderSize(out, 17000, 50000000, OutputFormat::WebP);
    QCOMPARE(budget.saved.outcome, SaveResult::Outcome::EncodeFailed);
    QCOMPARE(budget.saved.failure, QString("the picture is too large to save as WebP"));
    QVERIFY(!QFile::exists(out));
}

void OutputFormatsTest::transparencyPerFormat_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<int>("width");
    for (OutputFormat format : outputFormats()) {
        const QString name = outputFormatKey(format);
        QTest::newRow(qPrintable(name + ", graded alpha")) << true << format << 96;
        QTest::newRow(qPrintable(name + ", graded alpha, scaled")) << true << format << 48;
        QTest::newRow(qPrintable(name + ", opaque")) << false << format << 96;
    }
}

// A picture whose alpha runs from clear on the left to solid on the right keeps it
// in every format that holds transparency, within 2 levels where the format is
// lossless and 8 where it is not (16 with reduced colours); a JPEG flattens it onto white. An opaque picture
// stays opaque. The estimate is the file's size either way.
void OutputFormatsTest::transparencyPerFormat()
{
    QFETCH(bool, transparent);
    QFETCH(OutputFormat, format);
    QFETCH(int, width);
    QImage graded(96, 64, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < graded.height(); ++y)
        for (int x = 0; x < graded.width(); ++x)
            graded.setPixel(x, y, qRgba(200, 40 + y, 90, transparent ? x * 255 / (graded.width() - 1) : 255));
    const QString source = dir.filePath(transparent ? "graded.png" : "opaque.png");
    QVERIFY(graded.save(source));
    ImageDocument document;
    QVERIFY(!document.open(source).image.isNull());
    const QString out = dir.filePath("alpha." + outputFormatSuffixes(format).first());
    const qint64 estimate = document.estimateBytes(width, 85, format);
    QCOMPARE(document.saveAtWidth(out, width, 85, format).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(QFileInfo(out).size(), estimate);

    const QImage written = readImage(out);
    QCOMPARE(written.width(), width);
    const bool kept = transparent && holdsTransparency(format);
    QCOMPARE(written.hasAlphaChannel(), kept);
    if (!transparent)
        return;
    if (!kept) {
        const QColor clear = written.pixelColor(0, 10);
        QVERIFY2(clear.red() > 245 && clear.green() > 245 && clear.blue() > 245, qPrintable(clear.name()));
        return;
    }
    if (width != graded.width()) {
        QVERIFY(qAlpha(written.pixel(0, 10)) <= 8);
        QVERIFY(qAlpha(written.pixel(width - 1, 10)) >= 247);
        return;
    }
    // A palette shares its 256 entries between colour and alpha.
    const int tolerance = format == OutputFormat::PngPalette ? 16 : outputFormatEntry(format).lossless ? 2 : 8;
    for (int y = 0; y < graded.height(); ++y)
        for (int x = 0; x < graded.width(); ++x) {
            const int difference = qAbs(qAlpha(written.pixel(x, y)) - qAlpha(graded.pixel(x, y)));
            QVERIFY2(difference <= tolerance, qPrintable(QString("alpha at %1,%2 off by %3").arg(x).arg(y).arg(difference)));
        }
}

QTEST_MAIN(OutputFormatsTest)
#include "tst_outputformats.moc"
