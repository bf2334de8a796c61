// Turns, flips and cuts of a JPEG without loss: the decoded pixels are the original's
// moved, as the reference jpegtran moves them, and a partial edge block is never
// re-encoded behind the user's back.
#include <QtTest>

#include "fixtures.h"
#include "imageengine.h"
#include "imagefile.h"
#include "losslessturns.h"
#include "vipsapi.h"

class LosslessTurnsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void asJpegtranTurns_data();
    void asJpegtranTurns();
    void partialEdgeAskedAbout();
    void cutOnBlocks();
    void exifTurnedUprightFirst();

private:
    // The JPEG of noise of size at path, written as kind says.
    QString jpegOf(const QString &name, QSize size, const QString &kind);
    QTemporaryDir dir;
};

void LosslessTurnsTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
}

QString LosslessTurnsTest::jpegOf(const QString &name, QSize size, const QString &kind)
{
    const QString path = dir.filePath(name);
    const QString png = dir.filePath(name + ".png");
    if (!fixtures::noise(size).save(png, "png"))
        return QString();
    const vips::VImage picture = vips::VImage::new_from_file(png.toUtf8().constData());
    auto options = vips::VImage::option()->set("Q", 90);
    if (kind == "progressive")
        options->set("interlace", true);
    if (kind == "restarts")
        options->set("restart_interval", 2);
    picture.jpegsave(path.toUtf8().constData(), options);
    return path;
}

void LosslessTurnsTest::asJpegtranTurns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rotate");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<QString>("jpegtranArguments");
    for (const char *kind : {"baseline", "progressive", "restarts"}) {
        QTest::addRow("%s, turned right", kind) << kind << 90 << false << "-rotate 90";
        QTest::addRow("%s, turned left", kind) << kind << 270 << false << "-rotate 270";
        QTest::addRow("%s, turned over", kind) << kind << 180 << false << "-rotate 180";
        QTest::addRow("%s, flipped", kind) << kind << 0 << true << "-flip horizontal";
    }
}

void LosslessTurnsTest::asJpegtranTurns()
{
    QFETCH(QString, kind);
    QFETCH(int, rotate);
    QFETCH(bool, flip);
    QFETCH(QString, jpegtranArguments);
    // Whole blocks of 16 each way, so the turn is perfect.
    const QString path = jpegOf(kind + ".jpg", QSize(320, 192), kind);
    QVERIFY(!path.isEmpty());
    const LosslessBytes made = turnedLosslessBytes(path, PictureTurn::ofDegrees(rotate, flip, false), {}, false,
                                                   MetadataPolicy::KeepDescriptive);
    QVERIFY2(!made.bytes.isEmpty(), qPrintable(made.result.failure));
    QCOMPARE(made.format, OutputFormat::Jpeg);

    const QString reference = dir.filePath(kind + "-reference.jpg");
    QProcess jpegtran;
    jpegtran.start("jpegtran", jpegtranArguments.split(' ') + QStringList{"-perfect", "-outfile", reference, path});
    QVERIFY(jpegtran.waitForFinished(20000));
    QCOMPARE(jpegtran.exitCode(), 0);
    const QImage ours = decodedImage(made.bytes);
    const QImage theirs = ImageFile(reference).readWhole();
    QCOMPARE(ours.size(), rotate % 180 ? QSize(192, 320) : QSize(320, 192));
    QCOMPARE(ours.size(), theirs.size());
    QVERIFY(ours == theirs);
}

