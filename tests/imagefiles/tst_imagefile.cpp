// Reading image files through the one reader.
#include <QtTest>

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QLoggingCategory>

#include <cstdio>
#include <functional>

#include <unistd.h>

#include "fixtures.h"
#include "decodedimagecache.h"
#include "formatpolicy.h"
#include "imagefile.h"
#include "imageengine.h"
#include "vipsapi.h"
#include "scaling.h"

// Checks image reading through readImage, decodedImage, ImageFile and DecodedImageCache, mostly
// with pictures each test makes and writes itself. What is expected comes from known quarter
// colours, from Qt's own reader, or from a second route through the code under test, such as a
// full read followed by scaling. QtTest pairs each _data slot with the slot of the same name and
// runs the latter once for each row. The tests share one temporary directory, so their file names
// must not clash. The last test also redirects the standard error, the message handler and the
// logging rules, which belong to the whole process, and puts them back before it checks the log.
class ImageFileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsJpegAtItsSize();
    void appliesExifOrientation_data();
    void appliesExifOrientation();
    void readsFirstGifFrame();
    void unreadableFilesGiveNull_data();
    void unreadableFilesGiveNull();
    void readsLargePhoto();
    void refusesOversizedHeaderWithoutDecoding();
    void requiredFormatsPresent();
    void packsEveryPixelAtEveryRowWidth_data();
    void packsEveryPixelAtEveryRowWidth();

    void everyOrientationAsQtReadsIt_data();
    void everyOrientationAsQtReadsIt();
    void reducedReadMatchesFullRead_data();
    void reducedReadMatchesFullRead();
    void cacheDecodesUnchangedFileOnce();
    void truncatedJpegOpensAsQtOpensIt();
    void readsEveryFormat_data();
    void readsEveryFormat();
    void heicTurnedAsItsPropertySays();
    void convertsColourProfileToSrgb();
    void cmykJpegKeepsItsColours();
    void brokenFilesOpenOrFail_data();
    void brokenFilesOpenOrFail();
    void damagedFileTellsOnlyTheLog();

private:
    // Lives as long as the test object and takes its files with it when destroyed. The "missing"
    // row depends on no test writing a file of that name here.
    QTemporaryDir dir;
};

void ImageFileTest::initTestCase()
{
    // QtTest calls initTestCase before the other slots and runs none of them if it fails, so they
    // can use dir without checking it.
    QVERIFY(dir.isValid());
}

void ImageFileTest::readsJpegAtItsSize()
{
    const QString path = dir.filePath("plain.jpg");
    QVERIFY(fixtures::writeJpeg(path, QSize(64, 48)));
    QCOMPARE(readImage(path).size(), QSize(64, 48));
}

void ImageFileTest::appliesExifOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("topLeft");
    // The stored picture is red top left, green top right, blue bottom left.
    QTest::newRow("1, as stored") << 1 << QSize(80, 60) << QColor(Qt::red);
    // A clockwise quarter turn brings the stored bottom left corner to the top left, hence blue,
    // and 80 by 60 becomes 60 by 80.
    QTest::newRow("6, turned clockwise") << 6 << QSize(60, 80) << QColor(Qt::blue);
    QTest::newRow("8, turned anticlockwise") << 8 << QSize(60, 80) << QColor(Qt::green);
    // A half turn keeps the size and brings the bottom right quarter, yellow, to the top left.
    QTest::newRow("3, upside down") << 3 << QSize(80, 60) << QColor(Qt::yellow);
}

