// The open picture turned and framed: the view and every save and measure follow.
#include <QtTest>

#include "fixtures.h"
#include "imagedocument.h"
#include "imagefile.h"
#include "vipsapi.h"

namespace {

// Exercises an ImageDocument that has been turned, flipped or framed, and checks that the picture
// on screen, the saved files and the estimated sizes agree. initTestCase writes one JPEG with a
// different colour in each quarter, and the tests that follow open it in a new document. A few
// pixels near the corners then tell which way round the picture is. Frames are given in pixels of
// the turned picture, while widths passed to the saving calls are those of the whole picture, so a
// framed save comes out narrower than the width asked for.
bool near(QRgb pixel, const QColor &wanted)
{
    // The differences of the three channels are summed, which leaves room for JPEG loss. The four
    // colours of the test picture lie at least 255 apart (red to yellow, for instance), so a limit
    // of 90 cannot confuse them.
    return qAbs(qRed(pixel) - wanted.red()) + qAbs(qGreen(pixel) - wanted.green())
               + qAbs(qBlue(pixel) - wanted.blue())
           < 90;
}

} // namespace

class ViewShapeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void turnsFollowedByTheViewAndSaves_data();
    void turnsFollowedByTheViewAndSaves();
    void frameTurnsWithThePicture();
    void framedSavesAndMeasures();
    void framedLosslessSave();
    void openingStartsUpright();
    void frameAtAnEdgeKeepsItsSize_data();
    void frameAtAnEdgeKeepsItsSize();

private:
    // Path of the shared source picture, set by initTestCase before the tests run; they open it
    // but write their results under other names.
    QString quartered;
    QTemporaryDir dir;
};

void ViewShapeTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Red top left, green top right, blue bottom left, yellow bottom right; whole
    // blocks of 16, so that turns are lossless.
    quartered = dir.filePath("quartered.jpg");
    // 400 is 25 blocks of 16 and 304 is 19. The unequal sides also make a quarter turn visible in
    // the size alone.
    QVERIFY(fixtures::writeJpeg(quartered, QSize(400, 304), 95));
}

void ViewShapeTest::turnsFollowedByTheViewAndSaves_data()
{
    QTest::addColumn<QList<int>>("steps"); // 90 right, -90 left, 1 flip horizontally, 2 vertically
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QColor>("topLeft");
    // A right turn brings the bottom left corner to the top left, hence blue.
    QTest::newRow("right") << QList<int>{90} << QSize(304, 400) << QColor(Qt::blue);
    QTest::newRow("left") << QList<int>{-90} << QSize(304, 400) << QColor(Qt::green);
    QTest::newRow("right twice") << QList<int>{90, 90} << QSize(400, 304) << QColor(Qt::yellow);
    QTest::newRow("right, then left") << QList<int>{90, -90} << QSize(400, 304) << QColor(Qt::red);
    QTest::newRow("flipped horizontally") << QList<int>{1} << QSize(400, 304) << QColor(Qt::green);
    QTest::newRow("flipped vertically") << QList<int>{2} << QSize(400, 304) << QColor(Qt::blue);
    // The order of steps counts: the right turn puts yellow at the bottom left, and the vertical
    // flip then lifts it to the top left.
    QTest::newRow("right, then flipped vertically") << QList<int>{90, 2} << QSize(304, 400) << QColor(Qt::yellow);
}