// A turn that would move a partial block says so and makes nothing, unless told to
// trim; trimmed, it is what jpegtran -trim makes.
void LosslessTurnsTest::partialEdgeAskedAbout()
{
    const QString path = jpegOf("partial.jpg", QSize(330, 203), "baseline");
    bool partialEdge = false;
    const PictureTurn right = PictureTurn::ofDegrees(90, false, false);
    const LosslessBytes refused =
        turnedLosslessBytes(path, right, {}, false, MetadataPolicy::KeepDescriptive, false, &partialEdge);
    QVERIFY(refused.bytes.isEmpty());
    QVERIFY(partialEdge);
    QCOMPARE(refused.result.outcome, SaveResult::Outcome::EncodeFailed);
    QVERIFY2(refused.result.failure.contains("trimming"), qPrintable(refused.result.failure));

    const LosslessBytes trimmed =
        turnedLosslessBytes(path, right, {}, true, MetadataPolicy::KeepDescriptive, false, &partialEdge);
    QVERIFY2(!trimmed.bytes.isEmpty(), qPrintable(trimmed.result.failure));
    QVERIFY(!partialEdge);
    const QString reference = dir.filePath("partial-reference.jpg");
    QCOMPARE(QProcess::execute("jpegtran", {"-rotate", "90", "-trim", "-outfile", reference, path}), 0);
    const QImage theirs = ImageFile(reference).readWhole();
    QCOMPARE(trimmed.result.size, theirs.size());
    QVERIFY(decodedImage(trimmed.bytes) == theirs);
}

// A cut keeps the original's pixels of the part kept, from a block's corner.
void LosslessTurnsTest::cutOnBlocks()
{
    const QString path = jpegOf("cut.jpg", QSize(320, 192), "baseline");
    const QImage whole = ImageFile(path).readWhole();
    const LosslessBytes made = turnedLosslessBytes(
        path, PictureTurn(), [](QSize) { return QRect(70, 20, 192, 150); }, false, MetadataPolicy::KeepDescriptive);
    QVERIFY2(!made.bytes.isEmpty(), qPrintable(made.result.failure));
    QCOMPARE(made.result.size, QSize(192, 150));
    // Moved onto the block corner at (64, 16).
    const QImage kept = decodedImage(made.bytes);
    int differing = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x)
            differing += qAbs(qRed(kept.pixel(x, y)) - qRed(whole.pixel(x + 64, y + 16))) > 8;
    // The decoder smooths chroma across the cut's edge a little: nearly every pixel is the same.
    QVERIFY2(differing < kept.width() * kept.height() / 50, qPrintable(QString::number(differing)));
}

// The photo's own orientation comes first, and the file written says it is upright.
void LosslessTurnsTest::exifTurnedUprightFirst()
{
    const QImage stored = fixtures::quarteredImage(QSize(320, 192));
    const QString path = dir.filePath("exif6.jpg");
    QVERIFY(fixtures::writeFile(path, fixtures::withExifOrientation(fixtures::jpegBytes(stored, 95), 6)));
    const LosslessBytes made =
        turnedLosslessBytes(path, PictureTurn(), {}, false, MetadataPolicy::KeepDescriptive);
    QVERIFY2(!made.bytes.isEmpty(), qPrintable(made.result.failure));
    const QString written = dir.filePath("exif6-upright.jpg");
    QVERIFY(fixtures::writeFile(written, made.bytes));
    const vips::VImage header = vips::VImage::new_from_file(written.toUtf8().constData());
    QVERIFY(!header.get_typeof(VIPS_META_ORIENTATION) || header.get_int(VIPS_META_ORIENTATION) == 1);
    // Read as the original is shown: the same picture.
    const QImage shown = ImageFile(path).readWhole();
    const QImage upright = ImageFile(written).readWhole();
    QCOMPARE(upright.size(), QSize(192, 320));
    QCOMPARE(upright.size(), shown.size());
    QVERIFY(fixtures::psnr(upright, shown) > 45);
    const LosslessBytes bare = turnedLosslessBytes(path, PictureTurn(), {}, false, MetadataPolicy::RemoveAll);
    QVERIFY(!bare.bytes.isEmpty());
    QCOMPARE(fixtures::metadataFields(bare.bytes).filter("exif"), QStringList());
    QCOMPARE(decodedImage(bare.bytes), decodedImage(made.bytes));
}

QTEST_MAIN(LosslessTurnsTest)
#include "tst_losslessturns.moc"