void ImageFileTest::appliesExifOrientation()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(QColor, topLeft);
    const QString path = dir.filePath(QString("exif%1.jpg").arg(orientation));
    const QByteArray jpeg = fixtures::jpegBytes(fixtures::quarteredImage(QSize(80, 60)), 95);
    QVERIFY(fixtures::writeFile(path, fixtures::withExifOrientation(jpeg, orientation)));

    const QImage image = readImage(path);
    QCOMPARE(image.size(), size);
    // Sampled a few pixels inside the quarter and compared loosely, because JPEG is lossy: a
    // channel may be off by 39 but not by 40.
    const QColor corner = image.pixelColor(5, 5);
    QVERIFY2(qAbs(corner.red() - topLeft.red()) < 40 && qAbs(corner.green() - topLeft.green()) < 40
                 && qAbs(corner.blue() - topLeft.blue()) < 40,
             qPrintable(corner.name()));
}

// Two 1 by 1 frames, red then blue, in the smallest form GIF allows.
static QByteArray twoFrameGif()
{
    return QByteArray::fromHex("474946383961" "01000100" "800000" "ff0000" "0000ff"
                               "2c000000000100010000" "0202440100"
                               "2c000000000100010000" "02024c0100" "3b");
}

void ImageFileTest::readsFirstGifFrame()
{
    const QString path = dir.filePath("frames.gif");
    QVERIFY(fixtures::writeFile(path, twoFrameGif()));
    const QImage image = readImage(path);
    QCOMPARE(image.size(), QSize(1, 1));
    // Both frames are 1 by 1, so the size cannot tell them apart; the colour shows which one was
    // read.
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::red));
}

void ImageFileTest::unreadableFilesGiveNull_data()
{
    QTest::addColumn<QByteArray>("content");
    // The missing and the empty row both carry no content, and this flag is what tells them apart.
    QTest::addColumn<bool>("create");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("text") << QByteArray("not a picture at all\n") << true;
    QTest::newRow("truncated jpeg header") << QByteArray::fromHex("ffd8ffe000104a46") << true;
}

void ImageFileTest::unreadableFilesGiveNull()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    // The row's tag in the name gives each row its own file, so the "missing" row cannot find one
    // left by another row.
    const QString path = dir.filePath(QString("unreadable-%1.jpg").arg(QTest::currentDataTag()));
    if (create)
        QVERIFY(fixtures::writeFile(path, content));
    QVERIFY(readImage(path).isNull());
}

// Beyond the toolkit's default limit of 128 MB, which refuses such photos outright.
void ImageFileTest::readsLargePhoto()
{
    const QString path = dir.filePath("large.jpg");
    // At four bytes a pixel this is 640,000,000 bytes, nearly five times that limit.
    QVERIFY(fixtures::writeJpeg(path, QSize(16000, 10000), 50));
    QCOMPARE(readImage(path).size(), QSize(16000, 10000));
}

void ImageFileTest::refusesOversizedHeaderWithoutDecoding()
{
    const QString path = dir.filePath("claims-huge.png");
    QVERIFY(fixtures::writeFile(path, fixtures::pngDeclaringSize(100000, 100000)));
    // Shows that the header can be read and does state this size, so the null below is not down to
    // an unreadable header. Decoded, it would be 10,000,000,000 pixels, or 40 GB at four bytes
    // each.
    QCOMPARE(fixtures::imageSizeOf(path), QSize(100000, 100000));
    QVERIFY(readImage(path).isNull());
}

void ImageFileTest::requiredFormatsPresent()
{
    QCOMPARE(missingImageFormats(), QStringList());
}

void ImageFileTest::packsEveryPixelAtEveryRowWidth_data()
{
    // In groups of four, widths 1 and 3 never fill one; 4, 8 and 64 leave nothing over; 5, 9, 17
    // and 101 leave one pixel, 6 and 10 two, and 7 three.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("alpha");
    // Rows packed four pixels at a time, with every remainder after them.
    for (const int width : {1, 3, 4, 5, 6, 7, 8, 9, 10, 17, 64, 101}) {
        QTest::addRow("%d wide, opaque", width) << width << false;
        QTest::addRow("%d wide, with alpha", width) << width << true;
    }
}

