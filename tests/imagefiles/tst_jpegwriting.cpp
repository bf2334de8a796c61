// JPEG encoding, safe writing and the save size.
#include <QtTest>

#include "fixtures.h"
#include "atomicwrite.h"
#include "jpegencoding.h"
#include "scaling.h"

// Checks the path from a picture to a saved JPEG: the save size, the encoding to bytes and the
// writing of those bytes to disk. Encoded results are decoded again by Qt and judged by size and
// colour. The writing tests share one temporary folder and look at what it holds afterwards, so
// the order of the slots matters there.
class JpegWritingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shorterSideTo450_data();
    void shorterSideTo450();
    void encodesJpeg();
    void qualityChangesSize();
    void nullImageEncodesNothing();
    void transparencyBecomesWhite();
    void widthEncodingKeepsProportions();
    void writesUnderExactName();
    void failedWriteKeepsExistingFile_data();
    void failedWriteKeepsExistingFile();
    void unwritablePathFails_data();
    void unwritablePathFails();

private:
    QTemporaryDir dir;
};

void JpegWritingTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

void JpegWritingTest::shorterSideTo450_data()
{
    fixtures::addShorterSideRows();
}

void JpegWritingTest::shorterSideTo450()
{
    QFETCH(QSize, source);
    QFETCH(QSize, saved);
    QCOMPARE(shorterSideSaveSize(source), saved);
}

void JpegWritingTest::encodesJpeg()
{
    const QByteArray jpeg = encodeJpeg(fixtures::quarteredImage(QSize(120, 80)), 85);
    // These two bytes open every JPEG stream.
    QVERIFY(jpeg.startsWith("\xff\xd8"));
    QImage decoded;
    QVERIFY(decoded.loadFromData(jpeg, "JPEG"));
    QCOMPARE(decoded.size(), QSize(120, 80));
}

void JpegWritingTest::qualityChangesSize()
{
    QImage noisy(300, 200, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    const qsizetype lowest = encodeJpeg(noisy, 0).size();
    const qsizetype highest = encodeJpeg(noisy, 100).size();
    QVERIFY2(highest > 4 * lowest, qPrintable(QString("%1 vs %2").arg(lowest).arg(highest)));
}

void JpegWritingTest::nullImageEncodesNothing()
{
    QVERIFY(encodeJpeg(QImage(), 85).isEmpty());
    // A valid picture with a width of 0 also gives no bytes.
    QVERIFY(encodeJpegAtWidth(fixtures::quarteredImage(QSize(10, 10)), 0, 85).isEmpty());
}

void JpegWritingTest::transparencyBecomesWhite()
{
    QImage logo(64, 64, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha, so merely dropping the alpha would give black
    // instead of white.
    logo.fill(Qt::transparent);
    QImage decoded;
    QVERIFY(decoded.loadFromData(encodeJpeg(logo, 90), "JPEG"));
    const QColor pixel = decoded.pixelColor(32, 32);
    QVERIFY2(pixel.red() > 245 && pixel.green() > 245 && pixel.blue() > 245, qPrintable(pixel.name()));
}

void JpegWritingTest::widthEncodingKeepsProportions()
{
    QImage decoded;
    QVERIFY(decoded.loadFromData(encodeJpegAtWidth(fixtures::quarteredImage(QSize(3000, 2000)), 600, 85), "JPEG"));
    QCOMPARE(decoded.size(), QSize(600, 400));
}

void JpegWritingTest::writesUnderExactName()
{
    const QString path = dir.filePath("no-extension");
    // The space ends the hex escape; a letter d directly after it would be read as one more hex
    // digit.
    QVERIFY(writeFileAtomically(path, "\xff\xd8 data"));
    QCOMPARE(fixtures::fileBytes(path), QByteArray("\xff\xd8 data"));
    // Lists the whole folder, so this slot must run before the ones that leave files there.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"no-extension"});
}

void JpegWritingTest::failedWriteKeepsExistingFile_data()
{
    QTest::addColumn<int>("newSize");
    // Small writes stay in the file's buffer and fail only when it is flushed.
    QTest::newRow("buffered") << 8000;
    QTest::newRow("direct") << 100000;
}

// A disk that fills up half way through must not cost the user the file that was there.
void JpegWritingTest::failedWriteKeepsExistingFile()
{
    QFETCH(int, newSize);
    const QString path = dir.filePath("existing.jpg");
    const QByteArray original(2000, 'x');
    QVERIFY(fixtures::writeFile(path, original));
    {
        // Both new sizes exceed 4096 bytes. The inner block ends this object's life before the
        // results are checked.
        fixtures::FileSizeLimit diskFull(4096);
        QVERIFY(!writeFileAtomically(path, QByteArray(newSize, 'y')));
    }
    QCOMPARE(fixtures::fileBytes(path), original);
    // The pattern would also show a partly written file left behind under a name that starts the
    // same way.
    QCOMPARE(QDir(dir.path()).entryList({"existing*"}, QDir::Files), QStringList{"existing.jpg"});
}

void JpegWritingTest::unwritablePathFails_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing folder") << "no/such/folder/out.jpg";
    QTest::newRow("a folder") << ".";
    QTest::newRow("empty") << "";
}

void JpegWritingTest::unwritablePathFails()
{
    QFETCH(QString, relative);
    // dir.filePath of an empty name gives the folder itself, which would only repeat the row
    // before.
    const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
    QVERIFY(!writeFileAtomically(path, "\xff\xd8"));
}

QTEST_MAIN(JpegWritingTest)
#include "tst_jpegwriting.moc"
