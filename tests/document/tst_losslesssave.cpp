// Save Losslessly: JPEGs coded again from their coefficients, their JPEG XL form,
// PNGs at their smallest; the pixels never change, the metadata policy still holds.
#include <QtTest>

#include "batchreport.h"
#include "batchsave.h"
#include "batchsources.h"
#include "encoding.h"
#include "fixtures.h"
#include "imageengine.h"
#include "jpegxltranscode.h"
#include "losslessjpeg.h"
#include "losslesssave.h"
#include "pngset.h"
#include "vipsapi.h"

using vips::VImage;

// Lets a MetadataPolicy be a column of the test data, which QTest stores in a QVariant.
Q_DECLARE_METATYPE(MetadataPolicy)

class LosslessSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void jpegPixelsKept_data();
    void jpegPixelsKept();
    void jpegMetadataPolicy_data();
    void jpegMetadataPolicy();
    void jpegXlRebuildsTheOriginal_data();
    void jpegXlRebuildsTheOriginal();
    void jpegXlBatchSaysTheLocationWent();
    void jpegXlNamesADamagedProfile();
    void pngPixelsKept_data();
    void pngPixelsKept();
    void pngSetNoLargerThanOptipng_data();
    void pngSetNoLargerThanOptipng();
    void otherFilesRefused_data();
    void otherFilesRefused();

private:
    // Gives back the path written, or an empty string if the writing failed, which the tests pass
    // straight on to the code they check.
    QString write(const QString &name, const QByteArray &bytes);
    // Shared by all tests of the class. Rows of one test write under the same name, so a file here
    // holds only what the latest row put there.
    QTemporaryDir dir;
};

namespace {

// The file's pixels as its decoder gives them: not turned, not colour-converted.
VImage rawPixels(const QByteArray &bytes)
{
    // vips decodes lazily and reads from the caller's bytes without copying them. copy_memory
    // decodes everything now, so the image returned no longer depends on the array.
    return VImage::new_from_buffer(bytes.constData(), size_t(bytes.size()), "").copy_memory();
}

bool samePixels(const QByteArray &a, const QByteArray &b)
{
    // Sizes and bands are compared first, since vips would otherwise extend the smaller image or
    // repeat a single band to make the two fit. The == gives 255 for each equal band value and 0
    // for each other, so a minimum of 255 means that no value differs; one changed value brings it
    // to 0.
    const VImage first = rawPixels(a), second = rawPixels(b);
    return first.width() == second.width() && first.height() == second.height() && first.bands() == second.bands()
           && (first == second).min() == 255.0;
}

// Grain over gradients, as a photo's detail, written by the engine without optimised tables.
VImage photoLike(int bands)
{
    const QByteArray grain = fixtures::jpegBytes(fixtures::noise(QSize(160, 120)), 95);
    VImage picture = VImage::new_from_buffer(grain.constData(), size_t(grain.size()), "");
    // The fourth band is a copy of the second, and the copy only relabels the four as CMYK without
    // converting any value. That is enough to get a four-band JPEG written.
    if (bands == 4)
        picture = picture.bandjoin(picture.extract_band(1)).copy(
            VImage::option()->set("interpretation", VIPS_INTERPRETATION_CMYK));
    // The image still reads from grain, which goes when this function returns, so the pixels have
    // to be brought into memory first.
    return picture.copy_memory();
}

QByteArray jpegOf(const VImage &picture, bool progressive, int restartInterval)
{
    size_t length = 0;
    void *data = nullptr;
    vips_jpegsave_buffer(picture.get_image(), &data, &length, "Q", 90, "interlace", progressive, "restart_interval",
                         restartInterval, "optimize_coding", FALSE, nullptr);
    // The array copies the bytes, so the buffer vips allocated can be freed right after, and not
    // before.
    const QByteArray bytes(static_cast<const char *>(data), qsizetype(length));
    g_free(data);
    return bytes;
}

} // namespace

// QtTest calls this before the data functions, several of which already use vips through photoLike
// and jpegOf.
void LosslessSaveTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
}

QString LosslessSaveTest::write(const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    return fixtures::writeFile(path, bytes) ? path : QString();
}