void ImageFileTest::packsEveryPixelAtEveryRowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, alpha);
    QImage expected(width, 3, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Each pixel depends on both x and y, so a shifted or swapped pixel shows up. qRgba keeps the
    // low eight bits of each channel, so values out of range wrap: at x 100, y 2 red is 702,
    // stored as 190, and green is -45, stored as 211.
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < width; ++x)
            expected.setPixel(x, y, qRgba(x * 7 + y, 255 - x * 3, (x * 31 + y * 5) % 256, alpha ? (x * 13 + 1) % 256 : 255));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(expected.save(&buffer, "PNG"));
    const QImage image = decodedImage(png);
    QCOMPARE(image.size(), expected.size());
    // An opaque PNG must not gain an alpha channel, nor a transparent one lose it.
    QCOMPARE(image.hasAlphaChannel(), alpha);
    // PNG is lossless, so the match must be exact. The low alphas also catch a detour through
    // premultiplied colour: at x 0, y 1 blue is 5 and alpha 1, which premultiplied rounds to 0 and
    // cannot be recovered.
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < width; ++x)
            QCOMPARE(image.pixel(x, y), expected.pixel(x, y));
    }
}

void ImageFileTest::everyOrientationAsQtReadsIt_data()
{
    QTest::addColumn<int>("orientation");
    // Covers all eight EXIF values, including the mirrored ones, 2, 4, 5 and 7, which
    // appliesExifOrientation leaves out.
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("%d", orientation) << orientation;
}

void ImageFileTest::everyOrientationAsQtReadsIt()
{
    QFETCH(int, orientation);
    const QString path = dir.filePath(QString("orientation%1.jpg").arg(orientation));
    const QByteArray jpeg = fixtures::jpegBytes(fixtures::quarteredImage(QSize(64, 48)), 95);
    QVERIFY(fixtures::writeFile(path, fixtures::withExifOrientation(jpeg, orientation)));
    QImageReader qtReader(path);
    // QImageReader ignores the orientation unless told to apply it, and would then give the stored
    // picture for every row.
    qtReader.setAutoTransform(true);
    const QImage expected = qtReader.read();
    const QImage image = readImage(path);
    QCOMPARE(image.size(), expected.size());
    // Grey is enough to name a quarter: by qGray blue is 39, red 87, green 127 and yellow 215, at
    // least 40 apart against a tolerance of 8. Three corners settle the fourth, so together they
    // fix both turn and mirroring.
    for (const QPoint corner : {QPoint(4, 4), QPoint(image.width() - 5, 4), QPoint(4, image.height() - 5)})
        QVERIFY(qAbs(qGray(image.pixel(corner)) - qGray(expected.pixel(corner))) < 8);
}

void ImageFileTest::reducedReadMatchesFullRead_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width"); // 0: Save (600 X 450)
    const QDir photos("/usr/share/backgrounds/mate/nature");
    const QStringList names = photos.entryList({"*.jpg"}, QDir::Files);
    // Skipping in the data slot leaves the whole test out, instead of running it with no row to
    // fetch.
    if (names.isEmpty())
        QSKIP("Debian's mate-backgrounds photos are not installed");
    for (const QString &name : names) {
        QTest::addRow("%s, 600 X 450", qPrintable(name)) << photos.filePath(name) << 0;
        QTest::addRow("%s, width 333", qPrintable(name)) << photos.filePath(name) << 333;
    }
}

