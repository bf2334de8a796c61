// The gate every image file passes on its way out: a copied original carries only
// the metadata the rules let leave, every save path writes through it, dated and
// marked, and a folder added again leaves out what Fennick made there.
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "batchreport.h"
#include "batchsave.h"
#include "filesaves.h"
#include "fixtures.h"
#include "imagedocument.h"
#include "imageengine.h"
#include "outputgate.h"
#include "outputmark.h"
#include "vipsapi.h"

Q_DECLARE_METATYPE(MetadataPolicy)

class OutputGateTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void copiedOriginalUnderTheRules_data();
    void copiedOriginalUnderTheRules();
    void batchCopiesWithoutLocation_data();
    void batchCopiesWithoutLocation();
    void everySavePathPassesTheGate();
    void besideEachOriginalTwice();
    void nameNotValidText_data();
    void nameNotValidText();

private:
    QTemporaryDir dir;
};

static const std::atomic<bool> neverCancel{false};

void OutputGateTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
}

// A small tight picture with a camera's EXIF block and a GPS position, as a file of
// the kind suffix names.
static QByteArray photoWithLocation(const char *suffix)
{
    const QByteArray jpeg = fixtures::withCameraExif(fixtures::jpegBytes(fixtures::noise(QSize(48, 32)), 10));
    if (qstrcmp(suffix, ".jpg") == 0)
        return jpeg;
    const vips::VImage image = vips::VImage::new_from_buffer(jpeg.constData(), size_t(jpeg.size()), "");
    vips::VImage out = image.copy();
    // The text and XMP that other programs leave, for the sifting to take out.
    out.set("png-comment-0-Location", "Eiffel Tower");
    void *bytes = nullptr;
    size_t length = 0;
    if (qstrcmp(suffix, ".png") == 0)
        vips_image_write_to_buffer(out.get_image(), ".png", &bytes, &length, "strip", FALSE, nullptr);
    else if (qstrcmp(suffix, "-progressive.jpg") == 0)
        vips_image_write_to_buffer(out.get_image(), ".jpg", &bytes, &length, "strip", FALSE, "interlace", TRUE, "Q", 10,
                                   nullptr);
    else
        vips_image_write_to_buffer(out.get_image(), suffix, &bytes, &length, "strip", FALSE, "Q", 10, nullptr);
    const QByteArray file(static_cast<const char *>(bytes), qsizetype(length));
    g_free(bytes);
    return file;
}

static bool hasLocation(const QByteArray &file)
{
    const QStringList fields = fixtures::metadataFields(file);
    return std::any_of(fields.begin(), fields.end(), [](const QString &field) { return field.startsWith("exif-ifd3"); })
           || file.contains("Eiffel");
}

void OutputGateTest::copiedOriginalUnderTheRules_data()
{
    QTest::addColumn<QByteArray>("suffix");
    QTest::addColumn<MetadataPolicy>("metadata");
    for (const char *suffix : {".jpg", "-progressive.jpg", ".png", ".webp"}) {
        QTest::addRow("%s, descriptive", suffix) << QByteArray(suffix) << MetadataPolicy::KeepDescriptive;
        QTest::addRow("%s, Remove All Metadata", suffix) << QByteArray(suffix) << MetadataPolicy::RemoveAll;
    }
}

