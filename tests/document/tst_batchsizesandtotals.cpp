// Save Many's engine without a window: size rules, a size in KB, the options it refuses,
// cancelling, and the totals it reports.
#include <QtTest>

#include "batchsavefixture.h"

// Saves batches of generated pictures into temporary folders and compares what the batch reports
// with the files on disk. The base class supplies the source folder, starting options and
// shortcuts for running a batch; each test changes only the options it is about. Some tests go
// through saveFiles, while those that need progress events or cancelling call saveMany themselves,
// with callbacks that guard the state they share. The tests of refused options ask
// batchOptionsProblem alone and save nothing. The last test compares two ways of encoding the same
// JPEG byte for byte.
Q_DECLARE_METATYPE(SizeRule)

class BatchSizesAndTotalsTest : public BatchSaveFixture
{
    Q_OBJECT

private slots:
    // Each _data slot fills the rows for the slot that shares its name, so the two must be renamed
    // together.
    void sizeRules_data();
    void sizeRules();
    void underKbEach();
    void saveBesideABatchKeepsItsOwnSettings();
    void cancelStopsBeforeTheNextFile();
    void totalsAreTheBytesOnDisk();
    void optionsRefused_data();
    void optionsRefused();
    void coloursRefused_data();
    void coloursRefused();
    void budgetForAThumbnailIsAFailure();
    void encodedAsReadIsTheSameFile_data();
    void encodedAsReadIsTheSameFile();
};

void BatchSizesAndTotalsTest::sizeRules_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("orientation"); // EXIF; 6 turns it a quarter
    QTest::addColumn<SizeRule>("rule");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("neverEnlarge");
    QTest::addColumn<QSize>("written");
    const QSize landscape(1600, 1200), portrait(1200, 1600), small(300, 200);
    // The shorter side becomes 450 and the other follows: 1600 × 450 / 1200 is 600.
    QTest::newRow("shorter side, landscape") << landscape << 1 << SizeRule::ShorterSide << 450 << true << QSize(600, 450);
    QTest::newRow("shorter side, portrait") << portrait << 1 << SizeRule::ShorterSide << 450 << true << QSize(450, 600);
    // Stored 1600 × 1200 but shown 1200 × 1600, so the shorter side is the width, and the file
    // written is a portrait.
    QTest::newRow("shorter side, EXIF-turned") << landscape << 6 << SizeRule::ShorterSide << 450 << true << QSize(450, 600);
    QTest::newRow("shorter side, small, never enlarged") << small << 1 << SizeRule::ShorterSide << 450 << true << small;
    // With enlarging allowed the factor is 450 / 200, or 2.25, and 300 becomes 675. The row above
    // has the same numbers but keeps its size.
    QTest::newRow("shorter side, small, enlarged") << small << 1 << SizeRule::ShorterSide << 450 << false << QSize(675, 450);
    QTest::newRow("longer side, landscape") << landscape << 1 << SizeRule::LongerSide << 800 << true << QSize(800, 600);
    QTest::newRow("longer side, portrait") << portrait << 1 << SizeRule::LongerSide << 800 << true << QSize(600, 800);
    QTest::newRow("longer side, EXIF-turned") << landscape << 6 << SizeRule::LongerSide << 800 << true << QSize(600, 800);
    QTest::newRow("longer side, small, never enlarged") << small << 1 << SizeRule::LongerSide << 800 << true << small;
    QTest::newRow("width, landscape") << landscape << 1 << SizeRule::Width << 400 << true << QSize(400, 300);
    // Width means that of the upright picture, 1200: a third of it is 400, and 1600 / 3 is 533.3,
    // rounded to 533.
    QTest::newRow("width, EXIF-turned") << landscape << 6 << SizeRule::Width << 400 << true << QSize(400, 533);
    QTest::newRow("width, small, never enlarged") << small << 1 << SizeRule::Width << 1000 << true << small;
    QTest::newRow("width, small, enlarged") << small << 1 << SizeRule::Width << 600 << false << QSize(600, 400);
    QTest::newRow("height, portrait") << portrait << 1 << SizeRule::Height << 400 << true << QSize(300, 400);
    QTest::newRow("height, EXIF-turned") << landscape << 6 << SizeRule::Height << 400 << true << QSize(300, 400);
    QTest::newRow("height, small, enlarged") << small << 1 << SizeRule::Height << 400 << false << QSize(600, 400);
    QTest::newRow("percent, landscape") << landscape << 1 << SizeRule::Percent << 25 << true << QSize(400, 300);
    // The percentage is of each side, not of the area: 10 percent of 1200 × 1600 is 120 × 160.
    QTest::newRow("percent, EXIF-turned") << landscape << 6 << SizeRule::Percent << 10 << true << QSize(120, 160);
    // The value is 0 here, which other rules refuse, because keeping the size does not use it.
    QTest::newRow("keep the size, portrait") << portrait << 1 << SizeRule::KeepSize << 0 << true << portrait;
    QTest::newRow("keep the size, EXIF-turned") << landscape << 6 << SizeRule::KeepSize << 0 << true << portrait;
}

