// The sizes of the view, the saves and the fit, and the view's own scaling.
#include <QtTest>

#include "fixtures.h"
#include "scaling.h"

// Checks the size calculations as pure arithmetic, with no files involved, and then that
// scaledImage delivers exactly the size it is given. The rows hold results worked out beforehand,
// except where Qt's own scaling of a real image serves as the reference. Targets of zero or less
// lead to an empty size, while a positive target keeps at least one pixel on each side.
class ScalingTest : public QObject
{
    Q_OBJECT

private slots:
    void shorterSideTo450_data();
    void shorterSideTo450();
    void scaledSizesMatchToolkit_data();
    void scaledSizesMatchToolkit();
    void thinSizesKeepAPixel_data();
    void thinSizesKeepAPixel();
    void workAreaFit_data();
    void workAreaFit();
    void scaledImageHasExactSize();
};

void ScalingTest::shorterSideTo450_data()
{
    // The rows come from the shared fixtures, which must name their columns source and saved for
    // the fetches in shorterSideTo450.
    fixtures::addShorterSideRows();
}

void ScalingTest::shorterSideTo450()
{
    QFETCH(QSize, source);
    QFETCH(QSize, saved);
    QCOMPARE(shorterSideSaveSize(source), saved);
}

void ScalingTest::scaledSizesMatchToolkit_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("target");
    QTest::newRow("3000x2000 to 600") << QSize(3000, 2000) << 600;
    QTest::newRow("1001x333 to 17") << QSize(1001, 333) << 17;
    QTest::newRow("333x1001 to 449") << QSize(333, 1001) << 449;
    // 3 * 1000 / 7 is 428.57 and 7 * 1000 / 3 is 2333.33, so one row tests rounding in both
    // directions.
    QTest::newRow("enlarge 7x3 to 1000") << QSize(7, 3) << 1000;
    QTest::newRow("same size") << QSize(640, 480) << 640;
    // Qt returns a null image for a target of zero or less, and its size of 0 by 0 is what the
    // calculation must give too.
    QTest::newRow("zero") << QSize(640, 480) << 0;
    QTest::newRow("negative") << QSize(640, 480) << -3;
}

void ScalingTest::scaledSizesMatchToolkit()
{
    QFETCH(QSize, source);
    QFETCH(int, target);
    QImage image(source, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QCOMPARE(scaledSizeToWidth(source, target), image.scaledToWidth(target, Qt::SmoothTransformation).size());
    QCOMPARE(scaledSizeToHeight(source, target), image.scaledToHeight(target, Qt::SmoothTransformation).size());
}

// Where the toolkit's scaling rounds a side to nothing, one pixel stays.
void ScalingTest::thinSizesKeepAPixel_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QSize>("toWidth");
    QTest::addColumn<QSize>("toHeight");
    // To width 10 the height would be 0.005 and is held at 1; to height 10 the factor is 10, so
    // the width grows to 20000.
    QTest::newRow("thin line") << QSize(2000, 1) << 10 << QSize(10, 1) << QSize(20000, 10);
    QTest::newRow("thin column") << QSize(1, 3000) << 10 << QSize(10, 30000) << QSize(1, 10);
}

void ScalingTest::thinSizesKeepAPixel()
{
    QFETCH(QSize, source);
    QFETCH(int, target);
    QFETCH(QSize, toWidth);
    QFETCH(QSize, toHeight);
    QCOMPARE(scaledSizeToWidth(source, target), toWidth);
    QCOMPARE(scaledSizeToHeight(source, target), toHeight);
    // QSize counts as empty when either side is below 1. The 2000 by 1 line fits at 500 wide with
    // a height of 0.25, which must still become 1.
    QCOMPARE(workAreaFitSize(source, QSize(504, 404)).isEmpty(), false);
}

void ScalingTest::workAreaFit_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("fitted");
    QTest::newRow("wide, by width") << QSize(1000, 500) << QSize(604, 400) << QSize(600, 300);
    // At 600 wide the height would be 480, over the 400 available, so the height becomes 396 and
    // the width 495.
    QTest::newRow("wide, refit by height") << QSize(1000, 800) << QSize(604, 400) << QSize(495, 396);
    QTest::newRow("wide, within the margin band") << QSize(1000, 666) << QSize(604, 402) << QSize(600, 400);
    QTest::newRow("wide, just over the area") << QSize(1000, 666) << QSize(604, 399) << QSize(593, 395);
    QTest::newRow("tall, by height") << QSize(500, 1000) << QSize(400, 604) << QSize(300, 600);
    QTest::newRow("tall, refit by width") << QSize(800, 1000) << QSize(400, 604) << QSize(396, 495);
    QTest::newRow("square takes the height branch") << QSize(800, 800) << QSize(604, 400) << QSize(396, 396);
    QTest::newRow("small image is enlarged") << QSize(100, 50) << QSize(604, 400) << QSize(600, 300);
    QTest::newRow("zero target width") << QSize(100, 50) << QSize(4, 400) << QSize(0, 0);
    // 2 - 4 is -2, and a negative target gives 0 by 0 just as zero does.
    QTest::newRow("negative target height") << QSize(50, 100) << QSize(400, 2) << QSize(0, 0);
}

void ScalingTest::workAreaFit()
{
    QFETCH(QSize, source);
    QFETCH(QSize, area);
    QFETCH(QSize, fitted);
    QCOMPARE(workAreaFitSize(source, area), fitted);
}

void ScalingTest::scaledImageHasExactSize()
{
    QImage image(333, 1001, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QCOMPARE(scaledImage(image, QSize(17, 51)).size(), QSize(17, 51));
    QVERIFY(scaledImage(image, QSize(0, 0)).isNull());
    QVERIFY(scaledImage(QImage(), QSize(10, 10)).isNull());
}

QTEST_MAIN(ScalingTest)
#include "tst_scaling.moc"
