// The file size estimate without a window: its figure is the file Save Current Size
// writes, the latest request wins, a stop ends a running count, and a refusal says why.
#include <QtTest>

#include <QElapsedTimer>

#include "fixtures.h"
#include "imagedocument.h"
#include "longwork.h"
#include "sizeestimator.h"

Q_DECLARE_METATYPE(OutputFormat)

class SizeEstimatorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void figureIsTheFileWritten_data();
    void figureIsTheFileWritten();
    void latestOfThreeRequestsWins_data();
    void latestOfThreeRequestsWins();
    void stopEndsARunningCount();
    void refusalSaysWhy_data();
    void refusalSaysWhy();

private:
    QTemporaryDir dir;
};

void SizeEstimatorTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

// Answered at once where the document counts quickly, after the request otherwise.
void SizeEstimatorTest::figureIsTheFileWritten_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<int>("width");
    for (OutputFormat format : outputFormats()) {
        const QByteArray name = outputFormatKey(format).toLatin1();
        QTest::newRow(name + " small") << format << 240;
        QTest::newRow(name + " large") << format << 2000;
    }
}

void SizeEstimatorTest::figureIsTheFileWritten()
{
    QFETCH(OutputFormat, format);
    QFETCH(int, width);
    ImageDocument document;
    QVERIFY(document.open(fixtures::jpegIn(dir, "written.jpg", QSize(2000, 1500))).failure.isEmpty());
    LongWork work;
    SizeEstimator estimator(document, work);
    QSignalSpy figures(&estimator, &SizeEstimator::figureReady);
    QSignalSpy busy(&estimator, &SizeEstimator::busyChanged);
    estimator.request({width, 70, format});
    QTRY_COMPARE_WITH_TIMEOUT(figures.size(), 1, 20000);
    const QString out = dir.filePath("written-out." + outputFormatSuffixes(format).first());
    QCOMPARE(document.saveAtWidth(out, width, 70, format).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(figures.first().first().toLongLong(), QFileInfo(out).size());
    // A count off the UI thread says so while it runs.
    if (!busy.isEmpty())
        QTRY_COMPARE(busy.last().first().toBool(), false);
}

// Requests faster than counts: only the latest is answered, with pictures when they
// are wanted; each one that is not answered at once says so.
void SizeEstimatorTest::latestOfThreeRequestsWins_data()
{
    QTest::addColumn<bool>("picturesWanted");
    QTest::newRow("figure") << false;
    QTest::newRow("with pictures") << true;
}

void SizeEstimatorTest::latestOfThreeRequestsWins()
{
    QFETCH(bool, picturesWanted);
    ImageDocument document;
    const QString photo = fixtures::noisyPngIn(dir, "latest.png", QSize(2400, 1600));
    QVERIFY(document.open(photo).failure.isEmpty());
    LongWork work;
    SizeEstimator estimator(document, work);
    estimator.setPicturesWanted(picturesWanted);
    QSignalSpy counting(&estimator, &SizeEstimator::counting);
    QSignalSpy figures(&estimator, &SizeEstimator::figureReady);
    QList<SavePreview> previews;
    connect(&estimator, &SizeEstimator::previewReady, this,
            [&previews](const SavePreview &preview) { previews << preview; });
    QSignalSpy busy(&estimator, &SizeEstimator::busyChanged);
    for (int quality : {20, 50, 90})
        estimator.request({2400, quality, OutputFormat::Jpeg});
    QCOMPARE(counting.size(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!busy.isEmpty() && !busy.last().first().toBool(), 20000);
    QVERIFY(!figures.isEmpty());
    const qint64 latest = fixtures::savedBytesAtWidth(photo, 2400, 90);
    for (const QList<QVariant> &figure : std::as_const(figures))
        QCOMPARE(figure.first().toLongLong(), latest);
    if (!picturesWanted) {
        QVERIFY(previews.isEmpty());
        return;
    }
    QCOMPARE(previews.size(), 1);
    QCOMPARE(previews.first().quality, 90);
    QCOMPARE(previews.first().original.size(), QSize(2400, 1600));
    QCOMPARE(previews.first().decoded.size(), QSize(2400, 1600));
}

// A count of noise in AVIF takes seconds; stopped as it starts, it ends long before
// that and answers nothing.
void SizeEstimatorTest::stopEndsARunningCount()
{
    ImageDocument document;
    QVERIFY(document.open(fixtures::noisyPngIn(dir, "stop.png", QSize(2000, 1500))).failure.isEmpty());
    LongWork work;
    SizeEstimator estimator(document, work);
    QSignalSpy figures(&estimator, &SizeEstimator::figureReady);
    QSignalSpy busy(&estimator, &SizeEstimator::busyChanged);
    const auto countEnded = [&busy] { return !busy.isEmpty() && !busy.last().first().toBool(); };

    QElapsedTimer clock;
    clock.start();
    estimator.request({2000, 60, OutputFormat::Avif});
    QTRY_VERIFY_WITH_TIMEOUT(countEnded(), 60000);
    const qint64 whole = clock.elapsed();
    QCOMPARE(figures.size(), 1);

    busy.clear();
    figures.clear();
    // Forgotten as the count starts, before its worker can reach the AVIF encoder,
    // which cannot be stopped once inside: forgetting after request() returned raced
    // the worker, which under load could already be encoding.
    const QMetaObject::Connection forgetOnStart = connect(&estimator, &SizeEstimator::busyChanged, &estimator,
                                                          [&](bool counting) {
                                                              if (counting)
                                                                  estimator.forget();
                                                          });
    clock.restart();
    estimator.request({2000, 61, OutputFormat::Avif});
    disconnect(forgetOnStart);
    QCOMPARE(busy.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(countEnded(), 60000);
    const qint64 stopped = clock.elapsed();
    QVERIFY2(stopped < whole / 2, qPrintable(QString("stopped after %1 ms, whole %2 ms").arg(stopped).arg(whole)));
    QVERIFY(figures.isEmpty());
}

void SizeEstimatorTest::refusalSaysWhy_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("withPictures");
    QTest::addColumn<QString>("reason");
    // 12000 by 9000 from a 400 by 300 file: 108 megapixels, beyond what AVIF's encoder
    // may take (28 bytes a pixel of 2.5 GB), told before anything is decoded.
    QTest::newRow("AVIF beyond its memory") << OutputFormat::Avif << 12000 << false
                                            << "AVIF: too large to estimate (108 MP; limit 96 MP)";
    QTest::newRow("AVIF beyond its memory, for Compare") << OutputFormat::Avif << 12000 << true
                                                         << "AVIF: too large to estimate (108 MP; limit 96 MP)";
    QTest::newRow("JPEG XL beyond its memory")
        << OutputFormat::JpegXl << 9000 << false
        << QString("JPEG XL: too large to estimate (61 MP; limit %1 MP)")
               .arg(std::lround(largestEncodePixels(OutputFormat::JpegXl) / 1e6));
    QTest::newRow("WebP beyond its side") << OutputFormat::WebP << 20000 << false
                                          << "WebP: cannot estimate: the picture is too large to save as WebP";
}

// The figure is none, and the reason comes with it, also with the pictures.
void SizeEstimatorTest::refusalSaysWhy()
{
    QFETCH(OutputFormat, format);
    QFETCH(int, width);
    QFETCH(bool, withPictures);
    QFETCH(QString, reason);
    ImageDocument document;
    QVERIFY(document.open(fixtures::jpegIn(dir, "refused.jpg", QSize(400, 300))).failure.isEmpty());
    LongWork work;
    SizeEstimator estimator(document, work);
    estimator.setPicturesWanted(withPictures);
    QSignalSpy figures(&estimator, &SizeEstimator::figureReady);
    QSignalSpy reasons(&estimator, &SizeEstimator::notMade);
    QList<SavePreview> previews;
    connect(&estimator, &SizeEstimator::previewReady, this, [&previews](const SavePreview &preview) { previews << preview; });
    estimator.request({width, 85, format});
    QTRY_COMPARE_WITH_TIMEOUT(reasons.size(), 1, 20000);
    QCOMPARE(reasons.first().first().toString(), reason);
    QCOMPARE(figures.last().first().toLongLong(), qint64(-1));
    QCOMPARE(previews.size(), withPictures ? 1 : 0);
    if (withPictures)
        QCOMPARE(previews.first().notMade, reason);
}

QTEST_MAIN(SizeEstimatorTest)
#include "tst_sizeestimator.moc"