void BatchSizesAndTotalsTest::sizeRules()
{
    QFETCH(QSize, stored);
    QFETCH(int, orientation);
    QFETCH(SizeRule, rule);
    QFETCH(int, value);
    QFETCH(bool, neverEnlarge);
    QFETCH(QSize, written);
    // The name holds the stored size and the orientation, so rows with the same picture share one
    // file, and rows that differ never pick up each other's.
    const QString source = dir.filePath(QStringLiteral("rule-%1x%2-%3.jpg").arg(stored.width()).arg(stored.height()).arg(orientation));
    if (!QFile::exists(source))
        QVERIFY(fixtures::writeFile(source, fixtures::withExifOrientation(
                                                fixtures::jpegBytes(fixtures::quarteredImage(stored)), orientation)));
    // A new folder for each row, so no file from an earlier row can be in the way of the name.
    QTemporaryDir out;
    BatchOptions options = into(out.path());
    options.sizeRule = rule;
    options.sizeValue = value;
    options.neverEnlarge = neverEnlarge;
    QVERIFY(batchOptionsProblem(options).isEmpty());
    const BatchResult result = saveFiles({source}, options);
    QCOMPARE(result.files.size(), 1);
    const BatchFileResult &file = result.files.first();
    QVERIFY2(file.saved(), qPrintable(file.reason));
    // The source's size is reported upright, hence with its sides swapped for orientation 6.
    QCOMPARE(file.sourceSize, orientation == 6 ? stored.transposed() : stored);
    QCOMPARE(file.outputSize, written);
    // The size is also read from the file itself, as the report alone could agree with the rule
    // and still be wrong.
    QCOMPARE(fixtures::imageSizeOf(file.output), written);
}

// Each file by Save Under Size's own search, run as the batch runs it (a core for
// each picture, so baseline encodes only): the same bytes as it finds, within the
// limit; a file nothing fits is reported, not written.
void BatchSizesAndTotalsTest::underKbEach()
{
    const QString wide = fixtures::noisyPngIn(dir, "budget-wide.png", QSize(800, 600));
    QTemporaryDir out;
    BatchOptions options = into(out.path());
    options.sizeRule = SizeRule::Width;
    options.sizeValue = 400;
    options.underKb = 40;
    // Taken as a copy: the batch result is a temporary that ends with this statement, and a
    // reference into its list could be left dangling.
    const BatchFileResult saved = saveFiles({wide}, options).files.first();
    QVERIFY2(saved.saved(), qPrintable(saved.reason));
    // A KB is 1000 bytes here, so 40 KB is 40000 and not 40960.
    QVERIFY(saved.outputBytes <= 40000);
    QCOMPARE(QFileInfo(saved.output).size(), saved.outputBytes);
    // The same width, limit, metadata and core setting as the batch uses. A difference in any of
    // them could change the bytes and fail the comparison below.
    const UnderSizeResult alone =
        fileUnderSize(wide, 400, 40000, options.metadata, OutputFormat::Jpeg, oneCorePerPicture);
    QCOMPARE(saved.quality, alone.quality);
    QCOMPARE(fixtures::fileBytes(saved.output), alone.bytes);

    // The width rule of 400 stays in force for this second batch; only the limit changes.
    options.underKb = 1;
    const BatchFileResult impossible = saveFiles({fixtures::noisyPngIn(dir, "budget-column.png", QSize(50, 5000))}, options).files.first();
    QCOMPARE(impossible.outcome, BatchFileResult::Outcome::DoesNotFit);
    QCOMPARE(impossible.reason, QString("does not fit under 1 KB"));
    // The folder is shared by both batches, so one name in it shows that the failed picture left
    // nothing behind, not even a partial file.
    QCOMPARE(filesIn(out.path()), QStringList{"budget-wide.jpg"});
}

