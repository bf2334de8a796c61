// Encoding, with the metadata that leaves, and safe writing.
#include <QtTest>

#include "fixtures.h"
#include "atomicwrite.h"
#include "encoding.h"
#include "imageengine.h"
#include "imagefile.h"
#include "losslessjpeg.h"
#include "scaling.h"
#include "vipsapi.h"

// Encodes small pictures made by the fixtures, reads the bytes back with Qt or libvips, and
// compares size, pixels, metadata fields and resolution with what went in; further tests drive
// writeFileAtomically against a full disk and impossible paths. A function ending in _data fills
// the rows for the test of the same name, which runs once per row. Where metadata or resolution
// matters, the source goes to disk first, and ImageFile's readScaled makes the picture the encoder
// takes. The tests share one temporary folder and run in declaration order, which matters to the
// check that lists the whole folder.
Q_DECLARE_METATYPE(MetadataPolicy)
Q_DECLARE_METATYPE(OutputFormat)
Q_DECLARE_METATYPE(VipsInterpretation)

class EncodingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void encodesJpeg();
    void qualityChangesSize();
    void lowestQualityIsSmallest_data();
    void lowestQualityIsSmallest();
    void nullImageEncodesNothing();
    void failedEncodeTellsTheEnginesWords();
    void transparencyBecomesWhite();
    void widthEncodingKeepsProportions();
    // Must stay ahead of the tests that write into the shared folder, because it expects its own
    // file to be the sole one there.
    void writesUnderExactName();
    void metadataPolicies_data();
    void metadataPolicies();
    void jpegXlKeepsWhatJpegKeeps();
    void tablesOptimisedAndScansBySize();
    void progressiveTrialOnlyWithCoresToSpare();
    void progressiveFormIsTheDirectEncode_data();
    void progressiveFormIsTheDirectEncode();
    void outputResolution_data();
    void outputResolution();
    void failedWriteKeepsExistingFile_data();
    void failedWriteKeepsExistingFile();
    void unwritablePathFails_data();
    void unwritablePathFails();

private:
    // Shared by the whole run and removed with the test object, so files from earlier tests and
    // rows are still there for later ones.
    QTemporaryDir dir;
};

void EncodingTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

static const MetadataPolicy keep = MetadataPolicy::KeepDescriptive;

// 1 for a progressive JPEG, 0 for a baseline one.
static int scansOf(const QByteArray &jpeg)
{
    // libvips' JPEG loader sets this field from the file's headers; bytes it cannot load throw
    // instead of returning a number.
    return vips::VImage::new_from_buffer(jpeg.constData(), size_t(jpeg.size()), "").get_int("jpeg-multiscan");
}

void EncodingTest::encodesJpeg()
{
    const QByteArray jpeg = encodeJpeg(fixtures::pictureOf(fixtures::quarteredImage(QSize(120, 80)), QSize(120, 80)), 85, keep);
    QVERIFY(jpeg.startsWith("\xff\xd8"));
    QImage decoded;
    QVERIFY(decoded.loadFromData(jpeg, "JPEG"));
    QCOMPARE(decoded.size(), QSize(120, 80));
}

void EncodingTest::qualityChangesSize()
{
    const QImage noisy = fixtures::noise(QSize(300, 200));
    const ScaledPicture picture = fixtures::pictureOf(noisy, noisy.size());
    const qsizetype lowest = encodeJpeg(picture, 0, keep).size();
    const qsizetype highest = encodeJpeg(picture, 100, keep).size();
    // The factor of four is a wide margin: a quality argument that was ignored would give two
    // equal sizes and fail here.
    QVERIFY2(highest > 4 * lowest, qPrintable(QString("%1 vs %2").arg(lowest).arg(highest)));
}

