// Reading image files, the scaling sizes and the readout texts: the image view's plain functions.
#include <QtTest>

#include <QColorSpace>
#include <QImageReader>

#include "fixtures.h"
#include "decodedimagecache.h"
#include "imagereading.h"
#include "jpegdecoding.h"
#include "scaling.h"

// Writes test files to a temporary folder and reads them back through readImage, readImageAtSize
// and DecodedImageCache, then checks the size calculations that scaling relies on. QTest runs
// initTestCase first and the other slots in order of declaration; a slot with a _data partner runs
// once per row, fetching the columns by name. Expected values are either worked out in the rows or
// taken from Qt's own reading and scaling of the same picture. Where JPEG loses detail, pixels are
// compared within a tolerance.
class ImageReadingTest : public QObject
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

    void decodingSizes_data();
    void decodingSizes();
    void everyOrientationAsQtReadsIt_data();
    void everyOrientationAsQtReadsIt();
    void keepsColourProfileAndResolution();
    void reducedReadMatchesFullRead_data();
    void reducedReadMatchesFullRead();
    void reducedReadOfOtherFormats();
    void cacheDecodesUnchangedFileOnce();
    void truncatedJpegOpensAsQtOpensIt();

    void scaledSizesMatchToolkit_data();
    void scaledSizesMatchToolkit();
    void workAreaFit_data();
    void workAreaFit();
    void scaledImageHasExactSize();

private:
    // Lives as long as the test object and is shared by the slots. Files stay between them, so a
    // new test needs file names of its own.
    QTemporaryDir dir;
};

void ImageReadingTest::initTestCase()
{
    // A failure here keeps QTest from running the other slots, which could only fail for want of a
    // folder.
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
    // Turning the stored picture a quarter clockwise brings its bottom left corner to the top
    // left, hence blue, and swaps 80 by 60 to 60 by 80.
    QTest::newRow("6, turned clockwise") << 6 << QSize(60, 80) << QColor(Qt::blue);
    QTest::newRow("8, turned anticlockwise") << 8 << QSize(60, 80) << QColor(Qt::green);
    // Half a turn brings the bottom right quarter, the yellow one, to the top left and keeps the
    // size.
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
    // Five pixels in from both edges lies well inside one colour quarter. The tolerance of 40 per
    // channel absorbs JPEG loss, yet is far below the 255 that separates the quarters' colours.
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

void ImageReadingTest::readsFirstGifFrame()
{
    const QString path = dir.filePath("frames.gif");
    QVERIFY(fixtures::writeFile(path, twoFrameGif()));
    const QImage image = readImage(path);
    QCOMPARE(image.size(), QSize(1, 1));
    // GIF keeps palette colours exactly, so no tolerance is needed; blue here would mean that the
    // second frame was returned.
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::red));
}

void ImageReadingTest::unreadableFilesGiveNull_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    // Has the same content as the empty row; only the create flag tells a file that is absent from
    // one of zero bytes.
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("text") << QByteArray("not a picture at all\n") << true;
    QTest::newRow("truncated jpeg header") << QByteArray::fromHex("ffd8ffe000104a46") << true;
}

void ImageReadingTest::unreadableFilesGiveNull()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    // The row's name goes into the file name, so the missing row cannot find a file that another
    // row wrote.
    const QString path = dir.filePath(QString("unreadable-%1.jpg").arg(QTest::currentDataTag()));
    if (create)
        QVERIFY(fixtures::writeFile(path, content));
    QVERIFY(readImage(path).isNull());
}

// Beyond the toolkit's default limit of 128 MB, which refuses such photos outright.
void ImageReadingTest::readsLargePhoto()
{
    const QString path = dir.filePath("large.jpg");
    // That is 160 million pixels, or about 640 MB at four bytes each.
    QVERIFY(fixtures::writeJpeg(path, QSize(16000, 10000), 50));
    QCOMPARE(readImage(path).size(), QSize(16000, 10000));
}

void ImageReadingTest::refusesOversizedHeaderWithoutDecoding()
{
    const QString path = dir.filePath("claims-huge.png");
    QVERIFY(fixtures::writeFile(path, fixtures::pngDeclaringSize(100000, 100000)));
    // Shows first that the header can be read and does declare this size. Otherwise the null image
    // below might only mean a malformed file.
    QCOMPARE(fixtures::imageSizeOf(path), QSize(100000, 100000));
    QVERIFY(readImage(path).isNull());
}

