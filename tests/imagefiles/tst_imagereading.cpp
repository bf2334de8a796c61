// Reading image files through the one reader: sizes, orientation, frames, reduced reads,
// its cache, and what it will not decode.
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

// Writes picture files into one temporary directory, reads them back through readImage,
// decodedImage, ImageFile or DecodedImageCache, and compares the result with known pixels or with
// what Qt's own reader gives. The reduced reads work on installed photos instead and are checked
// against a full read scaled afterwards. The directory is the only state the tests share, and each
// test uses file names of its own, so apart from initTestCase they can run in any order or singly.
class ImageReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsJpegAtItsSize();
    // Qt Test pairs a slot with the one of the same name ending in _data, and runs it once for
    // each row added there; renaming one means renaming both.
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

private:
    // Removed with its contents when the test object is destroyed. The "missing" row of
    // unreadableFilesGiveNull relies on no test creating unreadable-missing.jpg here.
    QTemporaryDir dir;
};

void ImageReadingTest::initTestCase()
{
    // A failure here makes Qt Test skip every test function, so the others use dir without
    // checking it.
    QVERIFY(dir.isValid());
}

void ImageReadingTest::readsJpegAtItsSize()
{
    const QString path = dir.filePath("plain.jpg");
    QVERIFY(fixtures::writeJpeg(path, QSize(64, 48)));
    QCOMPARE(readImage(path).size(), QSize(64, 48));
}

void ImageReadingTest::appliesExifOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("topLeft");
    // The stored picture is red top left, green top right, blue bottom left.
    QTest::newRow("1, as stored") << 1 << QSize(80, 60) << QColor(Qt::red);
    // A clockwise quarter turn brings the stored bottom left corner to the top left, hence blue,
    // and swaps the sides: 80 by 60 becomes 60 by 80.
    QTest::newRow("6, turned clockwise") << 6 << QSize(60, 80) << QColor(Qt::blue);
    QTest::newRow("8, turned anticlockwise") << 8 << QSize(60, 80) << QColor(Qt::green);
    // A half turn brings up the stored bottom right quarter, which is yellow, and leaves the sides
    // as they were.
    QTest::newRow("3, upside down") << 3 << QSize(80, 60) << QColor(Qt::yellow);
}

void ImageReadingTest::appliesExifOrientation()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(QColor, topLeft);
    const QString path = dir.filePath(QString("exif%1.jpg").arg(orientation));
    const QByteArray jpeg = fixtures::jpegBytes(fixtures::quarteredImage(QSize(80, 60)), 95);
    QVERIFY(fixtures::writeFile(path, fixtures::withExifOrientation(jpeg, orientation)));

    const QImage image = readImage(path);
    QCOMPARE(image.size(), size);
    const QColor corner = image.pixelColor(5, 5);
    // JPEG is lossy, so the colour can't be compared exactly. The expected colours differ from
    // each other by 255 in at least one channel, so a tolerance of 40 can't take one for another.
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

void ImageReadingTest::readsFirstGifFrame()
{
    const QString path = dir.filePath("frames.gif");
    QVERIFY(fixtures::writeFile(path, twoFrameGif()));
    const QImage image = readImage(path);
    // Frames joined into one tall picture would give 1 by 2 here.
    QCOMPARE(image.size(), QSize(1, 1));
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::red));
}

void ImageReadingTest::unreadableFilesGiveNull_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("text") << QByteArray("not a picture at all\n") << true;
    QTest::newRow("truncated jpeg header") << QByteArray::fromHex("ffd8ffe000104a46") << true;
}

void ImageReadingTest::unreadableFilesGiveNull()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    const QString path = dir.filePath(QString("unreadable-%1.jpg").arg(QTest::currentDataTag()));
    // The "missing" and "empty" rows have the same empty content; only this flag separates a file
    // that isn't there from one of no bytes.
    if (create)
        QVERIFY(fixtures::writeFile(path, content));
    QVERIFY(readImage(path).isNull());
}

// Beyond the toolkit's default limit of 128 MB, which refuses such photos outright.
void ImageReadingTest::readsLargePhoto()
{
    const QString path = dir.filePath("large.jpg");
    // 160 million pixels, which at four bytes each come to 640 MB.
    QVERIFY(fixtures::writeJpeg(path, QSize(16000, 10000), 50));
    QCOMPARE(readImage(path).size(), QSize(16000, 10000));
}

void ImageReadingTest::refusesOversizedHeaderWithoutDecoding()
{
    const QString path = dir.filePath("claims-huge.png");
    QVERIFY(fixtures::writeFile(path, fixtures::pngDeclaringSize(100000, 100000)));
    // Shows that the header can be read and does declare this size, so that the null image below
    // can't be put down to a malformed header. At four bytes a pixel the picture would need 40 GB.
    QCOMPARE(fixtures::imageSizeOf(path), QSize(100000, 100000));
    QVERIFY(readImage(path).isNull());
}

void ImageReadingTest::requiredFormatsPresent()
{
    QCOMPARE(missingImageFormats(), QStringList());
}

void ImageReadingTest::packsEveryPixelAtEveryRowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("alpha");
    // Rows packed four pixels at a time, with every remainder after them.
    for (const int width : {1, 3, 4, 5, 6, 7, 8, 9, 10, 17, 64, 101}) {
        // Widths 1 and 3 never fill a group of four; 4, 8 and 64 leave nothing over; 5, 6 and 7
        // leave one, two and three pixels.
        QTest::addRow("%d wide, opaque", width) << width << false;
        QTest::addRow("%d wide, with alpha", width) << width << true;
    }
}