void EncodingTest::lowestQualityIsSmallest_data()
{
    QTest::addColumn<OutputFormat>("format");
    for (OutputFormat format : {OutputFormat::Jpeg, OutputFormat::WebP, OutputFormat::Avif, OutputFormat::JpegXl})
        QTest::newRow(qPrintable(outputFormatKey(format))) << format;
}

// Quality 0 is the smallest file of every lossy format, JPEG XL's too, whose lowest
// qualities would otherwise reach libjxl as a distance it refuses for its default.
void EncodingTest::lowestQualityIsSmallest()
{
    QFETCH(OutputFormat, format);
    const QImage noisy = fixtures::noise(QSize(300, 200));
    const ScaledPicture picture = fixtures::pictureOf(noisy, noisy.size());
    QList<qsizetype> sizes;
    for (int quality : {0, 4, 5, 50})
        sizes << encodePicture(picture, format, quality, keep).size();
    // The list holds the sizes for qualities 0, 4, 5 and 50 in that order. Qualities 0 and 4 may
    // tie with 5 but not exceed it, and 5 must be strictly smaller than 50. The first size must
    // also be above zero, as a failed encode returns no bytes and would otherwise pass as the
    // smallest.
    QVERIFY2(sizes.first() > 0 && sizes.first() <= sizes.at(2) && sizes.at(1) <= sizes.at(2) && sizes.at(2) < sizes.last(),
             qPrintable(QString("%1, %2, %3, %4").arg(sizes.at(0)).arg(sizes.at(1)).arg(sizes.at(2)).arg(sizes.at(3))));
}

void EncodingTest::nullImageEncodesNothing()
{
    QVERIFY(encodeJpeg(ScaledPicture(), 85, keep).isEmpty());
    // A target size without pixels already gives a null picture, so this case ends before any
    // encoder is called.
    QVERIFY(fixtures::pictureOf(fixtures::quarteredImage(QSize(10, 10)), QSize(0, 0)).isNull());
}

// WebP holds no side beyond 16383 pixels: the encoder fails and says why.
void EncodingTest::failedEncodeTellsTheEnginesWords()
{
    // At 20000 pixels the width alone breaks the limit, while a height of 1 keeps the picture to
    // 80000 bytes in memory.
    QImage line(20000, 1, QImage::Format_RGB32);
    line.fill(Qt::gray);
    QString engineText;
    QVERIFY(encodePicture(fixtures::pictureOf(line, line.size()), OutputFormat::WebP, 80, keep, nullptr, {}, &engineText)
                .isEmpty());
    // An empty result alone does not tell the caller what went wrong, so the text must be filled
    // in as well.
    QVERIFY(!engineText.isEmpty());
}

