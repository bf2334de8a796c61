// Damaged files, cut short or corrupt, in every format the engine reads: Open shows
// what could be read and says so, every save refuses, and Save Many lists the file
// among its failures. Whole photos, and files with harmless oddities, are not damaged.
#include <QtTest>

#include <QBuffer>
#include <QLabel>
#include <QtEndian>

#include <thread>

#include "batchsave.h"
#include "filesaves.h"
#include "fixtures.h"
#include "imagedocument.h"
#include "vipsapi.h"

class DamagedFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedFiles_data();
    void openSavesAndBatch();
    void openSavesAndBatch_data() { damagedFiles_data(); }
    void windowTellsAndRefuses();
    void windowTellsAndRefuses_data() { damagedFiles_data(); }
    void qtFormatsCutShort_data();
    void qtFormatsCutShort();
    void wholePhotosAreNotDamaged_data();
    void wholePhotosAreNotDamaged();
    void smallFilesCutShortOnManyThreads_data();
    void smallFilesCutShortOnManyThreads();
    void lostTileRepeatsOnlyItsOwnRead();

private:
    QString damagedFile();
    QTemporaryDir dir;
};

static const QString damagedText = QStringLiteral("the original is damaged");

// Save Many names the file damaged and writes nothing into folder.
static void expectBatchRefuses(const QString &path, const QString &folder)
{
    BatchOptions options;
    options.outputFolder = folder;
    const std::atomic<bool> cancel{false};
    const BatchResult batch = saveMany(batchSources({path}), options, cancel);
    QCOMPARE(batch.savedCount(), 0);
    QCOMPARE(batch.files.first().reason, "could not be read: " + damagedText);
    QVERIFY(QDir(folder).isEmpty());
}

void DamagedFilesTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

// Cut in half, a copy that stopped halfway and the commonest damage there is; or
// corrupt: 400 bytes overwritten, in the middle or just after a marker where the
// decoder must notice (the length of the first HEVC unit, the WebP frame's size).
QString DamagedFilesTest::damagedFile()
{
    QFETCH(QByteArray, suffix);
    QFETCH(bool, corrupt);
    QFETCH(QByteArray, corruptAfter);
    QByteArray bytes = fixtures::encodedBy(fixtures::quarteredImage(QSize(640, 480)), suffix.constData());
    if (bytes.isEmpty())
        return QString();
    if (corrupt) {
        const qsizetype at = corruptAfter.isEmpty() ? bytes.size() / 2 : bytes.indexOf(corruptAfter) + corruptAfter.size();
        if (at < corruptAfter.size() || at + 400 > bytes.size())
            return QString();
        bytes.replace(at, 400, QByteArray(400, '\x55'));
    } else {
        bytes.truncate(bytes.size() / 2);
    }
    const QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')
                                      + QString::fromLatin1(suffix.left(suffix.indexOf('['))));
    return fixtures::writeFile(path, bytes) ? path : QString();
}

void DamagedFilesTest::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("suffix");
    QTest::addColumn<bool>("corrupt");
    QTest::addColumn<QByteArray>("corruptAfter");
    // Whether the part that could be read is shown: the decoders of JPEG and PNG
    // go on past the damage, the others stop before any pixel.
    QTest::addColumn<bool>("shownInPart");
    QTest::newRow("JPEG cut short") << QByteArray(".jpg") << false << QByteArray() << true;
    QTest::newRow("JPEG corrupt") << QByteArray(".jpg") << true << QByteArray() << true;
    QTest::newRow("PNG cut short") << QByteArray(".png") << false << QByteArray() << true;
    QTest::newRow("PNG corrupt") << QByteArray(".png") << true << QByteArray() << true;
    QTest::newRow("WebP cut short") << QByteArray(".webp") << false << QByteArray() << false;
    QTest::newRow("WebP corrupt") << QByteArray(".webp") << true << QByteArray("VP8 ") << false;
    QTest::newRow("HEIC cut short") << QByteArray(".heic") << false << QByteArray() << false;
    QTest::newRow("HEIC corrupt") << QByteArray(".heic") << true << QByteArray("mdat") << false;
    QTest::newRow("TIFF cut short") << QByteArray(".tif") << false << QByteArray() << false;
    // Compressed: the pixels of a plain TIFF are only numbers, and any are right.
    QTest::newRow("TIFF corrupt") << QByteArray(".tif[compression=deflate]") << true << QByteArray() << false;
}