// Reading at a reduced size must give the size asked for to the pixel and, to the
// eye, the same picture as reading the whole file and scaling it.
void ImageFileTest::reducedReadMatchesFullRead()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    // A rule from full size to wanted size: the Save rule for width 0, otherwise scaling to the
    // row's width.
    const TargetSize target = width == 0 ? TargetSize(shorterSideSaveSize)
                                         : TargetSize([width](QSize s) { return scaledSizeToWidth(s, width); });
    const QImage whole = readImage(path);
    const QImage reference = scaledImage(whole, target(whole.size()));
    // Given the same target as the reference, worked out from the size of the whole picture as
    // read, so any difference comes from how the pixels were reduced.
    const QImage reduced = ImageFile(path).readScaled(target(whole.size())).toImage();
    QCOMPARE(reduced.size(), reference.size());
    // Both are brought to one pixel format before they are compared. With the usual peak of 255,
    // 30 dB means a mean square error of about 65, or roughly 8 levels a channel.
    const double ratio = fixtures::psnr(reduced.convertToFormat(QImage::Format_RGB32), reference.convertToFormat(QImage::Format_RGB32));
    // Lanczos-3 is sharper than the view's smooth scaling, so the two differ a little.
    QVERIFY2(ratio >= 30, qPrintable(QString("PSNR %1 dB").arg(ratio)));
}


void ImageFileTest::cacheDecodesUnchangedFileOnce()
{
    const QString path = dir.filePath("cached.jpg");
    QVERIFY(fixtures::writeJpeg(path, QSize(300, 200)));
    DecodedImageCache cache;
    const QImage first = cache.read(path);
    // Copies of a QImage share one cacheKey while a fresh decode gets a new one, so equal keys
    // prove that the second read reused the first picture.
    QCOMPARE(cache.read(path).cacheKey(), first.cacheKey());

    // Same path and same number of pixels, but the sides are swapped, so a stale entry would show
    // itself as 300 by 200.
    QVERIFY(fixtures::writeJpeg(path, QSize(200, 300)));
    QCOMPARE(cache.read(path).size(), QSize(200, 300));

    // The cache has just read this picture, yet once the file is gone it must give null and a
    // reason, not the remembered picture.
    QVERIFY(QFile::remove(path));
    QString failure;
    QVERIFY(cache.read(path, &failure).isNull());
    QVERIFY(!failure.isEmpty());
}

// A file cut short shows what is there, as Qt's reader shows it.
void ImageFileTest::truncatedJpegOpensAsQtOpensIt()
{
    const QByteArray whole = fixtures::jpegBytes(fixtures::quarteredImage(QSize(640, 480)));
    const QString path = dir.filePath("cut-short.jpg");
    QVERIFY(fixtures::writeFile(path, whole.left(whole.size() * 2 / 3)));
    const QImage qtImage = QImage(path);
    // Two null images have equal sizes, so without this check the comparison below would pass even
    // if neither reader opened the file.
    QVERIFY(!qtImage.isNull());
    QCOMPARE(readImage(path).size(), qtImage.size());
}

// Compares channel by channel, ignoring alpha, with the tolerance included: at 40, a red of 215
// matches 255 and 214 does not.
static bool near(QColor actual, QColor expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
           && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// A picture in the format of the row's suffix: libvips' savers for the formats it
// reads, Qt's for the rest.
static QByteArray picturefile(const QImage &image, const QByteArray &suffix)
{
    if (QList<QByteArray>{".bmp", ".ppm", ".xpm", ".ico"}.contains(suffix)) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The suffix without its dot serves as Qt's format name, so ".bmp" is saved as "bmp".
        image.save(&buffer, suffix.mid(1).constData());
        return bytes;
    }
    return fixtures::encodedBy(image, suffix.constData());
}

static void addFormatRows()
{
    QTest::addColumn<QByteArray>("suffix");
    for (const char *suffix : {".jpg", ".png", ".gif", ".webp", ".tif", ".heic", ".avif", ".jxl", ".bmp", ".ppm",
                               ".xpm", ".ico"})
        QTest::newRow(suffix) << QByteArray(suffix);
}

void ImageFileTest::readsEveryFormat_data()
{
    addFormatRows();
}