void LosslessSaveTest::jpegPixelsKept_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    // False makes no claim about the size; the pixels are still checked.
    QTest::addColumn<bool>("smaller");
    QTest::newRow("baseline") << jpegOf(photoLike(3), false, 0) << true;
    QTest::newRow("progressive") << jpegOf(photoLike(3), true, 0) << true;
    QTest::newRow("restart interval") << jpegOf(photoLike(3), false, 2) << true;
    QTest::newRow("CMYK") << jpegOf(photoLike(4), false, 0) << true;
    // Orientation 6 means the stored picture is to be turned a quarter clockwise for display. The
    // stored pixels must stay unturned and the tag must stay with them, or the picture would show
    // wrongly.
    QTest::newRow("turned by EXIF") << fixtures::withExifOrientation(jpegOf(photoLike(3), false, 0), 6) << true;
    QTest::newRow("grey, from Qt") << fixtures::jpegBytes(fixtures::noise(QSize(64, 48)).convertToFormat(
                                          QImage::Format_Grayscale8), 80) << false;
}

// The decoded pixels are the same, the orientation too; without optimised tables
// before, the file is smaller.
void LosslessSaveTest::jpegPixelsKept()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(bool, smaller);
    const QString path = write("photo.jpg", jpeg);
    const LosslessBytes made = losslessBytes(path, MetadataPolicy::KeepDescriptive);
    QCOMPARE(made.result.outcome, SaveResult::Outcome::Saved);
    QCOMPARE(made.format, OutputFormat::Jpeg);
    QVERIFY(fixtures::looksLike(made.bytes, OutputFormat::Jpeg));
    QVERIFY(samePixels(made.bytes, jpeg));
    if (smaller)
        QVERIFY2(made.bytes.size() < jpeg.size(), qPrintable(QString("%1 against %2").arg(made.bytes.size()).arg(jpeg.size())));
    // samePixels looks at numbers only, so a CMYK picture coming back labelled as something else
    // would pass it; the interpretation is compared apart.
    const VImage before = rawPixels(jpeg), after = rawPixels(made.bytes);
    QCOMPARE(after.interpretation(), before.interpretation());
    // A file without the tag counts as 1, the upright orientation, so dropping a tag of 1 is no
    // difference while losing a 6 is.
    const auto orientation = [](const VImage &image) {
        return image.get_typeof(VIPS_META_ORIENTATION) ? image.get_int(VIPS_META_ORIENTATION) : 1;
    };
    QCOMPARE(orientation(after), orientation(before));
    // Written under a second name, because photo.jpg must still hold the original when both are
    // read. This compares the pictures as the program reads them, after the raw comparison above.
    const QString recodedPath = write("recoded.jpg", made.bytes);
    QCOMPARE(readImage(recodedPath), readImage(path));
}

void LosslessSaveTest::jpegMetadataPolicy_data()
{
    QTest::addColumn<MetadataPolicy>("policy");
    QTest::addColumn<int>("orientation");
    QTest::newRow("by default") << MetadataPolicy::KeepDescriptive << 1;
    QTest::newRow("by default, turned") << MetadataPolicy::KeepDescriptive << 6;
    QTest::newRow("remove all") << MetadataPolicy::RemoveAll << 1;
    QTest::newRow("remove all, turned") << MetadataPolicy::RemoveAll << 6;
}

// Date and camera stay by default, the place never; Remove All Metadata leaves only
// the orientation the unturned pixels need.
void LosslessSaveTest::jpegMetadataPolicy()
{
    QFETCH(MetadataPolicy, policy);
    QFETCH(int, orientation);
    const QByteArray camera = fixtures::withCameraExif(jpegOf(photoLike(3), false, 0), orientation);
    const LosslessBytes made = losslessBytes(write("camera.jpg", camera), policy);
    QCOMPARE(made.result.outcome, SaveResult::Outcome::Saved);
    QVERIFY(samePixels(made.bytes, camera));
    const QStringList fields = fixtures::metadataFields(made.bytes);
    // libvips lists the GPS block of the EXIF data as ifd3, so no field with that prefix may
    // remain under either policy. The message shows the fields that were found.
    QVERIFY2(fields.filter("exif-ifd3-").isEmpty(), qPrintable(fields.join(' ')));
    // Comparing two truth values checks both directions at once: the field must be there under
    // KeepDescriptive and must be gone under RemoveAll.
    QCOMPARE(fields.contains("exif-ifd0-Make"), policy == MetadataPolicy::KeepDescriptive);
    QCOMPARE(fields.contains("exif-ifd2-DateTimeOriginal"), policy == MetadataPolicy::KeepDescriptive);
    // Searches the raw bytes, so the camera's name is also found in a place the field list does
    // not cover.
    QCOMPARE(made.bytes.contains("FennickCam"), policy == MetadataPolicy::KeepDescriptive);
    const VImage read = rawPixels(made.bytes);
    // The row "remove all, turned" must still give 6 here, as its pixels are left unturned; in the
    // rows with 1, a missing tag will do.
    const int kept = read.get_typeof(VIPS_META_ORIENTATION) ? read.get_int(VIPS_META_ORIENTATION) : 1;
    QCOMPARE(kept, orientation);
}

