// Files that cost far more to read than their bytes suggest are counted by their
// work before any of it is spent: each is refused with its reason, or saved within
// the budget; a picture that is merely very large still opens, and says its cost.
#include <QtTest>

#include <sys/resource.h>

#include "batchsave.h"
#include "bombs.h"
#include "filesaves.h"
#include "fixtures.h"
#include "formatpolicy.h"
#include "vipsapi.h"

class BombsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void countedByTheirWork_data();
    void countedByTheirWork();
    void largePictureOpensWithItsCost();

private:
    QTemporaryDir dir;
};

namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr qint64 mostMilliseconds = 20000;
#else
constexpr qint64 mostMilliseconds = 2000;
#endif
constexpr long mostGrowthKb = 300 * 1024;

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

void BombsTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
}

void BombsTest::countedByTheirWork_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("save");
    // How the reason starts; empty when the file saves.
    QTest::addColumn<QString>("refusal");
    const QHash<QString, QString> refusals = {
        {"interlaced-12000.png", "it would need about 577 MB of memory, far more than its 559 KB of coded picture"},
        {"icon-8000.ico", "it is an icon holding a picture of 8000 × 8000, and icons are at most 1024 × 1024"},
        {"padded-16383.webp", "it would need about 807 MB of memory, far more than its 8 bytes of coded picture"},
        {"frames-3000.webp", "its 3000 frames hold 48000 megapixels in all, far more than a picture needs"},
        {"pages-5000.tif", "it holds more than 1000 frames or pages, far more than a photo needs"},
        {"text-100mb.png", "its compressed text and profiles inflate to more than 16.0 MB"},
        {"grey-16000-lossless.jpg", "it would need about 576 MB of memory, far more than its 3.00 MB of coded"},
        {"grey-16000-jxl.jpg", "it would need about 4.16 GB of memory, far more than its 3.00 MB of coded"},
        {"grey-16000-padded-lossless.jpg", "it would need about 576 MB of memory, far more than its 3.00 MB of coded"},
        {"padded-6000.gif", "it would need about 289 MB of memory, far more than its 5 bytes of coded picture"},
        {"padded-12000.jxl", "it would need about 433 MB of memory, far more than its 38 bytes of coded picture"},
        {"interlaced-12000-undersize.png", "it would need about 580 MB of memory, far more than its 559 KB of coded"},
    };
    for (const bombs::Bomb &bomb : bombs::table())
        QTest::newRow(qPrintable(bomb.name)) << bomb.name << bomb.bytes << int(bomb.save) << refusals.value(bomb.name);
}

// Each as measured before: seconds and hundreds of megabytes to gigabytes, for a
// first frame, a thumbnail or a lossless recode. Now each is refused before its
// decoder starts, or done within 2 s and 300 MB, by Save (600 X 450) and Save Many:
// padding, wherever it lies in the file, buys nothing.
void BombsTest::countedByTheirWork()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, save);
    QFETCH(QString, refusal);
    const QString path = dir.filePath(name);
    QVERIFY(fixtures::writeFile(path, bytes));
    bytes.clear();
    const long before = peakResidentKb();
    QElapsedTimer timer;
    timer.start();
    QStringList reasons;
    if (bombs::SaveKind(save) == bombs::SaveKind::Shorter450) {
        SaveResult saved;
        const QByteArray jpeg = shorterSide450Bytes(path, MetadataPolicy::KeepDescriptive, &saved);
        QCOMPARE(jpeg.isEmpty(), !refusal.isEmpty());
        reasons << saved.failure;
    }
    BatchOptions options;
    options.outputFolder = dir.filePath("out-" + name);
    options.lossless =
        bombs::SaveKind(save) == bombs::SaveKind::Lossless || bombs::SaveKind(save) == bombs::SaveKind::LosslessJpegXl;
    if (bombs::SaveKind(save) == bombs::SaveKind::LosslessJpegXl)
        options.format = OutputFormat::JpegXl;
    if (bombs::SaveKind(save) == bombs::SaveKind::UnderSize)
        options.underKb = 100;
    const std::atomic<bool> cancel{false};
    const BatchResult batch = saveMany(batchSources({path}), options, cancel);
    QCOMPARE(batch.savedCount(), refusal.isEmpty() ? 1 : 0);
    if (!refusal.isEmpty())
        reasons << batch.files.first().reason.mid(QStringLiteral("could not be read: ").size());
    for (const QString &reason : reasons)
        QVERIFY2(reason.startsWith(refusal), qPrintable(reason));
    QVERIFY2(timer.elapsed() < mostMilliseconds, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(peakResidentKb() - before < mostGrowthKb, qPrintable(QString::number(peakResidentKb() - before)));
}

// A picture of 68 megapixels, past what any read may need whatever its file holds,
// opens in the window with the memory it needs said beside the readout; a small one
// after it says nothing.
void BombsTest::largePictureOpensWithItsCost()
{
    const QString large = dir.filePath("68mp.jpg");
    const vips::VImage gradient = (vips::VImage::xyz(8300, 8200)[0] / 40).cast(VIPS_FORMAT_UCHAR);
    gradient.bandjoin({gradient, gradient}).jpegsave(QFile::encodeName(large).constData());
    const QString small = fixtures::jpegIn(dir, "small.jpg", QSize(640, 480));
    WindowUnderTest w;
    w.open(large);
    QCOMPARE(w.labelSize(), QSize(8300, 8200));
    const QLabel *cost = w.control<QLabel>("labelMemory");
    QVERIFY(cost->isVisible());
    QCOMPARE(cost->text(), QStringLiteral("needs about 272 MB"));
    w.open(small);
    QCOMPARE(w.labelSize(), QSize(640, 480));
    QVERIFY(!cost->isVisible());
}

QTEST_MAIN(BombsTest)
#include "tst_bombs.moc"