void DamagedFilesTest::openSavesAndBatch()
{
    QFETCH(bool, shownInPart);
    const QString path = damagedFile();
    QVERIFY(!path.isEmpty());
    QTemporaryDir out;

    ImageDocument document;
    const ImageDocument::OpenResult opened = document.open(path);
    QVERIFY(opened.damaged || !shownInPart);
    QCOMPARE(!opened.image.isNull(), shownInPart);
    if (!shownInPart)
        QCOMPARE(opened.failure, QString("the file is damaged"));

    const auto refused = [&](const SaveResult &saved) {
        return saved.outcome == SaveResult::Outcome::SourceUnreadable && saved.failure == damagedText;
    };
    QVERIFY(refused(saveFileShorterSide450(path, out.filePath("a.jpg"), MetadataPolicy::KeepDescriptive)));
    if (shownInPart) {
        QVERIFY(refused(document.saveShorterSide450(out.filePath("b.jpg"))));
        QVERIFY(refused(document.saveAtWidth(out.filePath("c.jpg"), 320, 85)));
        QVERIFY(refused(document.saveUnderSize(out.filePath("d.jpg"), 320, 1000000).saved));
        QCOMPARE(document.estimateBytes(320, 85), qint64(-1));
    }
    expectBatchRefuses(path, out.path());
}

void DamagedFilesTest::windowTellsAndRefuses()
{
    QFETCH(bool, shownInPart);
    const QString path = damagedFile();
    QVERIFY(!path.isEmpty());
    WindowUnderTest w;
    w.open(path);
    if (!shownInPart) {
        QCOMPARE(w.dialogs.messages, QStringList{"Fennick|Cannot load " + path + ": the file is damaged."});
        return;
    }
    QCOMPARE(w.dialogs.messages,
             QStringList{"Fennick|" + path + " is damaged: part of the picture could not be read."});
    QCOMPARE(w.pixmapSize(), QSize(640, 480));
    auto *damage = w.window().findChild<QLabel *>("labelDamaged");
    QVERIFY(damage && damage->isVisible());
    QCOMPARE(damage->text(), QString("Damaged"));
    // The word stays over every readout until another file opens.
    w.control<QSpinBox>("spinBoxWidth")->setValue(320);
    QVERIFY(damage->isVisible());

    // Every save says so before asking where to save.
    w.dialogs.integerAnswers << 500;
    w.dialogs.messages.clear();
    w.control<QAction>("action_Save")->trigger();
    w.control<QPushButton>("tabpushButton2")->click();
    w.control<QAction>("action_SaveUnderSize")->trigger();
    const QString refusal = "Fennick|Cannot save " + path + ": " + damagedText + ".";
    QCOMPARE(w.dialogs.messages, (QStringList{refusal, refusal, refusal}));
    QVERIFY(w.dialogs.saveQuestions.isEmpty());

    w.open(fixtures::jpegIn(dir, "whole.jpg", QSize(300, 200)));
    QVERIFY(!damage->isVisible());
}

// A 64 x 48 bitmap of 8 bits a pixel, its rows run-length coded: a run of 64 of
// the row's own colour each, then the end of the row; the end of the picture last.
static QByteArray runLengthBitmap()
{
    const int width = 64, height = 48;
    QByteArray codes;
    for (int y = 0; y < height; ++y)
        codes += QByteArray::fromRawData("\x40", 1) + char(y) + QByteArray("\0\0", 2);
    codes += QByteArray("\0\x01", 2);
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette += QByteArray(1, char(i)) + char(255 - i) + char(i / 2) + char(0);
    QByteArray info(40, '\0');
    qToLittleEndian<quint32>(40, info.data());
    qToLittleEndian<qint32>(width, info.data() + 4);
    qToLittleEndian<qint32>(height, info.data() + 8);
    qToLittleEndian<quint16>(1, info.data() + 12);
    qToLittleEndian<quint16>(8, info.data() + 14);
    qToLittleEndian<quint32>(1, info.data() + 16); // run-length coded, 8 bits
    qToLittleEndian<quint32>(quint32(codes.size()), info.data() + 20);
    qToLittleEndian<quint32>(256, info.data() + 32);
    QByteArray file("BM");
    file += QByteArray(12, '\0');
    const quint32 pixelsAt = quint32(14 + info.size() + palette.size());
    qToLittleEndian<quint32>(pixelsAt + quint32(codes.size()), file.data() + 2);
    qToLittleEndian<quint32>(pixelsAt, file.data() + 10);
    return file + info + palette + codes;
}