void LosslessSaveTest::jpegXlRebuildsTheOriginal_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    // True where the rebuilt JPEG must equal the original in every byte, false where the location
    // has to go and the two must differ.
    QTest::addColumn<bool>("wholly");
    // Qt writes JFIF alone; the engine would add an EXIF block of its own.
    const QByteArray plain = fixtures::jpegBytes(fixtures::noise(QSize(160, 120)), 90);
    QTest::newRow("no metadata") << plain << true;
    QTest::newRow("EXIF orientation only") << fixtures::withExifOrientation(plain, 6) << true;
    QTest::newRow("camera EXIF with a location") << fixtures::withCameraExif(plain, 6) << false;
}

// The JPEG XL form gives back the original byte for byte where the metadata rules
// take nothing from it, through libjxl and through djxl; where they take the
// location, the original without it, its picture's bytes unchanged, and it says so.
void LosslessSaveTest::jpegXlRebuildsTheOriginal()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(bool, wholly);
    const QString path = write("transcode.jpg", jpeg);
    const LosslessBytes jxl = losslessBytes(path, MetadataPolicy::KeepDescriptive, true);
    QCOMPARE(jxl.result.outcome, SaveResult::Outcome::Saved);
    QCOMPARE(jxl.format, OutputFormat::JpegXl);
    QVERIFY(fixtures::looksLike(jxl.bytes, OutputFormat::JpegXl));
    QVERIFY(jxl.bytes.size() < jpeg.size());
    QCOMPARE(jxl.withoutLocation, !wholly);
    const QByteArray rebuilt = jpegFromJpegXl(jxl.bytes);
    // Also fails if the row with a location comes back unchanged, since equality is then expected
    // to be false.
    QCOMPARE(rebuilt == jpeg, wholly);
    // FF DB marks the first quantisation table. From there to the end lie the tables and the coded
    // picture, which must match in all rows; only the metadata segments before it may differ.
    QVERIFY(rebuilt.endsWith(jpeg.mid(jpeg.indexOf("\xFF\xDB"))));
    const QStringList fields = fixtures::metadataFields(rebuilt);
    QVERIFY2(fields.filter("exif-ifd3-").isEmpty(), qPrintable(fields.join(' ')));
    if (!wholly)
        QVERIFY(fields.contains("exif-ifd0-Make"));
    // Looked for only after the checks through libjxl, so those have run even where the tool is
    // missing and the row ends as skipped.
    const QString djxl = QStandardPaths::findExecutable("djxl");
    if (djxl.isEmpty())
        QSKIP("djxl (libjxl-tools) is not installed");
    const QString jxlPath = write("transcode.jxl", jxl.bytes);
    // execute gives a negative number when the program cannot start or crashes, so 0 stands for a
    // run that succeeded.
    QCOMPARE(QProcess::execute(djxl, {jxlPath, dir.filePath("rebuilt.jpg"), "--quiet"}), 0);
    QCOMPARE(fixtures::fileBytes(dir.filePath("rebuilt.jpg")), rebuilt);
}

// Save Many's line for a JPEG XL that could not keep the location says so.
void LosslessSaveTest::jpegXlBatchSaysTheLocationWent()
{
    const QString source = write("located.jpg", fixtures::withCameraExif(jpegOf(photoLike(3), false, 0)));
    BatchOptions options;
    options.outputFolder = dir.filePath("located-out");
    options.lossless = true;
    options.format = OutputFormat::JpegXl;
    const std::atomic<bool> neverCancel{false};
    const BatchResult result = saveMany(batchSources({source}), options, neverCancel);
    QCOMPARE(result.files.size(), 1);
    QVERIFY(result.files.first().saved());
    const QString line = batchFileLine(result.files.first());
    QVERIFY2(line.endsWith("; rebuilds the original without its location"), qPrintable(line));
    // Checks the file itself and not only the line: the JPEG rebuilt from the output must hold no
    // GPS field.
    QVERIFY(fixtures::metadataFields(jpegFromJpegXl(fixtures::fileBytes(result.files.first().output)))
                .filter("exif-ifd3-")
                .isEmpty());
}

