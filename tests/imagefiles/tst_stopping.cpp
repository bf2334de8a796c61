// Work of the image files that ends before its call returns: PNG's second filter try.
#include <QtTest>

#include "encoding.h"
#include "fixtures.h"
#include "vipsapi.h"
#include "workerthreads.h"

class StoppingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pngSecondTryEndsWithTheEncode();

private:
    QTemporaryDir dir;
};

void StoppingTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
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