void EncodingTest::transparencyBecomesWhite()
{
    QImage logo(64, 64, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha, so an encoder that merely dropped the alpha
    // channel would give a black picture, not a white one.
    logo.fill(Qt::transparent);
    QImage decoded;
    QVERIFY(decoded.loadFromData(encodeJpeg(fixtures::pictureOf(logo, logo.size()), 90, keep), "JPEG"));
    const QColor pixel = decoded.pixelColor(32, 32);
    // JPEG is lossy, so the test asks for nearly white, above 245 in each channel, instead of
    // exactly 255.
    QVERIFY2(pixel.red() > 245 && pixel.green() > 245 && pixel.blue() > 245, qPrintable(pixel.name()));
}

void EncodingTest::widthEncodingKeepsProportions()
{
    QImage decoded;
    // 3000 by 2000 at width 600 is a fifth of each side, so the height must come out as 400.
    const QSize size = scaledSizeToWidth(QSize(3000, 2000), 600);
    QVERIFY(decoded.loadFromData(encodeJpeg(fixtures::pictureOf(fixtures::quarteredImage(QSize(3000, 2000)), size), 85, keep), "JPEG"));
    QCOMPARE(decoded.size(), QSize(600, 400));
}

void EncodingTest::metadataPolicies_data()
{
    QTest::addColumn<MetadataPolicy>("policy");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("gone");
    QTest::newRow("by default, the date and camera without the place")
        << MetadataPolicy::KeepDescriptive << QStringList{"exif-ifd0-Make", "exif-ifd2-DateTimeOriginal"}
        << QStringList{"exif-ifd3-GPSLatitude", "exif-ifd3-GPSLatitudeRef", "exif-ifd3-GPSVersionID"};
    // The raw block "exif-data" is listed beside the single tags, so that an EXIF block left
    // behind without these tags fails too.
    QTest::newRow("remove all metadata") << MetadataPolicy::RemoveAll << QStringList{}
                                         << QStringList{"exif-data", "exif-ifd0-Make", "exif-ifd3-GPSLatitude"};
}

void EncodingTest::metadataPolicies()
{
    QFETCH(MetadataPolicy, policy);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, gone);
    const QString path = dir.filePath("camera.jpg");
    const QByteArray photo = fixtures::jpegBytes(fixtures::quarteredImage(QSize(120, 80)));
    // Orientation 6 means the stored 120 by 80 pixels are shown after a quarter turn, as 80 by
    // 120. That is why the picture is then asked for at 40 by 60, half of each upright side.
    QVERIFY(fixtures::writeFile(path, fixtures::withCameraExif(photo, 6)));
    // Proves that the source does carry a position; without this, its absence from the output
    // would show nothing.
    QVERIFY(fixtures::metadataFields(fixtures::fileBytes(path)).contains("exif-ifd3-GPSLatitude"));

    const ScaledPicture picture = ImageFile(path).readScaled(QSize(40, 60));
    const QByteArray jpeg = encodeJpeg(picture, 85, policy);
    const QStringList fields = fixtures::metadataFields(jpeg);
    for (const QString &field : kept)
        QVERIFY2(fields.contains(field), qPrintable(field));
    for (const QString &field : gone)
        QVERIFY2(!fields.contains(field), qPrintable(field));
    // Searches the raw bytes as well as the parsed fields, so a camera name left in some segment
    // libvips does not list is still found.
    QVERIFY(!jpeg.contains("FennickCam") || kept.contains("exif-ifd0-Make"));
    // Upright already: no orientation that would turn it again.
    const vips::VImage written = vips::VImage::new_from_buffer(jpeg.constData(), size_t(jpeg.size()), "");
    QCOMPARE(QSize(written.width(), written.height()), QSize(40, 60));
    // get_typeof gives 0 for a field that is not there, so get_int, which throws on a missing
    // field, is reached only when the orientation exists.
    QVERIFY(!written.get_typeof(VIPS_META_ORIENTATION) || written.get_int(VIPS_META_ORIENTATION) == 1);
}

// The EXIF fields libvips reads from an output, by name: for JPEG XL, from its
// container's Exif box.
static QMap<QString, QString> exifFieldsOf(const QByteArray &bytes, OutputFormat format)
{
    const QByteArray carrier = fixtures::metadataCarrier(bytes, format);
    const vips::VImage read = vips::VImage::new_from_buffer(carrier.constData(), size_t(carrier.size()), "");
    QMap<QString, QString> fields;
    // The filter keeps the single tags and leaves out "exif-data", the raw block, whose bytes may
    // differ between formats while the tags agree.
    for (const QString &name : fixtures::metadataFields(carrier).filter(QStringLiteral("exif-ifd")))
        fields.insert(name, QString::fromUtf8(read.get_string(name.toUtf8().constData())));
    return fields;
}