// A colour profile lcms2 cannot read never reaches libjxl, which would write to the
// terminal; the reason names it.
void LosslessSaveTest::jpegXlNamesADamagedProfile()
{
    QByteArray profile(200, '\0');
    // The replacements keep the length at 200 bytes. They fill in an ICC header for an RGB display
    // profile, but put XXXX at offset 36, where the standard wants the signature "acsp".
    profile.replace(4, 4, "lcms").replace(12, 12, "mntrRGB XYZ ").replace(36, 4, "XXXX");
    // The header starts with the profile's size as four bytes, highest first. Setting the last to
    // 200 makes it agree with the real length, so the signature is what is wrong, not the size.
    profile[3] = char(200);
    // The length 14 is given because the name ends in a zero byte, at which a plain string would
    // stop: 11 letters, the zero, then chunk 1 of 1.
    const QByteArray payload = QByteArray("ICC_PROFILE\0\x01\x01", 14) + profile;
    // The two length bytes count themselves but not the marker: 14 + 200 + 2 = 216, so 0x00 and
    // then 0xD8.
    const QByteArray segment = QByteArray("\xFF\xE2", 2) + char((payload.size() + 2) >> 8)
                               + char((payload.size() + 2) & 0xFF) + payload;
    const QByteArray plain = jpegOf(photoLike(3), false, 0);
    // The first two bytes are the start-of-image marker, which must stay in front; the profile
    // segment goes in directly behind it.
    const QString path = write("damaged-profile.jpg", plain.left(2) + segment + plain.mid(2));
    const LosslessBytes jxl = losslessBytes(path, MetadataPolicy::KeepDescriptive, true);
    QCOMPARE(jxl.result.outcome, SaveResult::Outcome::EncodeFailed);
    QCOMPARE(jxl.result.failure, "its colour profile is damaged: a JPEG XL file that rebuilds it cannot be made");
    // Only the beginning is compared, as the rest of the message may vary with lcms2.
    QVERIFY2(jxl.result.detail.startsWith("colour profile: lcms2 error"), qPrintable(jxl.result.detail));
}

void LosslessSaveTest::pngPixelsKept_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("palette");
    QTest::addColumn<bool>("smaller");
    QImage scattered(200, 100, QImage::Format_RGB32);
    quint32 seed = 3;
    for (int y = 0; y < scattered.height(); ++y)
        for (int x = 0; x < scattered.width(); ++x) {
            // The top four bits of the 32-bit seed give a number from 0 to 15, so at most 16
            // colours occur and a palette can hold them. The first pixel gets 3, hence qRgb(48,
            // 231, 180). The fixed starting seed gives the same picture on each run.
            const int colour = int((seed = seed * 1664525u + 1013904223u) >> 28);
            scattered.setPixel(x, y, qRgb(colour * 16, 255 - colour * 8, (colour % 4) * 60));
        }
    // Each of the 4096 pixels has a colour of its own, too many for a palette of 256. The column x
    // = 0 is wholly transparent but its green still varies, so colours hidden under zero alpha
    // must survive as well.
    QImage translucent(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, qRgba(x * 4, 255 - y * 4, 7, (x * 4) & 0xFF));
    QTest::newRow("16 colours, scattered") << scattered << true << true;
    QTest::newRow("noise, every colour") << fixtures::noise(QSize(96, 64)) << false << false;
    QTest::newRow("graded alpha") << translucent << false << true;
}

