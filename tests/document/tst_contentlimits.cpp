// Files at the program's limits: metadata freed under the encoder, pictures at the edge
// of the memory limit, names at the edge of the name limit, and work that must stop or
// wait its turn.
#include <QtTest>

#include "hostilecontentfixture.h"

class ContentLimitsTest : public HostileContentFixture
{
    Q_OBJECT

private slots:
    void heifExifSurvivesTheSave_data();
    void heifExifSurvivesTheSave();
    void jpegXlSourceKeepsItsExif_data();
    void jpegXlSourceKeepsItsExif();
    void ownWidthNeedsNoHeadroom();
    void largeBmpOpens();
    void longNamesAreWritten_data();
    void longNamesAreWritten();
    void readsStopWhenCancelled_data();
    void readsStopWhenCancelled();
    void estimateWaitsForOpen();
};

// The TIFF data of a JPEG's EXIF block, without its "Exif\0\0" header.
static QByteArray exifTiffOf(const QByteArray &jpeg)
{
    const vips::VImage image = vips::VImage::new_from_buffer(jpeg.constData(), size_t(jpeg.size()), "");
    size_t length = 0;
    const void *block = image.get_blob(VIPS_META_EXIF_NAME, &length);
    return QByteArray(static_cast<const char *>(block), qsizetype(length)).mid(6);
}

// The EXIF fields of an image file as the engine reads them, by name.
static QMap<QString, QString> exifFields(const QByteArray &file)
{
    const vips::VImage image = vips::VImage::new_from_buffer(file.constData(), size_t(file.size()), "");
    QMap<QString, QString> fields;
    char **names = vips_image_get_fields(image.get_image());
    for (char **name = names; *name; ++name) {
        if (!QByteArray(*name).startsWith("exif-ifd"))
            continue;
        char *value = nullptr;
        if (vips_image_get_as_string(image.get_image(), *name, &value) == 0)
            fields.insert(QString::fromUtf8(*name), QString::fromUtf8(value));
        g_free(value);
    }
    g_strfreev(names);
    return fields;
}

void ContentLimitsTest::heifExifSurvivesTheSave_data()
{
    QTest::addColumn<QByteArray>("format");
    // A description that takes the block past the 64 KB the engine's EXIF library reads.
    QTest::addColumn<int>("descriptionBytes");
    QTest::newRow("HEIC") << QByteArray(".heic") << 0;
    QTest::newRow("AVIF") << QByteArray(".avif[compression=av1]") << 0;
    QTest::newRow("HEIC, 70 KB of EXIF") << QByteArray(".heic") << 70000;
}