// JPEG XL's EXIF block is rebuilt apart from the engine's savers: it keeps the same
// tags with the same values as the JPEG of the same picture, and never the place.
void EncodingTest::jpegXlKeepsWhatJpegKeeps()
{
    const QString path = dir.filePath("camera-for-jxl.jpg");
    const QByteArray photo = fixtures::jpegBytes(fixtures::quarteredImage(QSize(120, 80)));
    QVERIFY(fixtures::writeFile(path, fixtures::withCameraExif(photo, 6)));
    const ScaledPicture picture = ImageFile(path).readScaled(QSize(40, 60));
    const QMap<QString, QString> jpeg = exifFieldsOf(encodeJpeg(picture, 85, keep), OutputFormat::Jpeg);
    const QMap<QString, QString> jxl =
        exifFieldsOf(encodePicture(picture, OutputFormat::JpegXl, 85, keep), OutputFormat::JpegXl);
    // libvips follows each value with a description in brackets, so these checks look at the start
    // of the string. The space after "1" and "40" ends the number: a width of 400 would not pass
    // for 40.
    QVERIFY(jxl.value("exif-ifd0-Make").startsWith("FennickCam"));
    QVERIFY(jxl.value("exif-ifd2-DateTimeOriginal").startsWith("2024:07:14 10:30:00"));
    QVERIFY(jxl.value("exif-ifd0-Orientation").startsWith("1 "));
    QVERIFY(jxl.value("exif-ifd2-PixelXDimension").startsWith("40 "));
    QVERIFY2(jxl.keys().filter("exif-ifd3-").isEmpty(), qPrintable(jxl.keys().join(' ')));
    // Names are compared before values, so a missing or extra tag is reported as such and not as a
    // difference between two maps.
    QCOMPARE(jxl.keys(), jpeg.keys());
    QCOMPARE(jxl, jpeg);
}

// The same pixels with standard tables would be larger.
void EncodingTest::tablesOptimisedAndScansBySize()
{
    const QImage photo = fixtures::quarteredImage(QSize(400, 300));
    const QByteArray ours = encodeJpeg(fixtures::pictureOf(photo, photo.size()), 85, MetadataPolicy::RemoveAll);
    const vips::VImage pixels = vips::VImage::new_from_buffer(ours.constData(), size_t(ours.size()), "");
    void *buffer = nullptr;
    size_t standard = 0;
    // No optimize_coding is asked for here, so this save uses the standard Huffman tables, at the
    // same quality and also without metadata. Only its length is needed; the buffer comes from
    // GLib's allocator and goes back through g_free.
    pixels.write_to_buffer(".jpg", &buffer, &standard, vips::VImage::option()->set("Q", 85)->set("strip", true));
    g_free(buffer);
    QVERIFY2(size_t(ours.size()) < standard, qPrintable(QString("%1 vs %2").arg(ours.size()).arg(standard)));
    // Large pictures are baseline; small ones progressive only where that is smaller.
    const QImage large = fixtures::quarteredImage(QSize(2000, 1200));
    const QByteArray baseline = encodeJpeg(fixtures::pictureOf(large, large.size()), 85, MetadataPolicy::RemoveAll);
    // The picture has 2.4 million pixels, against 120000 for the photo above.
    QCOMPARE(scansOf(baseline), 0);
}

// A single save keeps the smaller of a baseline and a progressive file; told that
// every core is busy with a picture of its own (Save Many), the encoder makes the
// baseline one only.
void EncodingTest::progressiveTrialOnlyWithCoresToSpare()
{
    const QString photo = "/usr/share/backgrounds/mate/abstract/Elephants.jpg";
    if (!QFile::exists(photo))
        QSKIP("Debian's mate-backgrounds photos are not installed");
    const ScaledPicture picture = ImageFile(photo).readScaled(QSize(800, 450));
    const QByteArray alone = encodeJpeg(picture, 85, MetadataPolicy::RemoveAll);
    // For this photo the progressive form is the smaller one, which gives the next encode
    // something to differ from.
    QCOMPARE(scansOf(alone), 1);
    const QByteArray oneCoreEach = encodeJpeg(picture, 85, MetadataPolicy::RemoveAll, nullptr, oneCorePerPicture);
    QCOMPARE(scansOf(oneCoreEach), 0);
    // Strictly larger, which shows that the baseline file was chosen because of the core count and
    // not because it was the smaller.
    QVERIFY(oneCoreEach.size() > alone.size());
    // The two files should hold the same picture in a different scan order, so next to no
    // difference is allowed between the decoded images.
    QVERIFY(fixtures::psnr(decodedImage(oneCoreEach), decodedImage(alone)) > 60);
}