void ViewShapeTest::turnsFollowedByTheViewAndSaves()
{
    QFETCH(QList<int>, steps);
    QFETCH(QSize, shown);
    QFETCH(QColor, topLeft);
    ImageDocument document;
    QVERIFY(!document.open(quartered).image.isNull());
    // A left turn is passed as three quarter turns to the right. Steps 1 and 2 make no quarter
    // turn and set one flip each.
    for (int step : steps)
        document.turnBy(step == 90    ? PictureTurn{1, false, false}
                        : step == -90 ? PictureTurn{3, false, false}
                                      : PictureTurn{0, step == 1, step == 2});
    QCOMPARE(document.sourceImage().size(), shown);
    QVERIFY(near(document.sourceImage().pixel(5, 5), topLeft));
    document.showAtWidth(shown.width() / 2);
    QVERIFY(near(document.shownImage().pixel(3, 3), topLeft));

    const QString saved = dir.filePath(QString("%1.jpg").arg(QTest::currentDataTag()));
    // Half the width halves both sides: 304 × 400 must be written as 152 × 200.
    const SaveResult result = document.saveAtWidth(saved, shown.width() / 2, 90);
    QCOMPARE(result.outcome, SaveResult::Outcome::Saved);
    const QImage written = ImageFile(saved).readWhole();
    QCOMPARE(written.size(), shown / 2);
    QVERIFY(near(written.pixel(3, 3), topLeft));
    // The estimate must equal the file size to the byte, so it has to be made from the same turned
    // picture at the same width and quality as the save.
    QCOMPARE(document.estimateBytes(shown.width() / 2, 90), QFileInfo(saved).size());
    const vips::VImage header = vips::VImage::new_from_file(saved.toUtf8().constData());
    // The saved pixels are already turned. An orientation tag other than 1 would make a viewer
    // turn them a second time.
    QVERIFY(!header.get_typeof(VIPS_META_ORIENTATION) || header.get_int(VIPS_META_ORIENTATION) == 1);

    QImage at450;
    QCOMPARE(document.saveShorterSide450(dir.filePath("450.jpg"), &at450).outcome, SaveResult::Outcome::Saved);
    // Both shapes have a shorter side of 304, so this save enlarges the picture.
    QCOMPARE(qMin(at450.width(), at450.height()), 450);
    QVERIFY(near(at450.pixel(5, 5), topLeft));
}

void ViewShapeTest::frameTurnsWithThePicture()
{
    ImageDocument document;
    QVERIFY(!document.open(quartered).image.isNull());
    // The red quarter, at the top left.
    document.setFrame(QRect(0, 0, 200, 152));
    document.turnBy({1, false, false});
    // The frame keeps to the red quarter. In a picture 304 high, the rectangle at (0, 0) of 200 ×
    // 152 moves to x = 304 - 0 - 152 = 152, y = 0, and its sides change places.
    QCOMPARE(document.frame(), QRect(152, 0, 152, 200));
    QVERIFY(near(document.sourceImage().pixel(document.frame().center()), Qt::red));
    // A frame reaching outside is cut to the picture: from -20, a height of 50 ends at 30, and the
    // width is limited to 304.
    document.setFrame(QRect(-20, -20, 5000, 50));
    QCOMPARE(document.frame(), QRect(0, 0, 304, 30));
}