void ImageFileTest::readsEveryFormat()
{
    QFETCH(QByteArray, suffix);
    const QSize size = suffix == ".ico" ? QSize(64, 48) : QSize(160, 120);
    // The file's name says nothing: readers are chosen by content.
    const QString path = dir.filePath("format-" + QString::fromLatin1(suffix.mid(1)) + ".picture");
    QVERIFY(fixtures::writeFile(path, picturefile(fixtures::quarteredImage(size), suffix)));
    const QImage image = readImage(path);
    QCOMPARE(image.size(), size);
    // Points well inside two opposite quarters, so a picture turned or flipped fails. The wide
    // tolerance leaves room for the lossy formats.
    QVERIFY2(near(image.pixelColor(10, 10), Qt::red, 40), qPrintable(image.pixelColor(10, 10).name()));
    QVERIFY2(near(image.pixelColor(size.width() - 10, size.height() - 10), Qt::yellow, 40),
             qPrintable(image.pixelColor(size.width() - 10, size.height() - 10).name()));
    // Both source sizes have the 4 to 3 shape of 40 by 30, so nothing is stretched: 160 by 120
    // shrinks to a quarter, the icon's 64 by 48 to five eighths.
    QCOMPARE(ImageFile(path).readScaled(QSize(40, 30)).size(), QSize(40, 30));
}

// Phones record a HEIC's rotation as an 'irot' property: the picture opens and saves turned.
void ImageFileTest::heicTurnedAsItsPropertySays()
{
    const QByteArray stored = fixtures::encodedBy(fixtures::quarteredImage(QSize(80, 60)), ".heic");
    const QString path = dir.filePath("turned.heic");
    // One quarter turn anticlockwise: the stored top-right green quarter comes to the top left.
    QVERIFY(fixtures::writeFile(path, fixtures::withHeifRotation(stored, 1)));
    const QImage image = readImage(path);
    QCOMPARE(image.size(), QSize(60, 80));
    QVERIFY2(near(image.pixelColor(8, 8), Qt::green, 60), qPrintable(image.pixelColor(8, 8).name()));
    // Asked of a new ImageFile before any pixels are read: the turn must already be counted, or a
    // size worked out from this one would have the wrong shape.
    QCOMPARE(ImageFile(path).uprightSize(), QSize(60, 80));
    // The size asked for is that of the turned picture, half of 60 by 80. Point 4, 4 here matches
    // 8, 8 in the full read.
    const QImage saved = ImageFile(path).readScaled(QSize(30, 40)).toImage();
    QVERIFY2(near(saved.pixelColor(4, 4), Qt::green, 60), qPrintable(saved.pixelColor(4, 4).name()));
}

// A photo tagged Adobe RGB shows and saves as its sRGB conversion, not as its raw numbers.
void ImageFileTest::convertsColourProfileToSrgb()
{
    QFile profileFile("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc");
    if (!profileFile.open(QIODevice::ReadOnly))
        QSKIP("icc-profiles-free is not installed");
    const QColorSpace adobe = QColorSpace::fromIccProfile(profileFile.readAll());
    QVERIFY(adobe.isValid());
    // Adobe RGB reaches further into green than sRGB, so converting this colour pushes its red far
    // below 60. Raw numbers passed through would miss by much more than the tolerance of 4.
    const QColor stored(60, 160, 60);
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(stored);
    // This only tags the picture and leaves its pixels alone; saving then embeds the profile in
    // the JPEG.
    picture.setColorSpace(adobe);
    const QString path = dir.filePath("adobe.jpg");
    QVERIFY(picture.save(path, "JPEG", 100));

    // Qt's own conversion supplies the answer, independently of the reader under test.
    const QColor expected = adobe.transformationToColorSpace(QColorSpace::SRgb).map(stored);
    const QImage image = readImage(path);
    QVERIFY2(near(image.pixelColor(32, 32), expected, 4),
             qPrintable(image.pixelColor(32, 32).name() + " expected " + expected.name()));
    const QImage saved = ImageFile(path).readScaled(QSize(32, 32)).toImage();
    QVERIFY2(near(saved.pixelColor(16, 16), expected, 4), qPrintable(saved.pixelColor(16, 16).name()));
}