void ImageReadingTest::requiredFormatsPresent()
{
    QCOMPARE(missingImageFormats(), QStringList());
}

void ImageReadingTest::decodingSizes_data()
{
    // The minimum is what the decoded picture must cover on both sides; the result is the smallest
    // step in eighths of the stored size that does.
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("an eighth") << QSize(6000, 4000) << QSize(700, 400) << QSize(750, 500);
    QTest::newRow("a quarter") << QSize(6000, 4000) << QSize(1350, 900) << QSize(1500, 1000);
    // A quarter would give 1500 by 1000, high enough but short of the 1600 width, so the next
    // eighth is taken.
    QTest::newRow("three eighths") << QSize(6000, 4000) << QSize(1600, 1000) << QSize(2250, 1500);
    // 6001 / 8 is 750.125 and 3999 / 8 is 499.875; both go up to the next whole pixel, giving 751
    // by 500.
    QTest::newRow("odd sizes round up") << QSize(6001, 3999) << QSize(700, 400) << QSize(751, 500);
    // The stored picture is already smaller than the minimum, and decoding does not enlarge, so
    // the size stays as it is.
    QTest::newRow("whole") << QSize(800, 600) << QSize(1350, 900) << QSize(800, 600);
}

void ImageReadingTest::decodingSizes()
{
    QFETCH(QSize, stored);
    QFETCH(QSize, minimum);
    QFETCH(QSize, decoded);
    QCOMPARE(jpegDecodingSize(stored, minimum), decoded);
}

void ImageReadingTest::everyOrientationAsQtReadsIt_data()
{
    QTest::addColumn<int>("orientation");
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
    // QImageReader ignores the orientation unless told otherwise. Without this the reference would
    // keep its stored 64 by 48 where a quarter turn gives 48 by 64.
    qtReader.setAutoTransform(true);
    const QImage expected = qtReader.read();
    const QImage image = readImage(path);
    QCOMPARE(image.size(), expected.size());
    // Three corners settle which way the picture lies. Their grey levels are far apart (red 87,
    // green 127, blue 39), so a difference below 8 cannot confuse two quarters. The sizes were
    // compared first, which keeps these points inside both images.
    for (const QPoint corner : {QPoint(4, 4), QPoint(image.width() - 5, 4), QPoint(4, image.height() - 5)})
        QVERIFY(qAbs(qGray(image.pixel(corner)) - qGray(expected.pixel(corner))) < 8);
}

void ImageReadingTest::keepsColourProfileAndResolution()
{
    QImage picture = fixtures::quarteredImage(QSize(64, 48));
    picture.setColorSpace(QColorSpace::DisplayP3);
    // 300 dots per inch divided by 0.0254 metres per inch is 11811.02.
    picture.setDotsPerMeterX(11811); // 300 dpi
    picture.setDotsPerMeterY(11811);
    const QString path = dir.filePath("profiled.jpg");
    QVERIFY(picture.save(path, "JPEG", 90));
    const QImage expected = QImage(path);
    // Two invalid colour spaces could compare equal, so the reference must be seen to carry a
    // profile before the comparison means anything.
    QVERIFY(expected.colorSpace().isValid());
    const QImage image = readImage(path);
    QCOMPARE(image.colorSpace(), expected.colorSpace());
    // Compared with Qt's reading rather than with 11811, because JPEG stores the resolution in
    // whole dots per inch or centimetre and the figure may shift in saving.
    QCOMPARE(image.dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(image.dotsPerMeterY(), expected.dotsPerMeterY());
}

// Peak signal-to-noise ratio of two images of one size, over the three colours.
static double psnr(const QImage &a, const QImage &b)
{
    double squares = 0;
    // The loops follow the size of a alone, so the caller must have checked that b has the same
    // size.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                squares += d * d;
        }
    }
    const double meanSquare = squares / (3.0 * a.width() * a.height());
    // Identical images would divide by zero, so they get 99, well above the pass mark. If every
    // channel were off by 1, the mean square would be 1 and the result about 48 dB.
    return meanSquare == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / meanSquare);
}