// A JPEG or PNG original is copied with its segments or chunks sifted, its picture
// coded as it was; a WebP cannot be, and the new file goes instead.
void OutputGateTest::copiedOriginalUnderTheRules()
{
    QFETCH(QByteArray, suffix);
    QFETCH(MetadataPolicy, metadata);
    const QByteArray original = photoWithLocation(suffix.constData());
    QVERIFY2(hasLocation(original), "the original carries its location");
    const QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(',', '_') + suffix);
    QVERIFY(fixtures::writeFile(path, original));

    GateRequest request;
    // A new file far larger than the original.
    request.bytes = fixtures::jpegBytes(fixtures::noise(QSize(400, 300)), 100);
    request.suffix = "jpg";
    request.original = path;
    request.metadata = metadata;
    request.ifNotSmaller = IfNotSmaller::CopyOriginal;
    const GatedBytes gated = gatedBytes(request);
    if (suffix == ".webp") {
        QCOMPARE(gated.kind, GatedBytes::Kind::NewFileForCopy);
        QCOMPARE(gated.bytes, request.bytes);
        QCOMPARE(gated.suffix, QString("jpg"));
        return;
    }
    QCOMPARE(gated.kind, GatedBytes::Kind::SiftedOriginal);
    QCOMPARE(gated.suffix, QFileInfo(path).suffix());
    QVERIFY(!hasLocation(gated.bytes));
    QVERIFY(gated.bytes != original);
    const QStringList fields = fixtures::metadataFields(gated.bytes);
    QCOMPARE(fields.contains("exif-ifd0-Make"), metadata == MetadataPolicy::KeepDescriptive);
    QCOMPARE(fields.contains("exif-ifd2-DateTimeOriginal"), metadata == MetadataPolicy::KeepDescriptive);
    // The very same picture.
    QCOMPARE(QImage::fromData(gated.bytes), QImage::fromData(original));
    // Smaller than the new file, it is what the gate asks the original to be.
    request.bytes = QByteArray(10, 'x');
    QCOMPARE(gatedBytes(request).kind, GatedBytes::Kind::NewFile);
}

void OutputGateTest::batchCopiesWithoutLocation_data()
{
    QTest::addColumn<QByteArray>("suffix");
    QTest::addColumn<MetadataPolicy>("metadata");
    for (const char *suffix : {".jpg", ".webp"}) {
        QTest::addRow("%s, descriptive", suffix) << QByteArray(suffix) << MetadataPolicy::KeepDescriptive;
        QTest::addRow("%s, Remove All Metadata", suffix) << QByteArray(suffix) << MetadataPolicy::RemoveAll;
    }
}

// The batch's default, "copy the original", writes no location: a JPEG copied
// sifted, a WebP's new file instead, the line saying so.
void OutputGateTest::batchCopiesWithoutLocation()
{
    QFETCH(QByteArray, suffix);
    QFETCH(MetadataPolicy, metadata);
    const QString folder = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(',', '_'));
    QVERIFY(QDir().mkpath(folder + "/in"));
    const QString source = folder + "/in/photo" + suffix;
    QVERIFY(fixtures::writeFile(source, photoWithLocation(suffix.constData())));
    BatchOptions options;
    options.outputFolder = folder + "/out";
    options.sizeRule = SizeRule::KeepSize;
    options.quality = 100;
    options.metadata = metadata;
    QCOMPARE(options.ifLarger, IfLarger::CopyOriginal);
    const BatchResult result = saveMany(batchSources({source}), options, neverCancel);
    const BatchFileResult &file = result.files.at(0);
    QVERIFY2(file.saved(), qPrintable(file.reason));
    QVERIFY(!hasLocation(fixtures::fileBytes(file.output)));
    if (suffix == ".jpg") {
        QVERIFY(file.copiedOriginal);
        QCOMPARE(QFileInfo(file.output).fileName(), QString("photo.jpg"));
    } else {
        QVERIFY(!file.copiedOriginal);
        QVERIFY(file.newFileForCopy);
        QCOMPARE(QFileInfo(file.output).fileName(), QString("photo.jpg"));
        QVERIFY2(batchFileLine(file).contains("a copy of the original would keep its metadata"),
                 qPrintable(batchFileLine(file)));
    }
    QVERIFY(isMadeByFennick(QFile::encodeName(file.output)));
}

// What the gate said it wrote, caught from its logging category.
static QStringList gateLines;
static void catchGateLines(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "fennick.output") == 0)
        gateLines << message;
}