void ViewShapeTest::framedSavesAndMeasures()
{
    ImageDocument document;
    QVERIFY(!document.open(quartered).image.isNull());
    // A square over the right half: green above, yellow below.
    document.setFrame(QRect(200, 0, 200, 200));
    // 200 is the width for the whole picture of 400, so the scale is a half and the frame of 200 ×
    // 200 becomes 100 × 100.
    QCOMPARE(document.savedSizeAtWidth(200), QSize(100, 100));
    const QString saved = dir.filePath("framed.jpg");
    QCOMPARE(document.saveAtWidth(saved, 200, 90).outcome, SaveResult::Outcome::Saved);
    const QImage written = ImageFile(saved).readWhole();
    QCOMPARE(written.size(), QSize(100, 100));
    QVERIFY(near(written.pixel(3, 3), Qt::green));
    QVERIFY(near(written.pixel(96, 96), Qt::yellow));
    QCOMPARE(document.estimateBytes(200, 90), QFileInfo(saved).size());
    // previewWork returns a callable; the second pair of parentheses runs it here, in the test's
    // own thread.
    const SavePreview preview = document.previewWork(200, 90, OutputFormat::Jpeg, true)();
    QCOMPARE(preview.original.size(), QSize(100, 100));
    QCOMPARE(preview.decoded.size(), QSize(100, 100));

    QImage at450;
    QCOMPARE(document.saveShorterSide450(dir.filePath("framed450.jpg"), &at450).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(at450.size(), QSize(450, 450));

    const UnderSizeResult under = document.saveUnderSize(dir.filePath("under.jpg"), 200, 1500);
    QCOMPARE(under.saved.outcome, SaveResult::Outcome::Saved);
    const QImage small = ImageFile(dir.filePath("under.jpg")).readWhole();
    // Meeting the byte limit may change the size, and rounding each side may then leave the square
    // one pixel off.
    QVERIFY2(qAbs(small.width() - small.height()) <= 1, qPrintable(QString("%1 × %2").arg(small.width()).arg(small.height())));
    QVERIFY(QFileInfo(dir.filePath("under.jpg")).size() <= 1500);

    // A null rectangle removes the frame, so the whole picture counts again: 304 × 200 / 400 =
    // 152.
    document.setFrame(QRect());
    QCOMPARE(document.savedSizeAtWidth(200), QSize(200, 152));
}

void ViewShapeTest::framedLosslessSave()
{
    ImageDocument document;
    QVERIFY(!document.open(quartered).image.isNull());
    document.turnBy({1, false, false});
    // Each edge of this frame lies on a multiple of 16 (0, 16, 304 and 320), so whole blocks can
    // be kept.
    document.setFrame(QRect(0, 16, 304, 304));
    // Starts as true so that the check below passes only if losslessCoding clears it.
    bool partialEdge = true;
    const LosslessBytes made = document.losslessCoding(false, nullptr, false, &partialEdge);
    QVERIFY2(!made.bytes.isEmpty(), qPrintable(made.result.failure));
    QVERIFY(!partialEdge);
    QCOMPARE(made.result.size, QSize(304, 304));
    QVERIFY(near(decodedImage(made.bytes).pixel(5, 5), Qt::blue));
}

void ViewShapeTest::openingStartsUpright()
{
    ImageDocument document;
    QVERIFY(!document.open(quartered).image.isNull());
    document.turnBy({1, false, false});
    document.setFrame(QRect(0, 0, 10, 10));
    // Opening again in the same document, even the same file, must drop both the turn and the
    // frame.
    QVERIFY(!document.open(quartered).image.isNull());
    QVERIFY(document.turn().isNone());
    QVERIFY(document.frame().isNull());
    QCOMPARE(document.sourceImage().size(), QSize(400, 304));
}

void ViewShapeTest::frameAtAnEdgeKeepsItsSize_data()
{
    QTest::addColumn<QRect>("frame");
    // At width 200, half the scale: each side rounds up on its own, and together they pass the edge.
    QTest::newRow("at the right edge") << QRect(133, 0, 267, 267);
    // Halved, 37 becomes 18.5 and rounds to 19, and 267 becomes 133.5 and rounds to 134. Together
    // they make 153, one more than the scaled height of 152.
    QTest::newRow("at the bottom edge") << QRect(0, 37, 267, 267);
    QTest::newRow("at the bottom right corner") << QRect(133, 37, 267, 267);
}

void ViewShapeTest::frameAtAnEdgeKeepsItsSize()
{
    QFETCH(QRect, frame);
    ImageDocument document;
    QVERIFY(!document.open(quartered).image.isNull());
    document.setFrame(frame);
    QCOMPARE(document.frame(), frame);
    // The frame must keep its 134 pixels on both sides; cutting it at the edge would leave 133 and
    // spoil the square.
    QCOMPARE(document.savedSizeAtWidth(200), QSize(134, 134));
    const QString saved = dir.filePath("edge.jpg");
    QCOMPARE(document.saveAtWidth(saved, 200, 90).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(ImageFile(saved).readWhole().size(), QSize(134, 134));
    QImage at450;
    QCOMPARE(document.saveShorterSide450(dir.filePath("edge450.jpg"), &at450).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(at450.size(), QSize(450, 450));
}

QTEST_MAIN(ViewShapeTest)
#include "tst_viewshape.moc"