void ImageReadingTest::reducedReadMatchesFullRead_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width"); // 0: Save (600 X 450)
    const QDir photos("/usr/share/backgrounds/mate/nature");
    const QStringList names = photos.entryList({"*.jpg"}, QDir::Files);
    // The photos come from a system package. Skipping inside the data function also keeps the test
    // function itself from running.
    if (names.isEmpty())
        QSKIP("Debian's mate-backgrounds photos are not installed");
    for (const QString &name : names) {
        QTest::addRow("%s, 600 X 450", qPrintable(name)) << photos.filePath(name) << 0;
        QTest::addRow("%s, width 333", qPrintable(name)) << photos.filePath(name) << 333;
    }
}

// Decoding at a reduced size must give the same size to the pixel and, to the eye,
// the same picture as decoding the whole file and scaling it once.
void ImageReadingTest::reducedReadMatchesFullRead()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    // Both arms are wrapped in TargetSize because a plain function and a capturing lambda share no
    // type that the conditional could yield.
    const TargetSize target = width == 0 ? TargetSize(shorterSideSaveSize)
                                         : TargetSize([width](QSize s) { return scaledSizeToWidth(s, width); });
    const QImage whole = readImage(path);
    // The target rule is applied to the size of the fully read image, so the reference has the
    // size that readImageAtSize must arrive at from the file alone.
    const QImage reference = scaledImage(whole, target(whole.size()));
    const QImage reduced = readImageAtSize(path, target);
    QCOMPARE(reduced.size(), reference.size());
    const double ratio = psnr(reduced.convertToFormat(QImage::Format_RGB32), reference.convertToFormat(QImage::Format_RGB32));
    // 40 dB corresponds to a root mean square error of 2.55 levels out of 255.
    QVERIFY2(ratio >= 40, qPrintable(QString("PSNR %1 dB").arg(ratio)));
}

void ImageReadingTest::reducedReadOfOtherFormats()
{
    const QString path = dir.filePath("reduced.png");
    QVERIFY(fixtures::quarteredImage(QSize(900, 600)).save(path, "PNG"));
    // The shorter side goes from 600 to 450, a factor of 0.75, so 900 becomes 675.
    QCOMPARE(readImageAtSize(path, shorterSideSaveSize).size(), QSize(675, 450));
    // An empty target size yields a null image, even though the file itself can be read.
    QVERIFY(readImageAtSize(path, [](QSize) { return QSize(0, 0); }).isNull());
    QVERIFY(readImageAtSize(dir.filePath("missing.png"), shorterSideSaveSize).isNull());
}

void ImageReadingTest::cacheDecodesUnchangedFileOnce()
{
    const QString path = dir.filePath("cached.jpg");
    QVERIFY(fixtures::writeJpeg(path, QSize(300, 200)));
    DecodedImageCache cache;
    const QImage first = cache.read(path);
    // Copies of a QImage share one cache key until one is changed, while a fresh decode gets a new
    // key. Equal keys therefore show that the second read did not decode again.
    QCOMPARE(cache.read(path).cacheKey(), first.cacheKey());
    QVERIFY(cache.holdsCurrent(path, first));

    QVERIFY(fixtures::writeJpeg(path, QSize(200, 300)));
    // Asked before the next read, so the answer has to come from the state of the file and not
    // from a newer cache entry.
    QVERIFY(!cache.holdsCurrent(path, first));
    const QImage changed = cache.read(path);
    QCOMPARE(changed.size(), QSize(200, 300));
    // The shorter side is enlarged from 200 to 450, a factor of 2.25, so 300 becomes 675.
    QCOMPARE(cache.readAtSize(path, shorterSideSaveSize).size(), QSize(450, 675));

    QVERIFY(QFile::remove(path));
    QVERIFY(!cache.holdsCurrent(path, changed));
    // A picture decoded earlier must not be served once its file is gone.
    QVERIFY(cache.read(path).isNull());
    QVERIFY(cache.readAtSize(path, shorterSideSaveSize).isNull());
}