void ImageReadingTest::packsEveryPixelAtEveryRowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, alpha);
    // Three rows, with y in the colours, so that a mistake in stepping from row to row shows too.
    // qRgba keeps the low eight bits of each value, so x * 7 + y may pass 255 and 255 - x * 3 may
    // fall below 0.
    QImage expected(width, 3, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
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
    // This asks about the image's format, not its pixels: an opaque PNG must come back in a format
    // without alpha.
    QCOMPARE(image.hasAlphaChannel(), alpha);
    // PNG is lossless, so the match must be exact, colours under faint pixels included. Alpha is 1
    // at x = 0 and, in the wider rows, 0 at x = 59 (59 * 13 + 1 = 768); a premultiplied image
    // would have lost those colours.
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < width; ++x)
            QCOMPARE(image.pixel(x, y), expected.pixel(x, y));
    }
}

void ImageReadingTest::everyOrientationAsQtReadsIt_data()
{
    QTest::addColumn<int>("orientation");
    // EXIF defines the values 1 to 8. From 5 on the sides swap, so 64 by 48 reads as 48 by 64.
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("%d", orientation) << orientation;
}

void ImageReadingTest::everyOrientationAsQtReadsIt()
{
    QFETCH(int, orientation);
    const QString path = dir.filePath(QString("orientation%1.jpg").arg(orientation));
    const QByteArray jpeg = fixtures::jpegBytes(fixtures::quarteredImage(QSize(64, 48)), 95);
    QVERIFY(fixtures::writeFile(path, fixtures::withExifOrientation(jpeg, orientation)));
    QImageReader qtReader(path);
    // QImageReader leaves the orientation unapplied unless told otherwise.
    qtReader.setAutoTransform(true);
    const QImage expected = qtReader.read();
    const QImage image = readImage(path);
    QCOMPARE(image.size(), expected.size());
    // Three corners fix the fourth, so they tell all eight orientations apart. Pure red, green,
    // blue and yellow have qGray values of 87, 127, 39 and 215, far enough apart for a tolerance
    // of 8.
    for (const QPoint corner : {QPoint(4, 4), QPoint(image.width() - 5, 4), QPoint(4, image.height() - 5)})
        QVERIFY(qAbs(qGray(image.pixel(corner)) - qGray(expected.pixel(corner))) < 8);
}

void ImageReadingTest::reducedReadMatchesFullRead_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width"); // 0: Save (600 X 450)
    const QDir photos("/usr/share/backgrounds/mate/nature");
    const QStringList names = photos.entryList({"*.jpg"}, QDir::Files);
    if (names.isEmpty())
        QSKIP("Debian's mate-backgrounds photos are not installed");
    for (const QString &name : names) {
        QTest::addRow("%s, 600 X 450", qPrintable(name)) << photos.filePath(name) << 0;
        QTest::addRow("%s, width 333", qPrintable(name)) << photos.filePath(name) << 333;
    }
}

// Reading at a reduced size must give the size asked for to the pixel and, to the
// eye, the same picture as reading the whole file and scaling it.
void ImageReadingTest::reducedReadMatchesFullRead()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    // The target is a function of the full size, not a size itself; applying it to whole.size()
    // both times below makes the two ways aim at the same pixels.
    const TargetSize target = width == 0 ? TargetSize(shorterSideSaveSize)
                                         : TargetSize([width](QSize s) { return scaledSizeToWidth(s, width); });
    const QImage whole = readImage(path);
    const QImage reference = scaledImage(whole, target(whole.size()));
    const QImage reduced = ImageFile(path).readScaled(target(whole.size())).toImage();
    QCOMPARE(reduced.size(), reference.size());
    // By the usual definition, the 30 dB asked for below allows a mean squared error of about 65,
    // or some 8 levels out of 255.
    const double ratio = fixtures::psnr(reduced.convertToFormat(QImage::Format_RGB32), reference.convertToFormat(QImage::Format_RGB32));
    // Lanczos-3 is sharper than the view's smooth scaling, so the two differ a little.
    QVERIFY2(ratio >= 30, qPrintable(QString("PSNR %1 dB").arg(ratio)));
}

void ImageReadingTest::cacheDecodesUnchangedFileOnce()
{
    const QString path = dir.filePath("cached.jpg");
    QVERIFY(fixtures::writeJpeg(path, QSize(300, 200)));
    DecodedImageCache cache;
    const QImage first = cache.read(path);
    // Copies of a QImage share its cacheKey, while a second decode would get a new one; comparing
    // pixels couldn't tell the two apart.
    QCOMPARE(cache.read(path).cacheKey(), first.cacheKey());

    // The same path with the sides swapped, so that an outdated picture from the cache shows in
    // its size.
    QVERIFY(fixtures::writeJpeg(path, QSize(200, 300)));
    QCOMPARE(cache.read(path).size(), QSize(200, 300));

    // With the file gone, the picture decoded earlier must not be served, and the caller must be
    // told why.
    QVERIFY(QFile::remove(path));
    QString failure;
    QVERIFY(cache.read(path, &failure).isNull());
    QVERIFY(!failure.isEmpty());
}

// A file cut short shows what is there, as Qt's reader shows it.
void ImageReadingTest::truncatedJpegOpensAsQtOpensIt()
{
    const QByteArray whole = fixtures::jpegBytes(fixtures::quarteredImage(QSize(640, 480)));
    const QString path = dir.filePath("cut-short.jpg");
    QVERIFY(fixtures::writeFile(path, whole.left(whole.size() * 2 / 3)));
    const QImage qtImage = QImage(path);
    // Without this check, two null images would compare equal in size and the test would pass with
    // nothing opened.
    QVERIFY(!qtImage.isNull());
    QCOMPARE(readImage(path).size(), qtImage.size());
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// declaration.
QTEST_MAIN(ImageReadingTest)
#include "tst_imagereading.moc"
