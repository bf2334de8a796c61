// Save Many when a new file would be no smaller than its original: the original
// copied, nothing written, or the new file anyway; and the results say which.
#include <QtTest>

#include "batchreport.h"
#include "batchsave.h"
#include "fixtures.h"
#include "imageengine.h"

// Runs Save Many on files built to grow or to shrink when encoded anew, and checks what each
// IfLarger choice leaves on disk and in the results. Every row uses a fresh pair of folders, so a
// listing of the output folder shows exactly what that run wrote. A second test turns on lossless
// saving and compares pixels instead of sizes. The enum is declared as a metatype so that it can
// be a column of test data.
Q_DECLARE_METATYPE(IfLarger)

class BatchNotLargerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void whenNotSmaller_data();
    void whenNotSmaller();
    void losslessBatch();

private:
    QTemporaryDir dir;
};

// Handed to each batch here as its stop flag; being const, it cannot cancel one.
static const std::atomic<bool> neverCancel{false};

void BatchNotLargerTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // A failure in this slot makes Qt Test skip the rest, so no test runs without the image
    // engine.
    QVERIFY(ensureImageEngine());
}

void BatchNotLargerTest::whenNotSmaller_data()
{
    QTest::addColumn<IfLarger>("ifLarger");
    QTest::newRow("copy the original") << IfLarger::CopyOriginal;
    QTest::newRow("skip") << IfLarger::Skip;
    QTest::newRow("save anyway") << IfLarger::SaveAnyway;
}

// A tight little JPEG grows as a WebP at quality 100; an uncompressed PNG shrinks.
void BatchNotLargerTest::whenNotSmaller()
{
    QFETCH(IfLarger, ifLarger);
    // The row's name goes into the path, so no row finds files that another one left.
    const QString sources = dir.filePath(QTest::currentDataTag()) + "-in";
    QVERIFY(QDir().mkpath(sources));
    const QString tight = sources + "/tight.JPG";
    // Quality 10 keeps few bytes of the noise, while quality 100 has to spend many on describing
    // it again. The capital extension shows later whether the name was copied or made anew.
    QVERIFY(fixtures::writeFile(tight, fixtures::jpegBytes(fixtures::noise(QSize(48, 32)), 10)));
    QImage gradient(120, 80, QImage::Format_RGB32);
    // The colours stay in range: at most 119 * 2 = 238 for red and 79 * 3 = 237 for green.
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 2, y * 3, 90));
    const QString loose = sources + "/loose.png";
    QImageWriter writer(loose, "png");
    // Without compression the file holds about 120 * 80 * 3 = 28,800 bytes of pixels, which leaves
    // WebP plenty to save.
    writer.setCompression(0);
    QVERIFY(writer.write(gradient));

    BatchOptions options;
    options.outputFolder = dir.filePath(QTest::currentDataTag()) + "-out";
    // With the pixels kept, a change in file size comes from the encoding alone.
    options.sizeRule = SizeRule::KeepSize;
    options.format = OutputFormat::WebP;
    options.quality = 100;
    options.ifLarger = ifLarger;
    QVERIFY(batchOptionsProblem(options).isEmpty());
    const BatchResult result = saveMany(batchSources({tight, loose}), options, neverCancel);
    const QDir out(options.outputFolder);

    // Results stand in the order of the sources. This one shrinks, so it must come out the same
    // under all three choices.
    const BatchFileResult &shrunk = result.files.at(1);
    QVERIFY(shrunk.saved());
    QVERIFY(!shrunk.copiedOriginal);
    QCOMPARE(QFileInfo(shrunk.output).fileName(), QString("loose.webp"));
    QVERIFY(shrunk.outputBytes < shrunk.sourceBytes);

    const BatchFileResult &grown = result.files.at(0);
    switch (ifLarger) {
    case IfLarger::CopyOriginal:
        QVERIFY(grown.saved());
        QVERIFY(grown.copiedOriginal);
        // A copy keeps the original's own name, capital extension included, since its content is
        // still a JPEG and not a WebP.
        QCOMPARE(grown.output, out.filePath("tight.JPG"));
        QCOMPARE(fixtures::fileBytes(grown.output), fixtures::fileBytes(tight));
        QCOMPARE(grown.outputSize, QSize(48, 32));
        QVERIFY(batchFileLine(grown).contains("copied"));
        QVERIFY(batchSavingText(grown).contains("not smaller"));
        QCOMPARE(out.entryList(QDir::Files), QStringList({"loose.webp", "tight.JPG"}));
        break;
    case IfLarger::Skip:
        // Skipping has an outcome of its own, and its line must not read like that of a failed
        // save.
        QCOMPARE(grown.outcome, BatchFileResult::Outcome::SkippedAsLarger);
        QVERIFY(grown.reason.contains("not smaller"));
        QVERIFY(batchFileLine(grown).endsWith(": skipped: the new file was not smaller"));
        QVERIFY(!batchFileLine(grown).contains("not saved"));
        QCOMPARE(out.entryList(QDir::Files), QStringList({"loose.webp"}));
        break;
    case IfLarger::SaveAnyway:
        QVERIFY(grown.saved());
        QVERIFY(!grown.copiedOriginal);
        // Also proves the premise of the other two rows: the new file really is no smaller.
        QVERIFY(grown.outputBytes >= grown.sourceBytes);
        QVERIFY(fixtures::looksLike(fixtures::fileBytes(grown.output), OutputFormat::WebP));
        QCOMPARE(out.entryList(QDir::Files), QStringList({"loose.webp", "tight.webp"}));
        break;
    }
}