// A PNG comes back as a PNG with the same pixels, as a palette where that is smaller;
// smaller than the stored original, except noise, which nothing compresses.
void LosslessSaveTest::pngPixelsKept()
{
    QFETCH(QImage, image);
    QFETCH(bool, palette);
    QFETCH(bool, smaller);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Stores the pixels uncompressed, so that a picture with any regularity leaves room to shrink.
    writer.setCompression(0);
    QVERIFY(writer.write(image));
    const LosslessBytes made = losslessBytes(write("drawing.png", png), MetadataPolicy::KeepDescriptive);
    QCOMPARE(made.result.outcome, SaveResult::Outcome::Saved);
    QCOMPARE(made.format, OutputFormat::Png);
    QVERIFY(fixtures::looksLike(made.bytes, OutputFormat::Png));
    if (smaller)
        QVERIFY(made.bytes.size() < png.size());
    QVERIFY(samePixels(made.bytes, png));
    // libvips sets this field only when the PNG it read has a palette; a type of 0 means it is
    // absent.
    QCOMPARE(rawPixels(made.bytes).get_typeof("palette-bit-depth") != 0, palette);
}

void LosslessSaveTest::pngSetNoLargerThanOptipng_data()
{
    QTest::addColumn<QImage>("image");
    for (const SetPicture &picture : losslessPngSet())
        QTest::newRow(qPrintable(picture.name)) << picture.image;
}

// The lossless PNG set, as Qt writes it: Save Losslessly and Format PNG at the
// picture's own size keep every pixel, never come out larger than the file, nor
// larger than optipng -o2 makes it.
void LosslessSaveTest::pngSetNoLargerThanOptipng()
{
    QFETCH(QImage, image);
    const QByteArray png = pngFileOf(image);
    const QString path = write("set.png", png);
    const LosslessBytes made = losslessBytes(path, MetadataPolicy::KeepDescriptive);
    QCOMPARE(made.result.outcome, SaveResult::Outcome::Saved);
    QVERIFY(made.bytes.size() <= png.size());
    // QImage's == also wants equal formats, and a file saved as a palette may load in another one,
    // so both sides are brought to ARGB32 first.
    const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(QImage::fromData(made.bytes).convertToFormat(QImage::Format_ARGB32), expected);
    // The picture is handed over at its own size, so nothing is scaled and the PNG must match it
    // pixel for pixel.
    const QByteArray formatPng = encodePicture(fixtures::pictureOf(image, image.size()), OutputFormat::Png, 85,
                                               MetadataPolicy::RemoveAll);
    QVERIFY(!formatPng.isEmpty());
    QCOMPARE(QImage::fromData(formatPng).convertToFormat(QImage::Format_ARGB32), expected);
    QVERIFY(formatPng.size() <= png.size());
    const QString optipng = QStandardPaths::findExecutable("optipng");
    if (optipng.isEmpty())
        QSKIP("optipng is not installed");
    const QString optimised = dir.filePath("optipng.png");
    // Rows share this name; a file left by an earlier picture could otherwise be measured in place
    // of this one's.
    QFile::remove(optimised);
    QCOMPARE(QProcess::execute(optipng, {"-quiet", "-o2", "-out", optimised, path}), 0);
    const qint64 reference = QFileInfo(optimised).size();
    QVERIFY2(made.bytes.size() <= reference, qPrintable(QString("%1 > %2").arg(made.bytes.size()).arg(reference)));
    QVERIFY2(formatPng.size() <= reference, qPrintable(QString("%1 > %2").arg(formatPng.size()).arg(reference)));
}

void LosslessSaveTest::otherFilesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QImage picture = fixtures::noise(QSize(40, 30));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    QTest::newRow("WebP") << "other.webp" << fixtures::encodedBy(picture, ".webp");
    // The BMP row covers a file that Qt can read: being readable is not enough to be saved
    // losslessly.
    QTest::newRow("BMP, read by Qt") << "other.bmp" << bmp;
}

// Other kinds of file are refused, with the reason.
void LosslessSaveTest::otherFilesRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const LosslessBytes made = losslessBytes(write(name, bytes), MetadataPolicy::KeepDescriptive);
    QVERIFY(made.bytes.isEmpty());
    QCOMPARE(made.result.failure, losslessOnlyJpegAndPngText());
    // The line above compares with the program's own text, whatever it says; this one makes sure
    // that the text names the kinds accepted.
    QVERIFY(made.result.failure.contains("JPEG and PNG"));
}

// Supplies main for this test program. The moc output is included after it because the Q_OBJECT
// class is defined in a source file, not a header.
QTEST_MAIN(LosslessSaveTest)
#include "tst_losslesssave.moc"