static QByteArray savedByQt(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void DamagedFilesTest::qtFormatsCutShort_data()
{
    QTest::addColumn<QByteArray>("whole");
    QTest::addColumn<QSize>("size");
    const QImage picture = fixtures::quarteredImage(QSize(64, 48));
    QTest::newRow("BMP") << savedByQt(picture, "BMP") << QSize(64, 48);
    QTest::newRow("BMP, 32 bits") << savedByQt(picture.convertToFormat(QImage::Format_ARGB32), "BMP") << QSize(64, 48);
    QTest::newRow("BMP, run-length coded") << runLengthBitmap() << QSize(64, 48);
    QTest::newRow("PPM") << savedByQt(picture, "PPM") << QSize(64, 48);
    QTest::newRow("ICO") << savedByQt(picture, "ICO") << QSize(64, 48);
}

// Qt's readers fill what a cut-short bitmap lacks in black and say nothing: it
// would be saved as whole. Cut short, each of the formats Qt reads is damaged.
void DamagedFilesTest::qtFormatsCutShort()
{
    QFETCH(QByteArray, whole);
    QFETCH(QSize, size);
    const QString wholePath = dir.filePath(QStringLiteral("whole-%1").arg(QTest::currentDataTag()));
    QVERIFY(fixtures::writeFile(wholePath, whole));
    QCOMPARE(readImage(wholePath).size(), size);

    const QString path = dir.filePath(QStringLiteral("half-%1").arg(QTest::currentDataTag()));
    QVERIFY(fixtures::writeFile(path, whole.left(whole.size() / 2)));
    ImageDocument document;
    const ImageDocument::OpenResult opened = document.open(path);
    QVERIFY(opened.image.isNull());
    QCOMPARE(opened.failure, QString("the file is damaged"));
    QTemporaryDir out;
    const SaveResult saved = saveFileShorterSide450(path, out.filePath("a.jpg"), MetadataPolicy::KeepDescriptive);
    QCOMPARE(saved.outcome, SaveResult::Outcome::SourceUnreadable);
    QCOMPARE(saved.failure, damagedText);
    expectBatchRefuses(path, out.path());
}

// Where the JPEG's first scan starts: its segments before it have lengths.
static qsizetype firstScan(const QByteArray &jpeg)
{
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg.at(at)) == 0xff && uchar(jpeg.at(at + 1)) != 0xda)
        at += 2 + (uchar(jpeg.at(at + 2)) << 8 | uchar(jpeg.at(at + 3)));
    return at;
}

void DamagedFilesTest::wholePhotosAreNotDamaged_data()
{
    QTest::addColumn<QString>("path");
    const QString backgrounds = QStringLiteral("/usr/share/backgrounds/mate");
    QDirIterator photos(backgrounds, {"*.jpg", "*.png"}, QDir::Files, QDirIterator::Subdirectories);
    while (photos.hasNext()) {
        const QString path = photos.next();
        QTest::newRow(qPrintable(path.mid(backgrounds.size() + 1))) << path;
    }
    const auto add = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QVERIFY(fixtures::writeFile(path, bytes));
        QTest::newRow(name) << path;
    };
    const QByteArray jpeg = fixtures::jpegBytes(fixtures::noise(QSize(640, 480)));
    add("phone.jpg", fixtures::withCameraExif(jpeg, 6));
    const QByteArray heic = fixtures::encodedBy(fixtures::quarteredImage(QSize(640, 480)), ".heic");
    add("phone.heic", fixtures::withHeifRotation(heic, 1));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QByteArray turned = fixtures::withExifOrientation(jpeg, orientation);
        add(qPrintable(QString("orientation%1.jpg").arg(orientation)), turned);
    }
    // Oddities that cost no pixel: libjpeg skips bytes between segments, with a
    // warning, and segments it does not know.
    QByteArray padded = jpeg;
    add("bytes-before-scan.jpg", padded.insert(firstScan(jpeg), QByteArray("\0\x11\x22", 3)));
    QByteArray unknownSegment = jpeg;
    add("app9.jpg", unknownSegment.insert(2, QByteArray("\xff\xe9\0\x0d" "Fennick-odd", 15)));
}

void DamagedFilesTest::wholePhotosAreNotDamaged()
{
    QFETCH(QString, path);
    ImageFile whole(path);
    QVERIFY2(!whole.readWhole().isNull(), qPrintable(whole.failure()));
    QVERIFY2(!whole.isDamaged(), qPrintable(whole.engineText()));
    ImageFile scaled(path);
    QVERIFY2(!scaled.readScaled(QSize(60, 45)).isNull(), qPrintable(scaled.failure()));
    QVERIFY2(!scaled.isDamaged(), qPrintable(scaled.engineText()));
    // Save Many encodes a JPEG as it reads it: an oddity stops that encode, and the
    // file is then read as above.
    QTemporaryDir out;
    BatchOptions options;
    options.outputFolder = out.path();
    const std::atomic<bool> cancel{false};
    const BatchResult batch = saveMany(batchSources({path}), options, cancel);
    QVERIFY2(batch.savedCount() == 1, qPrintable(batch.files.first().reason));
}