// Lossless: JPEGs and PNGs in their own format, a WebP refused with the reason.
void BatchNotLargerTest::losslessBatch()
{
    const QString sources = dir.filePath("lossless-in");
    QVERIFY(QDir().mkpath(sources));
    const QString jpeg = fixtures::noisyJpegIn(dir, "lossless-in/photo.jpg", QSize(200, 150));
    QImage flat(100, 60, QImage::Format_RGB32);
    flat.fill(QColor(30, 160, 90));
    const QString png = sources + "/flat.png";
    QImageWriter writer(png, "png");
    // Stored uncompressed, so that packing the same pixels again gives a smaller file and the
    // original need not be copied.
    writer.setCompression(0);
    QVERIFY(writer.write(flat));
    const QString webp = sources + "/other.webp";
    QVERIFY(fixtures::writeFile(webp, fixtures::encodedBy(fixtures::noise(QSize(40, 30)), ".webp")));

    BatchOptions options;
    options.outputFolder = dir.filePath("lossless-out");
    options.lossless = true;
    const BatchResult result = saveMany(batchSources({jpeg, png, webp}), options, neverCancel);
    QCOMPARE(result.files.size(), 3);
    QVERIFY(result.files.at(0).saved());
    QCOMPARE(QFileInfo(result.files.at(0).output).fileName(), QString("photo.jpg"));
    QCOMPARE(result.files.at(0).outputSize, QSize(200, 150));
    // Compared as decoded pictures: the bytes may differ, the pixels may not.
    QCOMPARE(readImage(result.files.at(0).output), readImage(jpeg));
    QVERIFY(result.files.at(1).saved());
    QVERIFY(!result.files.at(1).copiedOriginal);
    QCOMPARE(QFileInfo(result.files.at(1).output).fileName(), QString("flat.png"));
    QCOMPARE(readImage(result.files.at(1).output), readImage(png));
    // The refusal concerns this file alone; the two before it were saved by the same batch.
    QVERIFY(!result.files.at(2).saved());
    QVERIFY(result.files.at(2).reason.contains("JPEG and PNG"));
}

QTEST_MAIN(BatchNotLargerTest)
#include "tst_batchnotlarger.moc"