// Every command that writes an image file writes it through the gate: it says so,
// and the file carries the mark only the gate gives.
void OutputGateTest::everySavePathPassesTheGate()
{
    QTemporaryDir here(dir.filePath("paths-XXXXXX"));
    const QString jpeg = fixtures::noisyJpegIn(here, "photo.jpg", QSize(400, 300));
    const QString png = here.filePath("drawing.png");
    QVERIFY(fixtures::quarteredImage(QSize(200, 150)).save(png, "PNG", 100));
    QLoggingCategory::setFilterRules("fennick.output.debug=true");
    gateLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(catchGateLines);
    QStringList written;
    const auto wrote = [&](const QString &name, const SaveResult &saved) {
        if (saved.outcome == SaveResult::Outcome::Saved)
            written << here.filePath(name);
    };
    {
        ImageDocument document;
        QVERIFY(document.open(jpeg).image.width() > 0);
        wrote("450.jpg", document.saveShorterSide450(here.filePath("450.jpg")));
        wrote("current.webp", document.saveAtWidth(here.filePath("current.webp"), 200, 80, OutputFormat::WebP));
        wrote("under.jpg", document.saveUnderSize(here.filePath("under.jpg"), 300, 20000).saved);
        wrote("lossless.jpg", document.saveLosslessly(here.filePath("lossless.jpg"), document.losslessCoding(false)));
        wrote("lossless.jxl", document.saveLosslessly(here.filePath("lossless.jxl"), document.losslessCoding(true)));
        ImageDocument drawing;
        QVERIFY(drawing.open(png).image.width() > 0);
        wrote("lossless.png", drawing.saveLosslessly(here.filePath("lossless.png"), drawing.losslessCoding(false)));
    }
    wrote("file-450.jpg", saveFileShorterSide450(jpeg, here.filePath("file-450.jpg"), MetadataPolicy::KeepDescriptive));
    BatchOptions options;
    options.outputFolder = here.filePath("many");
    const BatchResult many = saveMany(batchSources({jpeg, png}), options, neverCancel);
    options.outputFolder = here.filePath("copied");
    options.sizeRule = SizeRule::KeepSize;
    options.format = OutputFormat::WebP;
    options.quality = 100;
    const QString tight = here.filePath("tight.jpg");
    QVERIFY(fixtures::writeFile(tight, fixtures::jpegBytes(fixtures::noise(QSize(48, 32)), 10)));
    const BatchResult copied = saveMany(batchSources({tight}), options, neverCancel);
    options.outputFolder = here.filePath("lossless-many");
    options.lossless = true;
    const BatchResult lossless = saveMany(batchSources({jpeg}), options, neverCancel);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    QCOMPARE(written.size(), 7);
    for (const QString &path : std::as_const(written)) {
        QVERIFY2(gateLines.filter(path).size() == 1, qPrintable(path));
        QVERIFY2(isMadeByFennick(QFile::encodeName(path)), qPrintable(path));
    }
    QVERIFY(copied.files.at(0).copiedOriginal);
    for (const BatchResult *batch : {&many, &copied, &lossless}) {
        QCOMPARE(batch->savedCount(), batch->files.size());
        QCOMPARE(gateLines.filter(batch->outputFolder).size(), batch->files.size());
        for (const BatchFileResult &file : batch->files)
            QVERIFY2(isMadeByFennick(QFile::encodeName(file.output)), qPrintable(file.output));
    }
    QCOMPARE(gateLines.size(), written.size() + 4);
    // fennick-batch, a process of its own, leaves the gate's mark on what it writes.
    QProcess command;
    command.start(QStringLiteral(FENNICK_BATCH), {"-o", here.filePath("command"), jpeg});
    QVERIFY(command.waitForFinished(60000));
    QCOMPARE(command.exitCode(), 0);
    QVERIFY(isMadeByFennick(QFile::encodeName(here.filePath("command/photo.jpg"))));
    // The file given by name is taken though Fennick made it.
    QCOMPARE(batchSources({written.first()}).size(), 1);
}

// Saved beside each original, then again: the second run takes no file of the first.
void OutputGateTest::besideEachOriginalTwice()
{
    QTemporaryDir here(dir.filePath("beside-XXXXXX"));
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        fixtures::jpegIn(here, name, QSize(900, 600));
    BatchOptions options;
    options.place = OutputPlace::BesideEachOriginal;
    options.sizeRule = SizeRule::Width;
    options.sizeValue = 800;
    options.namePattern = "{name}-{width}px";
    int ours = -1;
    const BatchResult first = saveMany(batchSources({here.path()}, &ours), options, neverCancel);
    QCOMPARE(ours, 0);
    QCOMPARE(first.savedCount(), 3);
    const QList<BatchSource> again = batchSources({here.path()}, &ours);
    QCOMPARE(ours, 3);
    QCOMPARE(again.size(), 3);
    for (const BatchSource &source : again)
        QVERIFY2(!source.path.contains("px"), qPrintable(source.path));
    QCOMPARE(leftOutAsOursText(ours), QString("3 files Fennick made were left out"));
    const BatchResult second = saveMany(again, options, neverCancel);
    QCOMPARE(second.savedCount(), 3);
    QCOMPARE(QDir(here.path()).entryList(QDir::Files).size(), 9);
}

