// JPEG encoding, safe writing, the save size and the file size text: the JPEG output's plain functions.
#include <QtTest>

#include "fixtures.h"
#include "jpegfile.h"

// Calls the JPEG functions directly, with no window, and judges them by decoding their bytes or
// reading back the files they write. The size and text rules run as tables of rows, while the
// encoding tests build their pictures in memory. The writing tests share the temporary folder dir,
// and Qt Test runs the functions in the order declared here, so a file left by one is there for
// those after it.
class JpegFileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shorterSideTo450_data();
    void shorterSideTo450();
    void fileSizeText_data();
    void fileSizeText();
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

void JpegFileTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

void JpegFileTest::shorterSideTo450_data()
{
    fixtures::addShorterSideRows();
}

void JpegFileTest::shorterSideTo450()
{
    // The columns source and saved must come from fixtures::addShorterSideRows, with exactly these
    // names and types, since QFETCH looks them up when the test runs.
    QFETCH(QSize, source);
    QFETCH(QSize, saved);
    QCOMPARE(shorterSideSaveSize(source), saved);
}

void JpegFileTest::fileSizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // A K is 1000 bytes, rounded to two decimals: 123456 / 1000 = 123.456 becomes 123.46, and
    // 0.999 becomes 1.00. Two spaces follow the colon.
    QTest::newRow("123456") << qint64(123456) << "File Size:  123.46K";
    QTest::newRow("999") << qint64(999) << "File Size:  1.00K";
    QTest::newRow("1000") << qint64(1000) << "File Size:  1.00K";
    QTest::newRow("1024, decimal kilobytes") << qint64(1024) << "File Size:  1.02K";
    QTest::newRow("1500000, no grouping") << qint64(1500000) << "File Size:  1500.00K";
}

void JpegFileTest::fileSizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    // The leading :: is needed because this test function has the same name and would hide the
    // function under test.
    QCOMPARE(::fileSizeText(bytes), text);
}

void JpegFileTest::encodesJpeg()
{
    const QByteArray jpeg = encodeJpeg(fixtures::quarteredImage(QSize(120, 80)), 85);
    // Every JPEG stream starts with the bytes FF D8. Naming the format when decoding keeps another
    // format from passing.
    QVERIFY(jpeg.startsWith("\xff\xd8"));
    QImage decoded;
    QVERIFY(decoded.loadFromData(jpeg, "JPEG"));
    QCOMPARE(decoded.size(), QSize(120, 80));
}

void JpegFileTest::qualityChangesSize()
{
    QImage noisy(300, 200, QImage::Format_RGB32);
    quint32 seed = 1;
    // Noise hardly compresses, so quality has a large effect on its size, while a flat picture
    // would stay small at any setting. The fixed seed gives the same picture on every run, and the
    // unsigned arithmetic wraps by definition. The shift drops the low bits, which vary least in
    // such a generator.
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    const qsizetype lowest = encodeJpeg(noisy, 0).size();
    const qsizetype highest = encodeJpeg(noisy, 100).size();
    QVERIFY2(highest > 4 * lowest, qPrintable(QString("%1 vs %2").arg(lowest).arg(highest)));
}

void JpegFileTest::nullImageEncodesNothing()
{
    QVERIFY(encodeJpeg(QImage(), 85).isEmpty());
    // A target width of 0 must give empty bytes as well, even though the picture itself is valid.
    QVERIFY(encodeJpegAtWidth(fixtures::quarteredImage(QSize(10, 10)), 0, 85).isEmpty());
}

void JpegFileTest::transparencyBecomesWhite()
{
    QImage logo(64, 64, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha, so an encoder that merely dropped the alpha would
    // give a black picture.
    logo.fill(Qt::transparent);
    QImage decoded;
    QVERIFY(decoded.loadFromData(encodeJpeg(logo, 90), "JPEG"));
    const QColor pixel = decoded.pixelColor(32, 32);
    // JPEG is lossy, so the check allows for values slightly below 255.
    QVERIFY2(pixel.red() > 245 && pixel.green() > 245 && pixel.blue() > 245, qPrintable(pixel.name()));
}

void JpegFileTest::widthEncodingKeepsProportions()
{
    QImage decoded;
    QVERIFY(decoded.loadFromData(encodeJpegAtWidth(fixtures::quarteredImage(QSize(3000, 2000)), 600, 85), "JPEG"));
    // 600 is a fifth of 3000, so the height must be a fifth of 2000.
    QCOMPARE(decoded.size(), QSize(600, 400));
}

void JpegFileTest::writesUnderExactName()
{
    const QString path = dir.filePath("no-extension");
    QVERIFY(writeFileAtomically(path, "\xff\xd8 data"));
    QCOMPARE(fixtures::fileBytes(path), QByteArray("\xff\xd8 data"));
    // The folder must hold this one file: no extension was added and no temporary file is left
    // behind. This also means that no test declared earlier may leave a file in dir.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"no-extension"});
}

void JpegFileTest::failedWriteKeepsExistingFile_data()
{
    QTest::addColumn<int>("newSize");
    // Small writes stay in the file's buffer and fail only when it is flushed.
    QTest::newRow("buffered") << 8000;
    QTest::newRow("direct") << 100000;
}

// A disk that fills up half way through must not cost the user the file that was there.
void JpegFileTest::failedWriteKeepsExistingFile()
{
    QFETCH(int, newSize);
    const QString path = dir.filePath("existing.jpg");
    const QByteArray original(2000, 'x');
    QVERIFY(fixtures::writeFile(path, original));
    {
        // The limit lies above the 2000 bytes of the old file and below both new sizes, so each
        // write starts and then fails part of the way through. The block ends the limit's life
        // before the results are read.
        fixtures::FileSizeLimit diskFull(4096);
        QVERIFY(!writeFileAtomically(path, QByteArray(newSize, 'y')));
    }
    QCOMPARE(fixtures::fileBytes(path), original);
    // The pattern also catches a partial file left beside the target under a name that begins the
    // same way.
    QCOMPARE(QDir(dir.path()).entryList({"existing*"}, QDir::Files), QStringList{"existing.jpg"});
}

void JpegFileTest::unwritablePathFails_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing folder") << "no/such/folder/out.jpg";
    QTest::newRow("a folder") << ".";
    QTest::newRow("empty") << "";
}

void JpegFileTest::unwritablePathFails()
{
    QFETCH(QString, relative);
    // The empty row must reach the function as an empty path, so it is not joined to the folder.
    // The "." row is joined and names the folder itself, which cannot be replaced by a file.
    const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
    QVERIFY(!writeFileAtomically(path, "\xff\xd8"));
}

QTEST_MAIN(JpegFileTest)
#include "tst_jpegfile.moc"