// A batch's settings travel with its own pictures: a single save made while it
// runs still tries progressive, and the engine's threads for everyone else stay.
void BatchSizesAndTotalsTest::saveBesideABatchKeepsItsOwnSettings()
{
    const QString photo = "/usr/share/backgrounds/mate/abstract/Elephants.jpg";
    if (!QFile::exists(photo))
        QSKIP("Debian's mate-backgrounds photos are not installed");
    // Read before the batch starts, so that only the encoding happens beside it.
    const ScaledPicture picture = ImageFile(photo).readScaled(QSize(800, 450));
    // This is libvips' setting for the whole process, noted before the batch so that a change made
    // by the batch would show.
    const int engineThreads = vips_concurrency_get();
    QTemporaryDir out;
    // Atomic because the callback may run on another thread. The -1 is a value neither check
    // accepts, so a callback that never ran fails the test.
    std::atomic<int> progressiveBeside{-1};
    std::atomic<int> threadsBeside{-1};
    BatchFileEvents progress;
    // Encoding inside the started event places the single save in the middle of the batch, when
    // its settings would be in force if they were global.
    progress.started = [&](const QString &) {
        const QByteArray alone = encodeJpeg(picture, 85, MetadataPolicy::RemoveAll);
        // The image reads from the buffer without copying it, so the bytes must outlive it; here
        // they last until the end of the callback. The field is 1 for a progressive JPEG.
        progressiveBeside = vips::VImage::new_from_buffer(alone.constData(), size_t(alone.size()), "")
                                .get_int("jpeg-multiscan");
        threadsBeside = vips_concurrency_get();
    };
    const BatchResult result =
        saveMany(batchSources({fixtures::jpegIn(dir, "beside.jpg", QSize(800, 600))}), into(out.path()), neverCancel,
                 progress);
    QCOMPARE(result.savedCount(), 1);
    QCOMPARE(progressiveBeside.load(), 1);
    QCOMPARE(threadsBeside.load(), engineThreads);
}

// Cancelled once the first file is done: the files finished stay, whole; the rest
// are reported as cancelled, and nothing else is in the folder, not even part of a file.
void BatchSizesAndTotalsTest::cancelStopsBeforeTheNextFile()
{
    QTemporaryDir out;
    QStringList sources;
    // More than the files the batch saves at once, two a core.
    for (int i = 0; i < 2 * QThread::idealThreadCount() + 2; ++i)
        sources << fixtures::jpegIn(dir, QString("many-%1.jpg").arg(i), QSize(1600, 1200));
    std::atomic<bool> cancel{false};
    BatchFileEvents progress;
    // Sets the flag that saveMany was given, from within the batch itself. Later files set it
    // again, which changes nothing.
    progress.finished = [&cancel](const BatchFileResult &) { cancel = true; };
    const BatchResult result = saveMany(batchSources(sources), into(out.path()), cancel, progress);
    // Only bounds are checked: how many files already under way still finish depends on timing.
    QVERIFY(result.savedCount() >= 1);
    QVERIFY(result.savedCount() < sources.size());
    for (const BatchFileResult &file : result.files) {
        if (!file.saved()) {
            QCOMPARE(file.outcome, BatchFileResult::Outcome::Cancelled);
            QCOMPARE(file.reason, QString("cancelled"));
        }
    }
    const QStringList files = filesIn(out.path());
    // As many files as were saved means that no temporary or half-written file is left over.
    QCOMPARE(files.size(), result.savedCount());
    for (const QString &file : files)
        QCOMPARE(fixtures::imageSizeOf(out.filePath(file)), QSize(600, 450));
}