// libjpeg-turbo refuses a file cut short; Qt's reader shows what is there, and so must we.
void ImageReadingTest::truncatedJpegOpensAsQtOpensIt()
{
    const QByteArray whole = fixtures::jpegBytes(fixtures::quarteredImage(QSize(640, 480)));
    const QString path = dir.filePath("cut-short.jpg");
    // The size stands near the start of a JPEG, so two thirds of the bytes keep it and lose the
    // end of the picture data.
    QVERIFY(fixtures::writeFile(path, whole.left(whole.size() * 2 / 3)));
    const QImage qtImage = QImage(path);
    // Two null images have equal sizes, so the comparison below would prove nothing if Qt had
    // failed too.
    QVERIFY(!qtImage.isNull());
    QCOMPARE(readImage(path).size(), qtImage.size());
}

void ImageReadingTest::scaledSizesMatchToolkit_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("target");
    QTest::newRow("3000x2000 to 600") << QSize(3000, 2000) << 600;
    // The exact height is 333 * 17 / 1001, about 5.66, so a rounding rule other than Qt's would
    // show.
    QTest::newRow("1001x333 to 17") << QSize(1001, 333) << 17;
    QTest::newRow("333x1001 to 449") << QSize(333, 1001) << 449;
    QTest::newRow("enlarge 7x3 to 1000") << QSize(7, 3) << 1000;
    QTest::newRow("same size") << QSize(640, 480) << 640;
    QTest::newRow("thin line vanishes") << QSize(2000, 1) << 10;
    QTest::newRow("zero") << QSize(640, 480) << 0;
    QTest::newRow("negative") << QSize(640, 480) << -3;
}

void ImageReadingTest::scaledSizesMatchToolkit()
{
    QFETCH(QSize, source);
    QFETCH(int, target);
    // The toolkit offers no size calculation for this, so a real image is scaled and measured; its
    // content does not matter.
    QImage image(source, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QCOMPARE(scaledSizeToWidth(source, target), image.scaledToWidth(target, Qt::SmoothTransformation).size());
    QCOMPARE(scaledSizeToHeight(source, target), image.scaledToHeight(target, Qt::SmoothTransformation).size());
}

void ImageReadingTest::workAreaFit_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("fitted");
    // The longer side aims at the area less 4 pixels: 604 - 4 = 600 wide, which makes the height
    // 300.
    QTest::newRow("wide, by width") << QSize(1000, 500) << QSize(604, 400) << QSize(600, 300);
    QTest::newRow("wide, refit by height") << QSize(1000, 800) << QSize(604, 400) << QSize(495, 396);
    // At 600 wide the height is 399.6, rounded to 400. That exceeds 402 - 4 = 398 but not the
    // area's 402, and only passing the area itself causes a refit.
    QTest::newRow("wide, within the margin band") << QSize(1000, 666) << QSize(604, 402) << QSize(600, 400);
    // The same 400 now exceeds 399, so the height is set to 399 - 4 = 395 and the width follows as
    // 593.
    QTest::newRow("wide, just over the area") << QSize(1000, 666) << QSize(604, 399) << QSize(593, 395);
    QTest::newRow("tall, by height") << QSize(500, 1000) << QSize(400, 604) << QSize(300, 600);
    QTest::newRow("tall, refit by width") << QSize(800, 1000) << QSize(400, 604) << QSize(396, 495);
    QTest::newRow("square takes the height branch") << QSize(800, 800) << QSize(604, 400) << QSize(396, 396);
    QTest::newRow("small image is enlarged") << QSize(100, 50) << QSize(604, 400) << QSize(600, 300);
    QTest::newRow("zero target width") << QSize(100, 50) << QSize(4, 400) << QSize(0, 0);
    QTest::newRow("negative target height") << QSize(50, 100) << QSize(400, 2) << QSize(0, 0);
}

void ImageReadingTest::workAreaFit()
{
    QFETCH(QSize, source);
    QFETCH(QSize, area);
    QFETCH(QSize, fitted);
    QCOMPARE(workAreaFitSize(source, area), fitted);
}

void ImageReadingTest::scaledImageHasExactSize()
{
    QImage image(333, 1001, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // Both sides are given by the caller and must be met to the pixel, not worked out again from
    // the proportions.
    QCOMPARE(scaledImage(image, QSize(17, 51)).size(), QSize(17, 51));
    QVERIFY(scaledImage(image, QSize(0, 0)).isNull());
    QVERIFY(scaledImage(QImage(), QSize(10, 10)).isNull());
}

QTEST_MAIN(ImageReadingTest)
#include "tst_imagereading.moc"
