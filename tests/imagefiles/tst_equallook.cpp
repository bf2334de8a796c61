// The table of equal looks: each format's quality for a look of JPEG's, and back.
#include <QtTest>

#include "equallook.h"

// Checks the mapping between a JPEG quality, used as the measure of look, and the quality that
// gives another format the same look. The first test takes its expected values from the rows of
// equalLookRows itself, so it follows changes to their numbers; the second needs no table and
// sends every whole quality of each output format to a look and back.
Q_DECLARE_METATYPE(OutputFormat)

class EqualLookTest : public QObject
{
    Q_OBJECT

private slots:
    void qualityForLook_data();
    void qualityForLook();
    void lookOfQualityTurnsBack_data();
    void lookOfQualityTurnsBack();
};

void EqualLookTest::qualityForLook_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<double>("jpegLook");
    QTest::addColumn<int>("quality");
    const EqualLookRow first = equalLookRows().first(), at85 = equalLookRows().at(8), at90 = equalLookRows().at(9);
    // The rows are picked by position, so this stops the test if the table has shifted and the
    // ninth row is no longer JPEG 85.
    QCOMPARE(at85.jpeg, 85);
    QTest::newRow("AVIF on a row") << OutputFormat::Avif << 85.0 << at85.avif;
    QTest::newRow("WebP on a row") << OutputFormat::WebP << 85.0 << at85.webp;
    QTest::newRow("JPEG XL on a row") << OutputFormat::JpegXl << 85.0 << at85.jpegXl;
    // 87.5 is half way from 85 to 90, so the expected quality is the rounded mean of the two rows.
    QTest::newRow("AVIF between rows") << OutputFormat::Avif << 87.5 << int(std::lround((at85.avif + at90.avif) / 2.0));
    // Below the table the scale runs straight to zero: half the first row's look gives half its
    // quality.
    QTest::newRow("below the first row") << OutputFormat::JpegXl << first.jpeg / 2.0
                                         << int(std::lround(first.jpegXl / 2.0));
    QTest::newRow("the scale's foot") << OutputFormat::Avif << 0.0 << 0;
    QTest::newRow("the scale's top") << OutputFormat::WebP << 100.0 << 100;
    QTest::newRow("beyond the scale") << OutputFormat::Avif << 130.0 << 100;
    QTest::newRow("JPEG is its own measure") << OutputFormat::Jpeg << 73.0 << 73;
    QTest::newRow("the palette keeps its scale") << OutputFormat::PngPalette << 60.0 << 60;
}

void EqualLookTest::qualityForLook()
{
    QFETCH(OutputFormat, format);
    QFETCH(double, jpegLook);
    QFETCH(int, quality);
    QCOMPARE(qualityForJpegLook(format, jpegLook), quality);
}

void EqualLookTest::lookOfQualityTurnsBack_data()
{
    QTest::addColumn<OutputFormat>("format");
    for (OutputFormat format : outputFormats())
        QTest::newRow(qPrintable(outputFormatKey(format))) << format;
}

// Every quality's look gives that quality again, and a better look never a lower
// quality; where the table is flat (WebP's highest), the lowest look that reaches it.
void EqualLookTest::lookOfQualityTurnsBack()
{
    QFETCH(OutputFormat, format);
    int previous = 0;
    for (int look = 0; look <= 100; ++look) {
        const int quality = qualityForJpegLook(format, look);
        QVERIFY2(quality >= previous, qPrintable(QString::number(look)));
        previous = quality;
    }
    for (int quality = 0; quality <= 100; ++quality) {
        const double look = jpegLookOfQuality(format, quality);
        QVERIFY(look >= 0 && look <= 100);
        // The look is a fraction and is not rounded before going back, so neighbouring qualities
        // that lie less than one look apart can still be told apart.
        QCOMPARE(qualityForJpegLook(format, look), quality);
    }
}

QTEST_MAIN(EqualLookTest)
#include "tst_equallook.moc"