void BatchSizesAndTotalsTest::totalsAreTheBytesOnDisk()
{
    QTemporaryDir out;
    const QString broken = dir.filePath("broken.jpg");
    QVERIFY(fixtures::writeFile(broken, "no picture here"));
    // Two pictures that can be saved, a file that is no picture and a path with no file, mixed so
    // that the failures stand between and after the successes.
    const QStringList sources = {fixtures::jpegIn(dir, "big.jpg", QSize(2400, 1800)), broken,
                                 fixtures::noisyPngIn(dir, "noise.png", QSize(900, 600)), dir.filePath("missing.jpg")};
    QList<int> finishedAt;
    BatchFileEvents progress;
    // Files may finish on several threads at once, and a QList cannot be appended to by two of
    // them without a lock.
    QMutex lock;
    progress.finished = [&](const BatchFileResult &) {
        QMutexLocker locker(&lock);
        // Each call adds the next number, so the list ends as 1 to 4 only if the event came
        // exactly once for each file, failures included.
        finishedAt << int(finishedAt.size()) + 1;
    };
    const BatchResult result = saveMany(batchSources(sources), into(out.path()), neverCancel, progress);
    QCOMPARE(finishedAt, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(result.savedCount(), 2);
    qint64 onDisk = 0;
    for (const QString &file : filesIn(out.path()))
        onDisk += QFileInfo(out.filePath(file)).size();
    QCOMPARE(result.bytesAfter(), onDisk);
    // Positions 0 and 2 are the files saved. The broken file has bytes too, but counting them
    // would show a saving that was never made.
    QCOMPARE(result.bytesBefore(), QFileInfo(sources.at(0)).size() + QFileInfo(sources.at(2)).size());
    for (const BatchFileResult &file : result.files) {
        if (file.saved()) {
            QCOMPARE(file.outputBytes, QFileInfo(file.output).size());
            QCOMPARE(file.sourceBytes, QFileInfo(file.source).size());
        } else {
            QCOMPARE(file.outcome, BatchFileResult::Outcome::Unreadable);
            // Only the start is compared, since the rest depends on why the file could not be
            // read.
            QVERIFY2(file.reason.startsWith("could not be read: "), qPrintable(file.reason));
        }
    }
    QCOMPARE(batchSavedText(result), "Saved 2 of 4 files to " + out.path() + ".");
    // Built from the sizes measured on disk, so the sentence is checked against the files and not
    // just against the result's own totals.
    QCOMPARE(batchTotalsText(result), QString("%1 before, %2 after: %3.")
                                          .arg(byteSizeText(result.bytesBefore()), byteSizeText(onDisk),
                                               sizeChangeText(result.bytesBefore(), onDisk)));
}

// Each row spoils one option and leaves the others valid, so the message can only be about that
// one.
void BatchSizesAndTotalsTest::optionsRefused_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<SizeRule>("rule");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("problem");
    QTest::newRow("empty name") << "" << SizeRule::Width << 100 << "the name pattern is empty";
    QTest::newRow("a folder in the name") << "../{name}" << SizeRule::Width << 100
                                          << "the name pattern cannot hold a folder";
    QTest::newRow("unknown field") << "{name}-{date}" << SizeRule::Width << 100
                                   << "the name pattern's {date} is none of {name}, {width}, {height}, {preset}, {format}";
    // One below the smallest size allowed, as 101 in the next row is one above the largest
    // percentage.
    QTest::newRow("no pixels") << "{name}" << SizeRule::Height << 0 << "the size must be at least 1 pixel";
    QTest::newRow("beyond 100 percent") << "{name}" << SizeRule::Percent << 101
                                        << "the percentage must be from 1 to 100";
}

void BatchSizesAndTotalsTest::optionsRefused()
{
    QFETCH(QString, pattern);
    QFETCH(SizeRule, rule);
    QFETCH(int, value);
    QFETCH(QString, problem);
    // The folder only completes the options; nothing is written to it.
    BatchOptions options = into(dir.path());
    options.namePattern = pattern;
    options.sizeRule = rule;
    options.sizeValue = value;
    QCOMPARE(batchOptionsProblem(options), problem);
}

// A size in KB that only a thumbnail meets is no success: it says what it would need.
void BatchSizesAndTotalsTest::budgetForAThumbnailIsAFailure()
{
    QTemporaryDir parent;
    // A path that does not exist yet, so the last check can tell whether a batch that saved
    // nothing made its output folder.
    const QString out = parent.filePath("out");
    BatchOptions options = into(out);
    options.underKb = 1;
    const BatchFileResult file = saveFiles({fixtures::jpegIn(dir, "thumb.jpg", QSize(1600, 1200))}, options).files.first();
    QCOMPARE(file.outcome, BatchFileResult::Outcome::DoesNotFit);
    // The size is filled in although no file was written: it is the size that would fit the limit.
    // Under 200 on the longer side marks it as a thumbnail of a 1600 × 1200 picture.
    QVERIFY(file.outputSize.isValid() && qMax(file.outputSize.width(), file.outputSize.height()) < 200);
    QCOMPARE(file.reason, QString("1 KB needs %1 × %2 pixels").arg(file.outputSize.width()).arg(file.outputSize.height()));
    QVERIFY(!QFileInfo::exists(out));
}