void DamagedFilesTest::smallFilesCutShortOnManyThreads_data()
{
    QTest::addColumn<QByteArray>("suffix");
    QTest::addColumn<int>("threads");
    for (const char *suffix : {".jpg", ".png"})
        for (const int threads : {2, 4, 8, 16})
            QTest::addRow("%s on %d threads", suffix + 1, threads) << QByteArray(suffix) << threads;
}

// A picture of a few rows of blocks, cut short, read by more engine threads than it
// has rows of blocks, as on a machine with many cores: the decoder's failure could
// be lost among the threads and the file saved with black rows for what was missing.
void DamagedFilesTest::smallFilesCutShortOnManyThreads()
{
    QFETCH(QByteArray, suffix);
    QFETCH(int, threads);
    QByteArray bytes = fixtures::encodedBy(fixtures::quarteredImage(QSize(96, 64)), suffix.constData());
    bytes.truncate(bytes.size() / 2);
    const QString path = dir.filePath(QStringLiteral("small-%1%2").arg(threads).arg(QString::fromLatin1(suffix)));
    QVERIFY(fixtures::writeFile(path, bytes));
    ImageDocument document;
    QVERIFY(document.open(path).damaged);
    const int engineThreads = vips_concurrency_get();
    vips_concurrency_set(threads);
    QTemporaryDir out;
    int saved = 0;
    // The threads race: a lost failure shows in some reads, not in every one.
    for (int read = 0; read < 10; ++read)
        saved += saveFileShorterSide450(path, out.filePath("a.jpg"), MetadataPolicy::KeepDescriptive).outcome
                     == SaveResult::Outcome::Saved
                 || document.saveAtWidth(out.filePath("b.jpg"), 64, 85).outcome == SaveResult::Outcome::Saved;
    vips_concurrency_set(engineThreads);
    QCOMPARE(saved, 0);
    QVERIFY(QDir(out.path()).isEmpty());
}

namespace {

// The log's lines that tell of a read repeated on one thread; other messages go on
// to the test's own handler.
QMutex repeatsLock;
QStringList repeats;
QtMessageHandler testsHandler = nullptr;

void noteRepeats(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("read again on one thread"))) {
        testsHandler(type, context, message);
        return;
    }
    const QMutexLocker locker(&repeatsLock);
    repeats << message;
}

} // namespace

// A small file cut short loses tiles on many threads, read after read, while a whole
// photo is read beside it: only the damaged file's reads are repeated on one thread.
void DamagedFilesTest::lostTileRepeatsOnlyItsOwnRead()
{
    QByteArray bytes = fixtures::encodedBy(fixtures::quarteredImage(QSize(96, 64)), ".png");
    bytes.truncate(bytes.size() / 2);
    const QString damaged = dir.filePath("loses-tiles.png");
    QVERIFY(fixtures::writeFile(damaged, bytes));
    const QString photo = fixtures::jpegIn(dir, "read-beside.jpg", QSize(1600, 1200));
    QLoggingCategory::setFilterRules(QStringLiteral("fennick.imagefiles.info=true"));
    testsHandler = qInstallMessageHandler(noteRepeats);
    const int engineThreads = vips_concurrency_get();
    vips_concurrency_set(8);
    std::atomic<bool> done{false};
    std::thread losing([&] {
        while (!done)
            ImageFile(damaged).readScaled(QSize(48, 32));
    });
    // Under load the damaged file's reads may lose no tile for a while: the photo is
    // read until they have, so that both kinds of read meet.
    const auto damagedRepeated = [&] {
        const QMutexLocker locker(&repeatsLock);
        return !repeats.filter(damaged).isEmpty();
    };
    QElapsedTimer reading;
    reading.start();
    int photosRead = 0;
    int read = 0;
    for (; read < 20 || (!damagedRepeated() && reading.elapsed() < 20000); ++read)
        photosRead += !ImageFile(photo).readScaled(QSize(800, 600)).isNull();
    done = true;
    losing.join();
    vips_concurrency_set(engineThreads);
    qInstallMessageHandler(testsHandler);
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(photosRead, read);
    QVERIFY(!repeats.filter(damaged).isEmpty());
    QCOMPARE(repeats.filter(photo), QStringList());
}

QTEST_MAIN(DamagedFilesTest)
#include "tst_damagedfiles.moc"