void EncodingTest::progressiveFormIsTheDirectEncode_data()
{
    QTest::addColumn<VipsInterpretation>("colours");
    QTest::addColumn<bool>("strip");
    QTest::newRow("colour, camera EXIF") << VIPS_INTERPRETATION_sRGB << false;
    QTest::newRow("colour, no metadata") << VIPS_INTERPRETATION_sRGB << true;
    QTest::newRow("grey") << VIPS_INTERPRETATION_B_W << false;
    QTest::newRow("CMYK, Adobe marker") << VIPS_INTERPRETATION_CMYK << false;
}

// The progressive trial codes the baseline's coefficients again rather than encoding
// the picture twice: its file must be the one a progressive encode writes, headers,
// segments and all.
void EncodingTest::progressiveFormIsTheDirectEncode()
{
    QFETCH(VipsInterpretation, colours);
    QFETCH(bool, strip);
    // Noise fills the blocks with many non-zero coefficients, and the camera's EXIF gives the file
    // a metadata segment that has to be carried across.
    const QByteArray source = fixtures::withCameraExif(fixtures::jpegBytes(fixtures::noise(QSize(600, 450))));
    vips::VImage picture = vips::VImage::new_from_buffer(source.constData(), size_t(source.size()), "");
    // The source loads as sRGB, so the two colour rows use it as it is; the others convert it to
    // one grey channel or four CMYK ones.
    if (colours != VIPS_INTERPRETATION_sRGB)
        picture = picture.colourspace(colours);
    // Both encodes share every option but interlace, so any other difference between the files
    // must come from progressiveJpeg.
    const auto encoded = [&](bool progressive) {
        return bytesOfBlob(picture.jpegsave_buffer(vips::VImage::option()
                                                       ->set("Q", 85)
                                                       ->set("optimize_coding", true)
                                                       ->set("interlace", progressive)
                                                       ->set("strip", strip)));
    };
    const QByteArray baseline = encoded(false);
    // Makes sure the input really is baseline; a progressive one would make the comparison below
    // prove little.
    QCOMPARE(scansOf(baseline), 0);
    QCOMPARE(progressiveJpeg(baseline), encoded(true));
}

void EncodingTest::writesUnderExactName()
{
    const QString path = dir.filePath("no-extension");
    QVERIFY(writeFileAtomically(path, "\xff\xd8 data"));
    QCOMPARE(fixtures::fileBytes(path), QByteArray("\xff\xd8 data"));
    // Listing the folder shows that no suffix was added to the name and that no temporary file
    // stayed behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"no-extension"});
}

void EncodingTest::failedWriteKeepsExistingFile_data()
{
    // Both sizes lie above the limit of 4096 bytes set in the test, so both writes must fail, one
    // late and one early.
    QTest::addColumn<int>("newSize");
    // Small writes stay in the file's buffer and fail only when it is flushed.
    QTest::newRow("buffered") << 8000;
    QTest::newRow("direct") << 100000;
}

// A disk that fills up half way through must not cost the user the file that was there.
void EncodingTest::failedWriteKeepsExistingFile()
{
    QFETCH(int, newSize);
    const QString path = dir.filePath("existing.jpg");
    const QByteArray original(2000, 'x');
    QVERIFY(fixtures::writeFile(path, original));
    {
        // The limit holds for the whole process, so the inner braces lift it before the checks
        // that follow. The original's 2000 bytes were written before it was set.
        fixtures::FileSizeLimit diskFull(4096);
        QVERIFY(!writeFileAtomically(path, QByteArray(newSize, 'y')));
    }
    QCOMPARE(fixtures::fileBytes(path), original);
    // The pattern also matches a temporary file named after the target, so a leftover from the
    // failed write would show up here.
    QCOMPARE(QDir(dir.path()).entryList({"existing*"}, QDir::Files), QStringList{"existing.jpg"});
}