// The HEIF loader's EXIF block was freed while the saved picture still pointed at
// it: every save of a phone's HEIC read freed memory, and its copyright came out as
// garbage. The kept fields leave as they came, in every save and the estimate.
void ContentLimitsTest::heifExifSurvivesTheSave()
{
    QFETCH(QByteArray, format);
    QFETCH(int, descriptionBytes);
    vips::VImage camera = smallEngineImage().copy();
    camera.set("exif-ifd0-Make", "X");
    camera.set("exif-ifd0-Copyright", "(c) Ann");
    camera.set("exif-ifd2-DateTimeOriginal", "2024:07:14 10:30:00");
    vips::VImage described = camera.copy();
    if (descriptionBytes > 0)
        described.set("exif-ifd0-ImageDescription", QByteArray(descriptionBytes, 'd').constData());
    loadModulesFor(QByteArray("\0\0\0\0ftyp", 8));
    const QByteArray heif = savedBy(described, format.constData());
    const QString path = dir.filePath("camera" + QString::fromLatin1(format.left(5)));
    QVERIFY(fixtures::writeFile(path, heif));
    const vips::VImage written = vips::VImage::new_from_buffer(heif.constData(), size_t(heif.size()), "");
    size_t blockBytes = 0;
    written.get_blob(VIPS_META_EXIF_NAME, &blockBytes);
    QVERIFY(qint64(blockBytes) > descriptionBytes);
    // The fields as the engine reads them where it can: from a block under 64 KB.
    const QMap<QString, QString> source = exifFields(descriptionBytes > 0 ? savedBy(camera, format.constData()) : heif);
    QVERIFY2(source.value("exif-ifd0-Copyright").startsWith("(c) Ann"), qPrintable(source.value("exif-ifd0-Copyright")));

    ImageDocument document;
    QVERIFY(!document.open(path).image.isNull());
    const QString small = dir.filePath("heif-450.jpg"), current = dir.filePath("heif-current.jpg");
    QCOMPARE(document.saveShorterSide450(small).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(document.saveAtWidth(current, 32, 85).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(document.estimateBytes(32, 85), QFileInfo(current).size());
    for (const QString &out : {small, current}) {
        const QMap<QString, QString> saved = exifFields(fixtures::fileBytes(out));
        for (const char *field : {"exif-ifd0-Make", "exif-ifd0-Copyright", "exif-ifd2-DateTimeOriginal",
                                  "exif-ifd2-ExifVersion"})
            QCOMPARE(saved.value(field), source.value(field));
    }
}

// 14000 x 10000 at its own width: the decode once asked for twice the size, which
// is beyond the memory limit, and the save failed as "Cannot load".
void ContentLimitsTest::jpegXlSourceKeepsItsExif_data()
{
    QTest::addColumn<bool>("compressedBox");
    QTest::newRow("Exif box as this program writes it") << false;
    QTest::newRow("Exif box compressed (brob)") << true;
}

// The engine's JPEG XL loader reads no EXIF: a JPEG XL with an Exif box, plain as
// this program writes it or compressed as others may, keeps its copyright and
// camera in what is saved from it.
void ContentLimitsTest::jpegXlSourceKeepsItsExif()
{
    QFETCH(bool, compressedBox);
    vips::VImage camera = smallEngineImage().copy();
    camera.set("exif-ifd0-Make", "X");
    camera.set("exif-ifd0-Copyright", "(c) Ann");
    camera.set("exif-ifd2-DateTimeOriginal", "2024:07:14 10:30:00");
    const QString name = compressedBox ? "camera-brob" : "camera";
    const QString jpeg = dir.filePath(name + "-for-jxl.jpg");
    QVERIFY(fixtures::writeFile(jpeg, savedBy(camera, ".jpg")));
    const QString jxl = dir.filePath(name + ".jxl");
    if (compressedBox) {
        QVERIFY(fixtures::writeFile(jxl, fixtures::jpegXlWithCompressedExif(camera, exifTiffOf(fixtures::fileBytes(jpeg)))));
        QVERIFY(fixtures::fileBytes(jxl).contains("brob"));
        QVERIFY(!fixtures::fileBytes(jxl).contains("(c) Ann"));
    } else {
        QCOMPARE(saveFileShorterSide450(jpeg, jxl, MetadataPolicy::KeepDescriptive, OutputFormat::JpegXl).outcome,
                 SaveResult::Outcome::Saved);
        QVERIFY(fixtures::fileBytes(jxl).contains("Exif"));
    }

    const QString small = dir.filePath(name + "-450.jpg"), current = dir.filePath(name + "-current.jpg");
    QCOMPARE(saveFileShorterSide450(jxl, small, MetadataPolicy::KeepDescriptive).outcome, SaveResult::Outcome::Saved);
    ImageDocument document;
    QVERIFY(!document.open(jxl).image.isNull());
    QCOMPARE(document.saveAtWidth(current, 32, 85).outcome, SaveResult::Outcome::Saved);
    for (const QString &out : {small, current}) {
        const QMap<QString, QString> saved = exifFields(fixtures::fileBytes(out));
        QVERIFY2(saved.value("exif-ifd0-Copyright").startsWith("(c) Ann"), qPrintable(out));
        QVERIFY2(saved.value("exif-ifd0-Make").startsWith("X"), qPrintable(out));
        QVERIFY2(saved.value("exif-ifd2-DateTimeOriginal").startsWith("2024:07:14 10:30:00"), qPrintable(out));
    }
}

void ContentLimitsTest::ownWidthNeedsNoHeadroom()
{
    const QString path = dir.filePath("140mp.jpg");
    const vips::VImage gradient = (vips::VImage::xyz(14000, 10000)[0] / 60).cast(VIPS_FORMAT_UCHAR);
    gradient.bandjoin({gradient, gradient}).jpegsave(QFile::encodeName(path).constData());
    ImageDocument document;
    QCOMPARE(document.open(path).image.size(), QSize(14000, 10000));
    const QString out = dir.filePath("140mp-out.jpg");
    QCOMPARE(document.saveAtWidth(out, 14000, 85).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(fixtures::imageSizeOf(out), QSize(14000, 10000));
    QCOMPARE(document.estimateBytes(14000, 85), QFileInfo(out).size());
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::remove(out));
}

// Qt's readers stopped at 128 MB, below the program's own limit.
void ContentLimitsTest::largeBmpOpens()
{
    const QString path = dir.filePath("36mp.bmp");
    QImage picture(6000, 6000, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(path, "BMP"));
    picture = QImage();
    ImageDocument document;
    QCOMPARE(document.open(path).image.size(), QSize(6000, 6000));
    QVERIFY(QFile::remove(path));
}

void ContentLimitsTest::longNamesAreWritten_data()
{
    QTest::addColumn<int>("nameBytes");
    QTest::newRow("238 bytes") << 238;
    QTest::newRow("251 bytes") << 251;
    QTest::newRow("255 bytes") << 255;
}

// The temporary file beside the destination once took the destination's name and
// more, beyond the 255 bytes a name may have.
void ContentLimitsTest::longNamesAreWritten()
{
    QFETCH(int, nameBytes);
    QTemporaryDir folder;
    const QString name = QString(nameBytes - 4, QLatin1Char('n')) + ".jpg";
    const QString path = folder.filePath(name);
    QVERIFY(fixtures::writeJpeg(path, QSize(640, 480)));
    const QByteArray jpeg = fixtures::fileBytes(path);

    QVERIFY(writeFileAtomically(path, jpeg + "replaced"));
    QCOMPARE(fixtures::fileBytes(path), jpeg + "replaced");
    QVERIFY(writeFileAtomically(folder.filePath("m" + name.mid(1)), jpeg));

    QTemporaryDir out;
    const BatchResult batch = saveManyAtDefaults({path}, out.path());
    QCOMPARE(batch.files.first().output, out.filePath(QFileInfo(path).completeBaseName() + ".jpg"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void ContentLimitsTest::readsStopWhenCancelled_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("read whole") << "whole";
    QTest::newRow("read scaled") << "scaled";
    QTest::newRow("encode") << "encode";
}

// Set before the work, the flag stops it before anything is decoded or encoded;
// set from another thread while the work runs, soon after.
void ContentLimitsTest::readsStopWhenCancelled()
{
    QFETCH(QString, step);
    const QString path = dir.filePath("cancelled.png");
    if (!QFile::exists(path)) {
        const vips::VImage gradient = (vips::VImage::xyz(6000, 5000)[0] / 24).cast(VIPS_FORMAT_UCHAR);
        gradient.bandjoin({gradient, gradient}).pngsave(QFile::encodeName(path).constData());
    }
    const ScaledPicture whole = step == "encode" ? ImageFile(path).readScaled(QSize(6000, 5000)) : ScaledPicture();
    // Whether the step failed, and for a read whether it says it was stopped.
    const auto stops = [&](const std::atomic<bool> &cancel) {
        if (step == "encode")
            return encodeJpeg(whole, 85, MetadataPolicy::KeepDescriptive, &cancel).isEmpty();
        ImageFile file(path, &cancel);
        const bool failed = step == "whole" ? file.readWhole().isNull() : file.readScaled(QSize(3000, 2500)).isNull();
        return failed && file.wasCancelled();
    };

    const std::atomic<bool> early{true};
    QVERIFY(stops(early));
    // Set once the step has spent 20 ms of processor time: so surely while it runs.
    std::atomic<bool> running{false};
    {
        fixtures::StopAfterProcessorTime canceller(running, 20);
        QVERIFY(stops(running));
    }
    const std::atomic<bool> never{false};
    QVERIFY(!stops(never));
}

// An estimate that arrives while Open's work runs waits until Open has ended:
// until then the window does not touch the document Open is changing.
void ContentLimitsTest::estimateWaitsForOpen()
{
    const QString first = fixtures::jpegIn(dir, "first.jpg", QSize(2000, 1500));
    const QString second = fixtures::jpegIn(dir, "second.jpg", QSize(640, 480));
    WindowUnderTest w;
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    w.open(first);
    QLabel *figure = w.control<QLabel>("labelTest");
    QTRY_VERIFY(figure->text() != fileSizeCountingText());

    // A figure of nearly 3 megapixels is counted after its command, on a thread of
    // its own; Open's work is held until that count has ended and the window has
    // turned its event loop since.
    w.control<QSpinBox>("spinBoxWidth")->setValue(1900);
    QCOMPARE(figure->text(), fileSizeCountingText());
    auto *work = w.window().findChild<LongWork *>(QStringLiteral("longWork"));
    QVERIFY(work);
    QSemaphore countEnded, turnedSince;
    std::atomic<bool> counted{false};
    connect(work, &LongWork::backgroundWorkFinished, this, [&] {
        counted = true;
        countEnded.release();
    });
    QStringList shownWhileOpening;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!work->commandRunning())
            return;
        shownWhileOpening << figure->text();
        if (counted)
            turnedSince.release();
    });
    bool held = false, countEndedDuringOpen = false;
    {
        const HeldCommands hold(*work, [&] {
            if (std::exchange(held, true))
                return;
            countEndedDuringOpen = countEnded.tryAcquire(1, 20000) && turnedSince.tryAcquire(2, 20000);
        });
        watch.start();
        w.open(second);
        watch.stop();
    }
    QVERIFY(countEndedDuringOpen);
    QVERIFY(!shownWhileOpening.isEmpty());
    for (const QString &text : std::as_const(shownWhileOpening))
        QCOMPARE(text, fileSizeCountingText());
    QCOMPARE(w.dialogs.messages, QStringList());
    QTRY_COMPARE(figure->text(), fileSizeText(fixtures::savedBytesAtWidth(second, 640, 85)));
}

QTEST_MAIN(ContentLimitsTest)
#include "tst_contentlimits.moc"