void OutputGateTest::nameNotValidText_data()
{
    QTest::addColumn<QString>("given");
    QTest::newRow("in a folder") << "folder";
    QTest::newRow("by name") << "name";
    QTest::newRow("by name to fennick-batch") << "command";
    QTest::newRow("opened in the window by its text") << "window";
}

// A name whose bytes are no valid UTF-8 is listed, read and saved like any other,
// dated as its original; it is neither skipped nor called gone.
void OutputGateTest::nameNotValidText()
{
    QFETCH(QString, given);
    QTemporaryDir here(dir.filePath("names-XXXXXX"));
    QVERIFY(QDir(here.path()).mkdir("in"));
    fixtures::jpegIn(here, "in/plain.jpg", QSize(900, 600));
    const QByteArray folder = QFile::encodeName(here.filePath("in"));
    const QByteArray bad = folder + "/bad\xff\xfeutf8.jpg";
    // Written by its bytes: the text of its name names another file, and the
    // temporary folder's removal, by text too, would not find it.
    const auto removed = qScopeGuard([&] { ::unlink(bad.constData()); });
    {
        const QByteArray photo = fixtures::jpegBytes(fixtures::noise(QSize(900, 600)), 90);
        FILE *file = ::fopen(bad.constData(), "wb");
        QVERIFY(file);
        QCOMPARE(::fwrite(photo.constData(), 1, size_t(photo.size()), file), size_t(photo.size()));
        ::fclose(file);
    }
    const QString out = here.filePath("out");
    if (given == "window") {
        // The window takes names as text: it says why it cannot, and where it can.
        ImageDocument document;
        QCOMPARE(document.open(QFile::decodeName(bad)).failure,
                 QString("its name is not valid UTF-8: Save Many reads it from its folder"));
        QCOMPARE(document.open(here.filePath("in/gone\uFFFD.jpg")).failure, QString("the file is gone"));
        return;
    }
    if (given == "command") {
        QProcess batch;
        batch.setWorkingDirectory(here.path());
        batch.start("sh", {"-c", QStringLiteral("\"%1\" -o out \"$(printf 'in/bad\\377\\376utf8.jpg')\"")
                                     .arg(QStringLiteral(FENNICK_BATCH))});
        QVERIFY(batch.waitForFinished(60000));
        QCOMPARE(batch.exitCode(), 0);
        QVERIFY2(batch.readAllStandardOutput().contains("Saved 1 of 1 file"), "saved, not gone");
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 1);
        return;
    }
    const QList<BatchSource> sources =
        given == "folder" ? batchSourcesOfNames({folder}) : batchSourcesOfNames({bad});
    QCOMPARE(sources.size(), given == "folder" ? 2 : 1);
    const BatchSource &badSource = sources.first();
    QCOMPARE(badSource.localName, bad);
    QVERIFY(badSource.path.endsWith(QString::fromUtf8("bad\uFFFD\uFFFDutf8.jpg")));
    QVERIFY(sourceFileBytes(badSource) > 0);
    BatchOptions options;
    options.outputFolder = out;
    const BatchResult result = saveMany(sources, options, neverCancel);
    QCOMPARE(result.savedCount(), int(sources.size()));
    const BatchFileResult &saved = result.files.first();
    QVERIFY2(saved.saved(), qPrintable(saved.reason));
    QCOMPARE(saved.outputSize, QSize(675, 450));
    struct stat original, written;
    QCOMPARE(::stat(bad.constData(), &original), 0);
    QCOMPARE(::stat(QFile::encodeName(saved.output).constData(), &written), 0);
    QCOMPARE(written.st_mtim.tv_sec, original.st_mtim.tv_sec);
    QCOMPARE(written.st_mtim.tv_nsec, original.st_mtim.tv_nsec);
}

QTEST_MAIN(OutputGateTest)
#include "tst_outputgate.moc"