void BatchSizesAndTotalsTest::coloursRefused_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("underKb");
    QTest::addColumn<QString>("problem");
    // The rows at 1 and 257 lie just outside the range, and those at 2 and 256 are its accepted
    // ends.
    QTest::newRow("one") << 1 << 0 << "the number of colours must be from 2 to 256";
    QTest::newRow("257") << 257 << 0 << "the number of colours must be from 2 to 256";
    // Here 16 is a valid number of colours and is refused only together with a limit in KB. The
    // rows with 0 for the limit do not meet this rule.
    QTest::newRow("fewer, under a size") << 16 << 50 << "a size in KB is fitted with up to 256 colours, not fewer";
    QTest::newRow("all, under a size") << 256 << 50 << "";
    QTest::newRow("two") << 2 << 0 << "";
}

void BatchSizesAndTotalsTest::coloursRefused()
{
    QFETCH(int, colours);
    QFETCH(int, underKb);
    QFETCH(QString, problem);
    BatchOptions options = into(dir.path());
    // The number of colours matters for a PNG with a palette, so that format is chosen before the
    // check.
    options.format = OutputFormat::PngPalette;
    options.colours = colours;
    options.underKb = underKb;
    QCOMPARE(batchOptionsProblem(options), problem);
}

void BatchSizesAndTotalsTest::encodedAsReadIsTheSameFile_data()
{
    QTest::addColumn<QString>("path");
    const QByteArray photo = fixtures::jpegBytes(fixtures::noise(QSize(800, 600)));
    // A failed write returns from the lambda alone: that row is not added, and the failure is
    // still recorded.
    const auto add = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QVERIFY(fixtures::writeFile(path, bytes));
        QTest::newRow(name) << path;
    };
    add("photo.jpg", photo);
    // Orientation 6 checks that both ways turn the picture alike and write the same metadata.
    add("camera, turned.jpg", fixtures::withCameraExif(photo, 6));
    // One channel instead of three, which the encoder handles as a case of its own.
    QImage grey = fixtures::noise(QSize(800, 600)).convertToFormat(QImage::Format_Grayscale8);
    add("grey.jpg", fixtures::jpegBytes(grey));
    QImage clear = fixtures::quarteredImage(QSize(800, 600)).convertToFormat(QImage::Format_ARGB32);
    // Fills the whole picture with one partly clear colour, so only the size and the alpha format
    // remain of the quartered one. JPEG has no alpha, so both ways must blend it in the same
    // manner.
    clear.fill(qRgba(20, 120, 220, 90));
    add("transparent.png", fixtures::encodedBy(clear, ".png"));
}

// Save Many encodes a JPEG as its file is read, without the picture between: the
// file is the one the picture read first makes, byte for byte.
void BatchSizesAndTotalsTest::encodedAsReadIsTheSameFile()
{
    QFETCH(QString, path);
    SaveResult read, streamed;
    // The long way round: the picture is read into memory first and encoded in a second step, with
    // one result passed through both.
    const ScaledPicture picture =
        readScaledPicture(path, shorterSideSaveSize, OutputFormat::Jpeg, &read, nullptr, oneCorePerPicture);
    QVERIFY(!picture.isNull());
    const QByteArray fromPicture = encodedPicture(picture, OutputFormat::Jpeg, 85, MetadataPolicy::KeepDescriptive,
                                                  &read, nullptr, oneCorePerPicture);
    QVERIFY(!fromPicture.isEmpty());
    // The size, quality, metadata and core setting match those above, so a difference in the bytes
    // can come only from the way of reading.
    const QByteArray asRead = scaledBytes(path, shorterSideSaveSize, 85, MetadataPolicy::KeepDescriptive, &streamed,
                                          OutputFormat::Jpeg, oneCorePerPicture);
    QCOMPARE(asRead, fromPicture);
    QCOMPARE(streamed.size, read.size);
}

QTEST_MAIN(BatchSizesAndTotalsTest)
#include "tst_batchsizesandtotals.moc"