// Print colours: cyan, magenta, yellow and black ink in quarters of 0 or 255, no
// profile, so the reader must fall back on a CMYK profile of its own.
void ImageFileTest::cmykJpegKeepsItsColours()
{
    const int width = 80, height = 60;
    QByteArray inks(width * height * 4, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            // Red is magenta and yellow; green cyan and yellow; blue cyan and magenta.
            const QByteArray ink = !bottom ? (right ? QByteArray::fromHex("ff00ff00") : QByteArray::fromHex("00ffff00"))
                                           : (right ? QByteArray::fromHex("000000ff") : QByteArray::fromHex("ffff0000"));
            // Four bytes a pixel, row after row: x 70, y 10 starts at (10 * 80 + 70) * 4 = 3480.
            inks.replace((y * width + x) * 4, 4, ink);
        }
    }
    const QString path = dir.filePath("cmyk.jpg");
    // libvips does not copy this memory, so inks must outlive the image; here the save finishes
    // within the statement. The copy changes only the header, marking the four bands as inks so
    // that they are saved as CMYK.
    vips::VImage::new_from_memory(inks.data(), size_t(inks.size()), width, height, 4, VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_CMYK))
        .jpegsave(QFile::encodeName(path).data(), vips::VImage::option()->set("Q", 95));
    const QImage image = readImage(path);
    QCOMPARE(image.size(), QSize(width, height));
    // Exact values depend on the profile used, so a channel need only lead both others by more
    // than 60: 200 beats 139 but not 140.
    const auto dominates = [](int channel, int a, int b) { return channel > a + 60 && channel > b + 60; };
    const QColor red = image.pixelColor(10, 10), green = image.pixelColor(70, 10), blue = image.pixelColor(10, 50),
                 black = image.pixelColor(70, 50);
    QVERIFY2(dominates(red.red(), red.green(), red.blue()), qPrintable(red.name()));
    QVERIFY2(dominates(green.green(), green.red(), green.blue()), qPrintable(green.name()));
    QVERIFY2(dominates(blue.blue(), blue.red(), blue.green()), qPrintable(blue.name()));
    // Black ink alone may come out as a dark grey, so the test asks for dark, not for zero.
    QVERIFY2(black.lightness() < 80, qPrintable(black.name()));
}

void ImageFileTest::brokenFilesOpenOrFail_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    for (const char *suffix : {".jpg", ".png", ".gif", ".webp", ".tif", ".heic", ".avif", ".jxl", ".bmp"}) {
        const QByteArray whole = picturefile(fixtures::quarteredImage(QSize(200, 150)), suffix);
        QByteArray flipped = whole;
        // Changes bytes 20, 117, 214 and so on. The first 20 stay whole, and XOR with a value
        // other than zero alters every byte it touches.
        for (qsizetype at = 20; at < flipped.size(); at += 97)
            flipped[at] = char(flipped.at(at) ^ 0x5a);
        // Bytes 12, 17, 22, 27, 32 and 37 are set. A step of five reaches each position of an
        // aligned four-byte field in turn, so either byte order is hit.
        QByteArray huge = whole;
        // Widths and heights sit early in every header: inflate whatever is there.
        for (qsizetype at = 12; at < qMin<qsizetype>(40, huge.size()); at += 5)
            huge[at] = char(0x7f);
        QTest::addRow("%s half", suffix) << whole.left(whole.size() / 2) << QString(suffix);
        QTest::addRow("%s header only", suffix) << whole.left(24) << QString(suffix);
        QTest::addRow("%s flipped bytes", suffix) << flipped << QString(suffix);
        QTest::addRow("%s huge header", suffix) << huge << QString(suffix);
        // Undamaged bytes under a misleading name, held to the same rule as the broken ones.
        QTest::addRow("%s wrong extension", suffix) << whole << QString(".txt");
    }
}

