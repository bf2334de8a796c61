// Work of the image files that stops when asked, and ends before its call returns: the lossless recodes, PNG's second filter try.
#include <QtTest>

#include "encoding.h"
#include "fixtures.h"
#include "jpegxltranscode.h"
#include "losslessjpeg.h"
#include "pngencoding.h"
#include "vipsapi.h"
#include "workerthreads.h"

class StoppingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void losslessRecodesStop_data();
    void losslessRecodesStop();
    void pngSecondTryEndsWithTheEncode();

private:
    QTemporaryDir dir;
};

void StoppingTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
}

void StoppingTest::losslessRecodesStop_data()
{
    QTest::addColumn<QString>("recode");
    // The processor time the recode spends before the flag is set; -1: set before it starts.
    QTest::addColumn<int>("runningMs");
    // Noise compresses badly: each of the PNG's encodes at zlib's strongest takes
    // seconds, and libjpeg writes each of its scan orders for long.
    const QString png = fixtures::noisyPngIn(dir, "noise.png", QSize(3000, 2000));
    const QString jpeg = fixtures::noisyJpegIn(dir, "noise.jpg", QSize(4000, 3000));
    QTest::newRow("PNG, flag set while it runs") << png << 300;
    QTest::newRow("PNG, flag set before") << png << -1;
    QTest::newRow("JPEG, flag set while it runs") << jpeg << 300;
    QTest::newRow("JPEG, flag set before") << jpeg << -1;
    QTest::newRow("JPEG XL of a JPEG, flag set before") << jpeg + "xl" << -1;
}

// A lossless recode stops soon after its flag is set, whichever step it is at, and
// gives nothing; the set flag tells its caller it stopped.
void StoppingTest::losslessRecodesStop()
{
    QFETCH(QString, recode);
    QFETCH(int, runningMs);
    const bool asJpegXl = recode.endsWith("xl");
    const QByteArray file = fixtures::fileBytes(asJpegXl ? recode.chopped(2) : recode);
    std::atomic<bool> cancel{runningMs < 0};
    fixtures::StopAfterProcessorTime canceller(cancel, runningMs);
    QByteArray made;
    if (asJpegXl)
        made = jpegXlOfJpeg(file, nullptr, &cancel);
    else if (recode.endsWith(".png"))
        made = recodedPng(file, MetadataPolicy::KeepDescriptive, nullptr, &cancel);
    else
        made = recodedJpeg(file, MetadataPolicy::KeepDescriptive, nullptr, &cancel);
    const qint64 stoppingMs = canceller.msSinceSet();
    QVERIFY(made.isEmpty());
    QVERIFY2(stoppingMs < 1000, qPrintable(QString::number(stoppingMs)));
}

// PNG's second filter try runs on the worker pool; when the first fails (here
// stopped), the encode returns only once the second has ended, since the stop it
// shares holds the caller's flag. Every worker is kept busy, so that the second try
// still waits in the pool's queue when the first fails: left there, it would run
// after the call, holding the picture it encodes.
void StoppingTest::pngSecondTryEndsWithTheEncode()
{
    QThreadPool &pool = workerThreads();
    const int workers = pool.maxThreadCount();
    QSemaphore busy, release;
    for (int i = 0; i < workers; ++i) {
        pool.start([&] {
            busy.release();
            release.acquire();
        });
    }
    busy.acquire(workers);
    const ScaledPicture picture = fixtures::pictureOf(fixtures::noise(QSize(64, 48)), QSize(64, 48));
    const auto *image = G_OBJECT(picture.engineImage().get_image());
    const guint referencesBefore = image->ref_count;
    const std::atomic<bool> cancel{true};
    const QByteArray png = encodePicture(picture, OutputFormat::Png, 100, MetadataPolicy::KeepDescriptive, &cancel);
    const guint referencesAfter = image->ref_count;
    release.release(workers);
    pool.waitForDone();
    QVERIFY(png.isEmpty());
    QCOMPARE(referencesAfter, referencesBefore);
}

QTEST_MAIN(StoppingTest)
#include "tst_stopping.moc"