void EncodingTest::unwritablePathFails_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing folder") << "no/such/folder/out.jpg";
    // The dot names the temporary folder itself, which exists but cannot be replaced by a file.
    QTest::newRow("a folder") << ".";
    QTest::newRow("empty") << "";
}

void EncodingTest::unwritablePathFails()
{
    QFETCH(QString, relative);
    // An empty name is passed on as an empty path, since joining it to the folder would name the
    // folder again and repeat the row before.
    const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
    QVERIFY(!writeFileAtomically(path, "\xff\xd8"));
}

void EncodingTest::outputResolution_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<MetadataPolicy>("policy");
    QTest::addColumn<int>("dpi");
    const QImage image = fixtures::quarteredImage(QSize(120, 80));
    QImage printed = image;
    // QImage counts dots per metre: 300 / 0.0254 is 11811.02, stored as 11811.
    printed.setDotsPerMeterX(qRound(300 / 0.0254));
    printed.setDotsPerMeterY(qRound(300 / 0.0254));
    QByteArray printedJpeg;
    QBuffer buffer(&printedJpeg);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && printed.save(&buffer, "JPEG", 90));
    const QByteArray heic = fixtures::encodedBy(image, ".heic");
    // Two sources under two policies make four rows, so the resolution is checked both with an
    // EXIF block and without one.
    for (const MetadataPolicy policy : {MetadataPolicy::KeepDescriptive, MetadataPolicy::RemoveAll}) {
        const char *kept = policy == MetadataPolicy::RemoveAll ? "no metadata" : "metadata";
        // A phone's HEIC says nothing of its resolution: 72 dpi, not 25.4.
        QTest::addRow("HEIC, %s", kept) << heic << policy << 72;
        QTest::addRow("300-dpi JPEG, %s", kept) << printedJpeg << policy << 300;
    }
}

// What a program that places pictures by their resolution reads from an output.
void EncodingTest::outputResolution()
{
    QFETCH(QByteArray, source);
    QFETCH(MetadataPolicy, policy);
    QFETCH(int, dpi);
    const QString path = dir.filePath("resolution");
    QVERIFY(fixtures::writeFile(path, source));
    // 60 by 40 is half the source's size, and the resolution expected is still the source's own:
    // scaling must not change it.
    const QByteArray jpeg = encodeJpeg(ImageFile(path).readScaled(QSize(60, 40)), 85, policy);
    // The engine reads the EXIF block's resolution, and the JFIF header's without one.
    const vips::VImage written = vips::VImage::new_from_buffer(jpeg.constData(), size_t(jpeg.size()), "");
    // libvips counts pixels per millimetre, so 300 dpi is about 11.81 and times 25.4 gives 300
    // again; rounding absorbs what whole units lose on the way.
    QCOMPARE(qRound(written.xres() * 25.4), dpi);
    QCOMPARE(qRound(written.yres() * 25.4), dpi);
    QCOMPARE(fixtures::metadataFields(jpeg).contains("exif-data"), policy == MetadataPolicy::KeepDescriptive);
    if (policy == MetadataPolicy::RemoveAll) {
        // Qt reads only the JFIF header's.
        const QImage decoded = QImage::fromData(jpeg, "JPEG");
        // Dots per metre are whole numbers here: 72 dpi is read as about 2835, and 2835 times
        // 0.0254 is 72.009, hence the rounding.
        QCOMPARE(qRound(decoded.dotsPerMeterX() * 0.0254), dpi);
    }
}

QTEST_MAIN(EncodingTest)
#include "tst_encoding.moc"