// Every broken file either opens or is refused; nothing crashes, hangs or runs away.
void ImageFileTest::brokenFilesOpenOrFail()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    const QString path = dir.filePath("broken" + name);
    QVERIFY(fixtures::writeFile(path, bytes));
    // Kept in a variable because the reason for a failure is asked of the same object after the
    // read.
    ImageFile file(path);
    const QImage whole = file.readWhole();
    if (whole.isNull())
        QVERIFY(!file.failure().isEmpty());
    else
        QVERIFY(fitsInMemory(whole.size()));
    // A new ImageFile, so the reduced read meets the damage by itself and not after a full read. A
    // picture of any other size counts as a failure.
    const ScaledPicture scaled = ImageFile(path).readScaled(QSize(60, 45));
    QVERIFY(scaled.isNull() || scaled.size() == QSize(60, 45));
}

namespace {

// What the log's categories were told while a test listened, as "category: message".
QStringList heard;

// Qt takes a plain function pointer as message handler, which cannot carry state, so the messages
// are collected in heard.
void listen(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    heard << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
}

// Everything written to the standard error while run runs.
QByteArray standardErrorOf(const std::function<void()> &run)
{
    // Works on the file descriptor, so text printed by C libraries is caught as well as Qt's. A
    // file, unlike a pipe, cannot fill up and block the writer.
    QTemporaryFile capture;
    // QVERIFY returns without a value, so it cannot be used in a function that returns one.
    if (!capture.open())
        qFatal("cannot capture the standard error");
    // Text already buffered belongs to the terminal and must leave before the switch. The second
    // flush, after run, likewise puts run's own text in the capture before the descriptor is
    // restored.
    std::fflush(stderr);
    const int terminal = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(terminal, STDERR_FILENO);
    ::close(terminal);
    // The duplicated descriptor shares its position with capture, so writing has moved it to the
    // end, and reading from there would give nothing.
    capture.seek(0);
    return capture.readAll();
}

} // namespace

// A file cut short: the engine's account of it reaches the caller and the log, which
// is quiet unless asked; nothing of it reaches the terminal.
void ImageFileTest::damagedFileTellsOnlyTheLog()
{
    const QByteArray whole = fixtures::jpegBytes(fixtures::quarteredImage(QSize(640, 480)));
    const QString path = dir.filePath("cut-short-quietly.jpg");
    QVERIFY(fixtures::writeFile(path, whole.left(whole.size() / 2)));
    // Carried out of the lambda and checked afterwards, since a failed QVERIFY inside it would
    // leave only the lambda and the test would go on.
    bool damaged = false;
    QString engineText;
    const QByteArray printed = standardErrorOf([&] {
        ImageFile file(path);
        file.readWhole();
        damaged = file.isDamaged();
        engineText = file.engineText();
    });
    QVERIFY(damaged);
    QVERIFY2(printed.isEmpty(), printed.constData());
    // An empty text is found in every string, which would make the search of the log below
    // meaningless.
    QVERIFY(!engineText.isEmpty());

    // The first read ran with the category at its default, to show the silence; the second turns
    // it on, to show that the account is there.
    QLoggingCategory::setFilterRules(QStringLiteral("fennick.imagefiles=true"));
    const QtMessageHandler before = qInstallMessageHandler(listen);
    readImage(path);
    // Handler and rules are put back before the check, because a failing QVERIFY2 returns at once
    // and would leave them in place.
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());
    const QStringList logged = heard.filter(QStringLiteral("fennick.imagefiles: "));
    QVERIFY2(!logged.filter(engineText).isEmpty(), qPrintable(heard.join(QLatin1Char('\n'))));
}

// Supplies main, which creates the application object and runs the slots. The moc output is
// included below because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(ImageFileTest)
#include "tst_imagefile.moc"
