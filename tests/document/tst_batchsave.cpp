// Save Many's engine without a window: size rules, names, clashes, subfolders, a
// size in KB, cancelling, and the totals it reports.
#include <QtTest>

#include <csignal>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "atomicwrite.h"

#include "batchreport.h"
#include "batchsave.h"
#include "filesaves.h"
#include "fixtures.h"
#include "imagedocument.h"
#include "imageengine.h"
#include "savesteps.h"
#include "scaling.h"
#include "vipsapi.h"

// Both enums travel through QtTest's data tables, whose cells are stored by meta-type; addColumn
// and QFETCH need the types known there.
Q_DECLARE_METATYPE(SizeRule)
Q_DECLARE_METATYPE(OnClash)

class BatchSaveTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots, and none of them run if it fails.
    void initTestCase();
    // QtTest pairs a slot with the one of the same name plus "_data" and runs it once for each row
    // added there, so the two must be renamed together.
    void sizeRules_data();
    void sizeRules();
    void namePatterns_data();
    void namePatterns();
    void clashes_data();
    void clashes();
    void replacedFileIsNewNotRewritten();
    void twoSourcesOfOneName_data();
    void twoSourcesOfOneName();
    void foldersInNameOrderWithSubfolders();
    void underKbEach();
    void saveBesideABatchKeepsItsOwnSettings();
    void cancelStopsBeforeTheNextFile();
    void totalsAreTheBytesOnDisk();
    void optionsRefused_data();
    void optionsRefused();
    void readOnlyFolderRefusedBeforeAnyRead();
    void namesStayInTheFolder_data();
    void namesStayInTheFolder();
    void linkInTheWayIsATakenName_data();
    void linkInTheWayIsATakenName();
    void linkedSubfolderIsNotFollowed();
    void sourceReachedByAnotherPathIsNeverReplaced();
    void outputInsideInputRunTwice();
    void folderAddedInsideTheOutputFolder_data();
    void folderAddedInsideTheOutputFolder();
    void leftoverOfAKilledWriteIsRemoved();
    void namesFollowTheListNotTheFinish();
    void besideEachOriginal();
    void besideEachOriginalRefused_data();
    void besideEachOriginalRefused();
    void coloursRefused_data();
    void coloursRefused();
    void budgetForAThumbnailIsAFailure();
    void encodedAsReadIsTheSameFile_data();
    void encodedAsReadIsTheSameFile();

private:
    // Shared by the tests as a place for source pictures, which pile up in it until the test
    // object goes. Outputs go to folders made inside each test, so that a listing of an output
    // folder holds nothing from an earlier test.
    QTemporaryDir dir;
};

// The cancel flag for runs that go to their end. saveMany watches an atomic that its caller may
// change while it works, so the flag has static storage and outlives every call.
static const std::atomic<bool> neverCancel{false};

// Hidden files are listed too, so a temporary file left behind makes a comparison fail. Folders
// are not listed, nor are links whose target is missing. The order is by character: a space sorts
// before a dot, which is why "photo (2).jpg" comes before "photo.jpg" in the expected lists.
static QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Sets the folder alone and leaves the rest at the defaults, which many tests below count on: an
// 800x600 picture comes out as a 600x450 .jpg under its source's name.
static BatchOptions into(const QString &folder)
{
    BatchOptions options;
    options.outputFolder = folder;
    return options;
}

// Lists the files through batchSources as a real batch does, then runs them without progress
// events. The results come in the order of the list, so callers with one source take
// files.first().
static BatchResult saveFiles(const QStringList &files, const BatchOptions &options)
{
    return saveMany(batchSources(files), options, neverCancel);
}

void BatchSaveTest::initTestCase()
{
    // Creating the folder can fail, on a full disk for instance; the paths built from it would
    // then lead elsewhere.
    QVERIFY(dir.isValid());
}

// Each row gives the stored pixels, the EXIF turn, a rule with its value, and the size expected on
// disk. The rules measure the picture as it is seen, after the turn, and the other side follows in
// proportion.
void BatchSaveTest::sizeRules_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("orientation"); // EXIF; 6 turns it a quarter
    QTest::addColumn<SizeRule>("rule");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("neverEnlarge");
    QTest::addColumn<QSize>("written");
    const QSize landscape(1600, 1200), portrait(1200, 1600), small(300, 200);
    QTest::newRow("shorter side, landscape") << landscape << 1 << SizeRule::ShorterSide << 450 << true << QSize(600, 450);
    QTest::newRow("shorter side, portrait") << portrait << 1 << SizeRule::ShorterSide << 450 << true << QSize(450, 600);
    // Stored 1600x1200 is seen as 1200x1600, so the shorter side is the width: 450 / 1200 = 0.375,
    // and 1600 x 0.375 = 600. Measuring the stored pixels would give 600x450 instead.
    QTest::newRow("shorter side, EXIF-turned") << landscape << 6 << SizeRule::ShorterSide << 450 << true << QSize(450, 600);
    // The shorter side is 200, below the 450 asked for, so the picture keeps its 300x200.
    QTest::newRow("shorter side, small, never enlarged") << small << 1 << SizeRule::ShorterSide << 450 << true << small;
    // With enlarging allowed the same picture grows by 450 / 200 = 2.25, and 300 x 2.25 = 675.
    QTest::newRow("shorter side, small, enlarged") << small << 1 << SizeRule::ShorterSide << 450 << false << QSize(675, 450);
    QTest::newRow("longer side, landscape") << landscape << 1 << SizeRule::LongerSide << 800 << true << QSize(800, 600);
    QTest::newRow("longer side, portrait") << portrait << 1 << SizeRule::LongerSide << 800 << true << QSize(600, 800);
    QTest::newRow("longer side, EXIF-turned") << landscape << 6 << SizeRule::LongerSide << 800 << true << QSize(600, 800);
    QTest::newRow("longer side, small, never enlarged") << small << 1 << SizeRule::LongerSide << 800 << true << small;
    QTest::newRow("width, landscape") << landscape << 1 << SizeRule::Width << 400 << true << QSize(400, 300);
    // Seen as 1200x1600, it shrinks to a third; 1600 / 3 = 533.3 is written as 533 pixels.
    QTest::newRow("width, EXIF-turned") << landscape << 6 << SizeRule::Width << 400 << true << QSize(400, 533);
    QTest::newRow("width, small, never enlarged") << small << 1 << SizeRule::Width << 1000 << true << small;
    QTest::newRow("width, small, enlarged") << small << 1 << SizeRule::Width << 600 << false << QSize(600, 400);
    QTest::newRow("height, portrait") << portrait << 1 << SizeRule::Height << 400 << true << QSize(300, 400);
    QTest::newRow("height, EXIF-turned") << landscape << 6 << SizeRule::Height << 400 << true << QSize(300, 400);
    QTest::newRow("height, small, enlarged") << small << 1 << SizeRule::Height << 400 << false << QSize(600, 400);
    QTest::newRow("percent, landscape") << landscape << 1 << SizeRule::Percent << 25 << true << QSize(400, 300);
    // A tenth of the turned 1200x1600, so even a percentage gives a portrait file.
    QTest::newRow("percent, EXIF-turned") << landscape << 6 << SizeRule::Percent << 10 << true << QSize(120, 160);
    // KeepSize takes no value, so 0 has to pass the options check here, though 0 pixels is refused
    // for Height in optionsRefused.
    QTest::newRow("keep the size, portrait") << portrait << 1 << SizeRule::KeepSize << 0 << true << portrait;
    QTest::newRow("keep the size, EXIF-turned") << landscape << 6 << SizeRule::KeepSize << 0 << true << portrait;
}

void BatchSaveTest::sizeRules()
{
    QFETCH(QSize, stored);
    QFETCH(int, orientation);
    QFETCH(SizeRule, rule);
    QFETCH(int, value);
    QFETCH(bool, neverEnlarge);
    QFETCH(QSize, written);
    // The name holds all that the source depends on, so rows with the same pixels and turn share
    // one file, such as rule-1600x1200-6.jpg, and it is encoded only once.
    const QString source = dir.filePath(QStringLiteral("rule-%1x%2-%3.jpg").arg(stored.width()).arg(stored.height()).arg(orientation));
    if (!QFile::exists(source))
        QVERIFY(fixtures::writeFile(source, fixtures::withExifOrientation(
                                                fixtures::jpegBytes(fixtures::quarteredImage(stored)), orientation)));
    QTemporaryDir out;
    BatchOptions options = into(out.path());
    options.sizeRule = rule;
    options.sizeValue = value;
    options.neverEnlarge = neverEnlarge;
    // Every row must also pass the check made before a batch, so that the sizes tested are ones
    // that can be asked for.
    QVERIFY(batchOptionsProblem(options).isEmpty());
    const BatchResult result = saveFiles({source}, options);
    QCOMPARE(result.files.size(), 1);
    const BatchFileResult &file = result.files.first();
    QVERIFY2(file.saved(), qPrintable(file.reason));
    // The source's size is reported as seen, not as stored: with orientation 6, 1600x1200 is told
    // as 1200x1600.
    QCOMPARE(file.sourceSize, orientation == 6 ? stored.transposed() : stored);
    QCOMPARE(file.outputSize, written);
    // Read back from the file itself, since outputSize is only what the batch says it wrote.
    QCOMPARE(fixtures::imageSizeOf(file.output), written);
}

// The source is beach.house.png at 800x600. Only its last suffix is dropped, so the dot inside the
// name stays; {width} and {height} are those of the output, 600 and 450, not of the source.
void BatchSaveTest::namePatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::newRow("the source's name") << "{name}" << "beach.house.jpg";
    QTest::newRow("with the size") << "{name}-{width}x{height}" << "beach.house-600x450.jpg";
    QTest::newRow("words around it") << "small {name} {width}" << "small beach.house 600.jpg";
    // A pattern without a field is allowed. Several sources would then all want one name and be
    // numbered, as twoSourcesOfOneName shows for names that meet.
    QTest::newRow("no field") << "same" << "same.jpg";
}

void BatchSaveTest::namePatterns()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QTemporaryDir out;
    BatchOptions options = into(out.path());
    options.namePattern = pattern;
    const BatchResult result = saveFiles({fixtures::jpegIn(dir, "beach.house.png", QSize(800, 600))}, options);
    QCOMPARE(result.savedCount(), 1);
    QCOMPARE(result.files.first().output, out.filePath(name));
    QCOMPARE(filesIn(out.path()), QStringList{name});
}

void BatchSaveTest::clashes_data()
{
    QTest::addColumn<OnClash>("onClash");
    QTest::addColumn<bool>("intoSourceFolder"); // where "photo.jpg" is the source itself
    QTest::addColumn<QString>("written");       // empty when skipped
    QTest::addColumn<QStringList>("files");
    const QStringList both = {"photo (2).jpg", "photo.jpg"};
    QTest::newRow("add a number") << OnClash::AddNumber << false << "photo (2).jpg" << both;
    QTest::newRow("skip") << OnClash::Skip << false << QString() << QStringList{"photo.jpg"};
    QTest::newRow("replace") << OnClash::Replace << false << "photo.jpg" << QStringList{"photo.jpg"};
    QTest::newRow("add a number, the source's name") << OnClash::AddNumber << true << "photo (2).jpg" << both;
    QTest::newRow("skip, the source's name") << OnClash::Skip << true << QString() << QStringList{"photo.jpg"};
    // In the source's own folder Replace acts as AddNumber does, because the name is taken by the
    // picture being read.
    QTest::newRow("replace, never the source") << OnClash::Replace << true << "photo (2).jpg" << both;
}

// Under every choice a source stays as it was; a name taken by another file is
// numbered, skipped or replaced as chosen.
void BatchSaveTest::clashes()
{
    QFETCH(OnClash, onClash);
    QFETCH(bool, intoSourceFolder);
    QFETCH(QString, written);
    QFETCH(QStringList, files);
    // The source has a folder to itself, so the listing compared below holds only the taken name
    // and what the batch wrote.
    QTemporaryDir sourceFolder, out;
    const QString source = fixtures::jpegIn(sourceFolder, "photo.jpg", QSize(800, 600));
    const QString folder = intoSourceFolder ? sourceFolder.path() : out.path();
    const QString taken = QDir(folder).filePath("photo.jpg");
    if (!intoSourceFolder)
        QVERIFY(fixtures::writeFile(taken, "someone else's file"));
    // Read before the batch runs. In the source's folder these are the bytes of the source itself,
    // elsewhere those of the text file just written, so one comparison covers both cases.
    const QByteArray takenBytes = fixtures::fileBytes(taken);
    BatchOptions options = into(folder);
    options.onClash = onClash;
    const BatchResult result = saveFiles({source}, options);
    const BatchFileResult &file = result.files.first();
    QCOMPARE(filesIn(folder), files);
    // A skipped file is a result with its own outcome and reason, not a missing entry, and the
    // file that had the name keeps its bytes.
    if (written.isEmpty()) {
        QCOMPARE(file.outcome, BatchFileResult::Outcome::SkippedAsTaken);
        QCOMPARE(file.reason, QString("skipped: the name is taken"));
        QCOMPARE(fixtures::fileBytes(taken), takenBytes);
        return;
    }
    QVERIFY2(file.saved(), qPrintable(file.reason));
    QCOMPARE(file.output, QDir(folder).filePath(written));
    QCOMPARE(fixtures::imageSizeOf(file.output), QSize(600, 450));
    // Only a replaced file may differ from what was there; when the output got another name, the
    // first file must be untouched.
    if (file.output != taken)
        QCOMPARE(fixtures::fileBytes(taken), takenBytes);
}

// Replace puts a new file in the name's place once it is whole: a link to the old
// file still holds the old bytes, so they were never overwritten in place; the
// new file has the old one's permissions.
void BatchSaveTest::replacedFileIsNewNotRewritten()
{
    QTemporaryDir out;
    const QString taken = out.filePath("photo.jpg");
    QVERIFY(fixtures::writeFile(taken, "old bytes"));
    // 0640 is neither the 0644 that a usual umask gives a new file nor the 0600 common for
    // temporary files, so finding it afterwards shows that it was carried over.
    QVERIFY(::chmod(QFile::encodeName(taken).constData(), 0640) == 0);
    // A hard link is a second name for the same file. Writing in place would change the bytes seen
    // through both names, while renaming a new file over one of them leaves the other with the old
    // content.
    QVERIFY(::link(QFile::encodeName(taken).constData(), QFile::encodeName(out.filePath("old link")).constData()) == 0);
    BatchOptions options = into(out.path());
    options.onClash = OnClash::Replace;
    const BatchResult result = saveFiles({fixtures::jpegIn(dir, "photo.jpg", QSize(800, 600))}, options);
    QCOMPARE(result.savedCount(), 1);
    QCOMPARE(fixtures::fileBytes(out.filePath("old link")), QByteArray("old bytes"));
    QCOMPARE(fixtures::imageSizeOf(taken), QSize(600, 450));
    QCOMPARE(filesIn(out.path()), (QStringList{"old link", "photo.jpg"}));
    struct stat replaced;
    QVERIFY(::stat(QFile::encodeName(taken).constData(), &replaced) == 0);
    // The mask drops the file type bits of st_mode and keeps the permissions with the setuid,
    // setgid and sticky bits.
    QCOMPARE(replaced.st_mode & 07777, 0640u); // the file replaced keeps its permissions
}

// The sources are twin.jpg and twin.png; both become JPEGs, so both ask for twin.jpg although
// their own names differ.
void BatchSaveTest::twoSourcesOfOneName_data()
{
    QTest::addColumn<OnClash>("onClash");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("add a number") << OnClash::AddNumber << QStringList{"twin (2).jpg", "twin.jpg"};
    QTest::newRow("replace keeps this batch's own file") << OnClash::Replace << QStringList{"twin (2).jpg", "twin.jpg"};
    QTest::newRow("skip leaves other files, not the batch's own") << OnClash::Skip
                                                                 << QStringList{"twin (2).jpg", "twin.jpg"};
}

// Two sources of one name are numbered under every choice: the clash is within the
// batch, which plans its names from the list, so that a run made again with skip
// writes what an earlier one left out.
void BatchSaveTest::twoSourcesOfOneName()
{
    QFETCH(OnClash, onClash);
    QFETCH(QStringList, files);
    QTemporaryDir out;
    BatchOptions options = into(out.path());
    options.onClash = onClash;
    const BatchResult result = saveFiles({fixtures::jpegIn(dir, "twin.jpg", QSize(800, 600)),
                                          fixtures::noisyPngIn(dir, "twin.png", QSize(600, 800))},
                                         options);
    QCOMPARE(filesIn(out.path()), files);
    QCOMPARE(result.savedCount(), int(files.size()));
}

// A folder gives its image files and its subfolders' in name order, nothing else;
// Keep subfolders puts them at the same path below the output folder.
void BatchSaveTest::foldersInNameOrderWithSubfolders()
{
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkpath("2024/june"));
    fixtures::jpegIn(top, "b.jpg", QSize(800, 600));
    fixtures::jpegIn(top, "a.jpg", QSize(800, 600));
    // The upper-case suffix checks that a picture is recognised whatever the case of its ending;
    // the output's suffix is lower case all the same.
    fixtures::jpegIn(top, "2024/june/c.JPG", QSize(800, 600));
    fixtures::jpegIn(top, "2024/d.jpeg", QSize(800, 600));
    QVERIFY(fixtures::writeFile(top.filePath("notes.txt"), "not a picture"));
    const QList<BatchSource> sources = batchSources({top.path()});
    QStringList found;
    for (const BatchSource &source : sources)
        found << QDir(top.path()).relativeFilePath(source.path) + "|" + source.subfolder;
    // At each level a folder's own files come before those of its subfolders, so 2024/d.jpeg
    // precedes 2024/june/c.JPG. The part after the bar is the path below the folder added, and is
    // empty for files lying directly in it.
    QCOMPARE(found, (QStringList{"a.jpg|", "b.jpg|", "2024/d.jpeg|2024", "2024/june/c.JPG|2024/june"}));

    QTemporaryDir out;
    BatchOptions options = into(out.path());
    options.keepSubfolders = true;
    QCOMPARE(saveMany(sources, options, neverCancel).savedCount(), 4);
    for (const char *path : {"a.jpg", "b.jpg", "2024/d.jpg", "2024/june/c.jpg"})
        QVERIFY2(QFile::exists(out.filePath(path)), path);

    // Without keepSubfolders the same four sources land side by side in one folder, whatever
    // subfolder they came from.
    QTemporaryDir flat;
    QCOMPARE(saveMany(sources, into(flat.path()), neverCancel).savedCount(), 4);
    QCOMPARE(filesIn(flat.path()), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
}

// Each file by Save Under Size's own search, run as the batch runs it (a core for
// each picture, so baseline encodes only): the same bytes as it finds, within the
// limit; a file nothing fits is reported, not written.
void BatchSaveTest::underKbEach()
{
    const QString wide = fixtures::noisyPngIn(dir, "budget-wide.png", QSize(800, 600));
    QTemporaryDir out;
    BatchOptions options = into(out.path());
    options.sizeRule = SizeRule::Width;
    options.sizeValue = 400;
    // A KB is 1000 bytes here: 40 KB means at most 40000 bytes, the limit also handed to
    // fileUnderSize below.
    options.underKb = 40;
    const BatchFileResult saved = saveFiles({wide}, options).files.first();
    QVERIFY2(saved.saved(), qPrintable(saved.reason));
    QVERIFY(saved.outputBytes <= 40000);
    QCOMPARE(QFileInfo(saved.output).size(), saved.outputBytes);
    // Width, limit, metadata, format and the one-core setting must all match the batch's own; a
    // difference in one of them could change the bytes and make the comparison below meaningless.
    const UnderSizeResult alone =
        fileUnderSize(wide, 400, 40000, options.metadata, OutputFormat::Jpeg, oneCorePerPicture);
    QCOMPARE(saved.quality, alone.quality);
    QCOMPARE(fixtures::fileBytes(saved.output), alone.bytes);

    // The options still ask for a width of 400, but now for at most 1000 bytes. The picture is
    // 50x5000 pixels of noise, which compresses badly, so no version that the search accepts is
    // small enough.
    options.underKb = 1;
    const BatchFileResult impossible = saveFiles({fixtures::noisyPngIn(dir, "budget-column.png", QSize(50, 5000))}, options).files.first();
    QCOMPARE(impossible.outcome, BatchFileResult::Outcome::DoesNotFit);
    QCOMPARE(impossible.reason, QString("does not fit under 1 KB"));
    // The folder still holds the first picture alone: the failed one left neither an output nor a
    // temporary file.
    QCOMPARE(filesIn(out.path()), QStringList{"budget-wide.jpg"});
}

// A batch's settings travel with its own pictures: a single save made while it
// runs still tries progressive, and the engine's threads for everyone else stay.
void BatchSaveTest::saveBesideABatchKeepsItsOwnSettings()
{
    const QString photo = "/usr/share/backgrounds/mate/abstract/Elephants.jpg";
    if (!QFile::exists(photo))
        QSKIP("Debian's mate-backgrounds photos are not installed");
    const ScaledPicture picture = ImageFile(photo).readScaled(QSize(800, 450));
    // libvips keeps this number for the whole process, so it is noted before the batch starts and
    // compared with what a caller sees while the batch is running.
    const int engineThreads = vips_concurrency_get();
    QTemporaryDir out;
    // The callback may run on a thread of the batch, hence atomics. They start at -1, which is
    // neither a multiscan flag nor a thread count, so a callback that never ran fails the checks
    // at the end.
    std::atomic<int> progressiveBeside{-1};
    std::atomic<int> threadsBeside{-1};
    BatchFileEvents progress;
    // The single save is made inside the started event, so it happens while the batch has a
    // picture in hand. encodeJpeg is called without oneCorePerPicture and must act as if no batch
    // were there.
    progress.started = [&](const QString &) {
        const QByteArray alone = encodeJpeg(picture, 85, MetadataPolicy::RemoveAll);
        // The field is set by libvips when it reads a JPEG's header, and 1 means progressive. The
        // image reads from the byte array without copying it, so the array has to live until the
        // field is fetched.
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
void BatchSaveTest::cancelStopsBeforeTheNextFile()
{
    QTemporaryDir out;
    QStringList sources;
    // More than the files the batch saves at once, two a core.
    for (int i = 0; i < 2 * QThread::idealThreadCount() + 2; ++i)
        sources << fixtures::jpegIn(dir, QString("many-%1.jpg").arg(i), QSize(1600, 1200));
    std::atomic<bool> cancel{false};
    BatchFileEvents progress;
    // Set by the first file to finish, while others may still be under way. Several threads may
    // store it at once, which the atomic allows, and they all store the same value.
    progress.finished = [&cancel](const BatchFileResult &) { cancel = true; };
    const BatchResult result = saveMany(batchSources(sources), into(out.path()), cancel, progress);
    // At least one file is saved, since a finished file is what sets the flag. With 8 cores there
    // are 18 sources for 16 places, so some have not begun by then and the count stays below the
    // total.
    QVERIFY(result.savedCount() >= 1);
    QVERIFY(result.savedCount() < sources.size());
    for (const BatchFileResult &file : result.files) {
        // A file stopped by the flag must be told apart from one that failed, so no outcome but
        // Cancelled is accepted here.
        if (!file.saved()) {
            QCOMPARE(file.outcome, BatchFileResult::Outcome::Cancelled);
            QCOMPARE(file.reason, QString("cancelled"));
        }
    }
    const QStringList files = filesIn(out.path());
    // Hidden files are counted as well, so a temporary file left by an interrupted save would make
    // the two numbers differ.
    QCOMPARE(files.size(), result.savedCount());
    for (const QString &file : files)
        QCOMPARE(fixtures::imageSizeOf(out.filePath(file)), QSize(600, 450));
}

void BatchSaveTest::totalsAreTheBytesOnDisk()
{
    QTemporaryDir out;
    const QString broken = dir.filePath("broken.jpg");
    QVERIFY(fixtures::writeFile(broken, "no picture here"));
    // The order matters: sources 0 and 2 can be read and are the ones summed below, broken.jpg
    // holds text under a picture's name, and missing.jpg is never made. All four stay in the batch
    // and each gets a result.
    const QStringList sources = {fixtures::jpegIn(dir, "big.jpg", QSize(2400, 1800)), broken,
                                 fixtures::noisyPngIn(dir, "noise.png", QSize(900, 600)), dir.filePath("missing.jpg")};
    QList<int> finishedAt;
    BatchFileEvents progress;
    // The finished event may come from several threads at once, and appending to a QList needs
    // them to take turns.
    QMutex lock;
    progress.finished = [&](const BatchFileResult &) {
        QMutexLocker locker(&lock);
        // Adds the next number at each call, so the list ends as 1, 2, 3, 4 only if the event came
        // exactly four times, failed files included.
        finishedAt << int(finishedAt.size()) + 1;
    };
    const BatchResult result = saveMany(batchSources(sources), into(out.path()), neverCancel, progress);
    QCOMPARE(finishedAt, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(result.savedCount(), 2);
    qint64 onDisk = 0;
    for (const QString &file : filesIn(out.path()))
        onDisk += QFileInfo(out.filePath(file)).size();
    QCOMPARE(result.bytesAfter(), onDisk);
    // Only the sources that were saved count as before; adding the size of broken.jpg would make
    // the saving look larger than it is.
    QCOMPARE(result.bytesBefore(), QFileInfo(sources.at(0)).size() + QFileInfo(sources.at(2)).size());
    for (const BatchFileResult &file : result.files) {
        if (file.saved()) {
            QCOMPARE(file.outputBytes, QFileInfo(file.output).size());
            QCOMPARE(file.sourceBytes, QFileInfo(file.source).size());
        } else {
            // Text under a picture's name and a file that is not there end with the same outcome.
            // Only the start of the reason is compared, since what follows can differ between the
            // two.
            QCOMPARE(file.outcome, BatchFileResult::Outcome::Unreadable);
            QVERIFY2(file.reason.startsWith("could not be read: "), qPrintable(file.reason));
        }
    }
    QCOMPARE(batchSavedText(result), "Saved 2 of 4 files to " + out.path() + ".");
    // The expected text is built with the same byteSizeText and sizeChangeText, so this checks the
    // sentence and the totals put into it, not how a size is worded.
    QCOMPARE(batchTotalsText(result), QString("%1 before, %2 after: %3.")
                                          .arg(byteSizeText(result.bytesBefore()), byteSizeText(onDisk),
                                               sizeChangeText(result.bytesBefore(), onDisk)));
}

void BatchSaveTest::optionsRefused_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<SizeRule>("rule");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("problem");
    QTest::newRow("empty name") << "" << SizeRule::Width << 100 << "the name pattern is empty";
    QTest::newRow("a folder in the name") << "../{name}" << SizeRule::Width << 100
                                          << "the name pattern cannot hold a folder";
    // The message names the first field it does not know and lists those it does, so adding a
    // field to the patterns changes this text too.
    QTest::newRow("unknown field") << "{name}-{date}" << SizeRule::Width << 100
                                   << "the name pattern's {date} is none of {name}, {width}, {height}, {preset}, {format}";
    QTest::newRow("no pixels") << "{name}" << SizeRule::Height << 0 << "the size must be at least 1 pixel";
    // 101 is the first value past the range, so a percentage can only shrink a picture or keep its
    // size.
    QTest::newRow("beyond 100 percent") << "{name}" << SizeRule::Percent << 101
                                        << "the percentage must be from 1 to 100";
}

void BatchSaveTest::optionsRefused()
{
    QFETCH(QString, pattern);
    QFETCH(SizeRule, rule);
    QFETCH(int, value);
    QFETCH(QString, problem);
    BatchOptions options = into(dir.path());
    options.namePattern = pattern;
    options.sizeRule = rule;
    options.sizeValue = value;
    // Asks for the problem only; no batch is run and no file is made.
    QCOMPARE(batchOptionsProblem(options), problem);
}

// A folder that cannot be written is refused at once with the reason; a missing
// one is made.
void BatchSaveTest::readOnlyFolderRefusedBeforeAnyRead()
{
    QTemporaryDir parent;
    const QString readOnly = parent.filePath("read-only");
    QVERIFY(QDir().mkpath(readOnly));
    // Reading and entering stay allowed and writing does not, so the refusal can come from the
    // write permission alone.
    QVERIFY(::chmod(QFile::encodeName(readOnly).constData(), 0555) == 0);
    {
        // Root may write in a folder whatever its mode, and the tests may run as root. The inner
        // block limits the guard to the two checks that need an ordinary user's rights.
        fixtures::WithoutRootOverride asUser;
        QCOMPARE(outputFolderProblem(readOnly),
                 "the folder " + readOnly + " cannot be written: Permission denied");
        QCOMPARE(outputFolderProblem(QDir(readOnly).filePath("below")),
                 "the folder " + readOnly + "/below cannot be made: you may not write in this folder");
    }
    // Finding out whether the folder can be written must leave nothing in it, not even a hidden
    // file.
    QCOMPARE(filesIn(readOnly), QStringList());
    const QString file = parent.filePath("a file");
    QVERIFY(fixtures::writeFile(file, "x"));
    // Where part of the path is a file, the problem names that file rather than the folder that
    // was asked for.
    QCOMPARE(outputFolderProblem(QDir(file).filePath("below")), file + " is not a folder");
    // A missing folder is made by the first file saved, not before.
    const QString missing = parent.filePath("new/folder");
    // Two levels are missing, new and new/folder. That is no problem, and asking must not make
    // them; the save below makes both.
    QCOMPARE(outputFolderProblem(missing), QString());
    QVERIFY(!QFileInfo::exists(parent.filePath("new")));
    QCOMPARE(saveFiles({fixtures::jpegIn(dir, "made.jpg", QSize(800, 600))}, into(missing)).savedCount(), 1);
    QCOMPARE(filesIn(missing), QStringList{"made.jpg"});
}

// The files beside the output folder, in its parent: nothing may appear there.
static QStringList besideOutput(const QTemporaryDir &parent)
{
    // System brings in links that lead nowhere and special files, which the other filters leave
    // out; a stray entry of whatever kind is then seen.
    return QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void BatchSaveTest::namesStayInTheFolder_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<OnClash>("onClash");
    QTest::addColumn<QStringList>("files");
    // Each name is tried under both choices, because a bad name has to be mended before the clash
    // rule is applied to it.
    for (const OnClash clash : {OnClash::AddNumber, OnClash::Replace}) {
        const char *how = clash == OnClash::Replace ? ", replace" : ", add a number";
        QTest::addRow("no name%s", how) << ".jpg" << "{name}" << clash << QStringList{"image.jpg"};
        // Without the suffix the name is "..", the parent folder, which must not be used as a
        // name.
        QTest::addRow("two dots%s", how) << "...jpg" << "{name}" << clash << QStringList{"image.jpg"};
        QTest::addRow("hidden%s", how) << ".hidden.jpg" << "{name}" << clash << QStringList{"image.jpg"};
        // The source's name holds one backslash, which Linux allows in a file name; it counts as a
        // separator all the same.
        QTest::addRow("a backslash%s", how) << "a\\b.jpg" << "{name}" << clash << QStringList{"image.jpg"};
        QTest::addRow("pattern of a dot%s", how) << "photo.jpg" << "." << clash << QStringList{"image.jpg"};
        QTest::addRow("pattern of two dots%s", how) << "photo.jpg" << ".." << clash << QStringList{"image.jpg"};
        // The fallback looks at the whole name, not at each field: with nothing for {name} the
        // pattern still gives -600, which is a usable name and stays.
        QTest::addRow("empty name in a pattern%s", how) << ".jpg" << "{name}-{width}" << clash
                                                        << QStringList{"-600.jpg"};
    }
    // Two expected files make the test below run twice, so the second run finds image.jpg taken
    // and numbers the fallback like other names.
    QTest::newRow("the fallback numbered") << ".jpg" << "{name}" << OnClash::AddNumber
                                           << QStringList{"image (2).jpg", "image.jpg"};
}

// A name that would be empty, a dot or two, hidden, or hold a separator becomes
// "image": nothing is ever written beside the output folder or hidden in it.
void BatchSaveTest::namesStayInTheFolder()
{
    QFETCH(QString, source);
    QFETCH(QString, pattern);
    QFETCH(OnClash, onClash);
    QFETCH(QStringList, files);
    QTemporaryDir sources, parent;
    const QString path = fixtures::jpegIn(sources, source, QSize(800, 600));
    // The output folder is one level below a folder made for this test and does not exist yet, so
    // a file that escaped upwards would show up in the listing of the parent.
    const QString out = parent.filePath("Pictures");
    BatchOptions options = into(out);
    options.namePattern = pattern;
    options.onClash = onClash;
    // The patterns "." and ".." pass this check, unlike one with a slash; they are mended only
    // when a file is named.
    QVERIFY(batchOptionsProblem(options).isEmpty());
    // One run for each file expected: every run saves the same source once, and the rows for
    // Replace expect one file.
    const int times = int(files.size());
    for (int run = 0; run < times; ++run)
        QCOMPARE(saveFiles({path}, options).savedCount(), 1);
    QCOMPARE(besideOutput(parent), QStringList{"Pictures"});
    QCOMPARE(filesIn(out), files);
}

void BatchSaveTest::linkInTheWayIsATakenName_data()
{
    QTest::addColumn<OnClash>("onClash");
    QTest::addColumn<bool>("dangling");
    QTest::addColumn<QStringList>("files");
    // Replace expects the numbered name as well: a link is not replaced as a plain file would be.
    const QStringList numbered = {"photo (2).jpg", "photo.jpg"};
    for (const bool dangling : {false, true}) {
        const char *link = dangling ? "dangling link" : "link to a file";
        QTest::addRow("%s, replace", link) << OnClash::Replace << dangling << numbered;
        QTest::addRow("%s, add a number", link) << OnClash::AddNumber << dangling << numbered;
        QTest::addRow("%s, skip", link) << OnClash::Skip << dangling << QStringList{"photo.jpg"};
    }
}

// A link where an output would go leads nowhere the batch writes: the file it names
// outside stays as it was, or is never made.
void BatchSaveTest::linkInTheWayIsATakenName()
{
    QFETCH(OnClash, onClash);
    QFETCH(bool, dangling);
    QFETCH(QStringList, files);
    QTemporaryDir out, outside;
    const QString target = outside.filePath("target.jpg");
    if (!dangling)
        QVERIFY(fixtures::writeFile(target, "outside the folder"));
    // On Linux this makes a symbolic link, which may name a target that does not exist. Opening it
    // for writing would create that target outside the folder.
    QVERIFY(QFile::link(target, out.filePath("photo.jpg")));
    BatchOptions options = into(out.path());
    options.onClash = onClash;
    const BatchFileResult file = saveFiles({fixtures::jpegIn(dir, "photo.jpg", QSize(800, 600))}, options).files.first();
    // System is needed for the dangling rows, as a link without a target is not listed under
    // Files; filesIn would miss it.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name), files);
    // Still a link, so it was neither replaced by a new file nor removed to make room.
    QVERIFY(QFileInfo(out.filePath("photo.jpg")).isSymLink());
    if (dangling)
        QVERIFY(!QFileInfo::exists(target));
    else
        QCOMPARE(fixtures::fileBytes(target), QByteArray("outside the folder"));
    if (onClash == OnClash::Skip)
        QCOMPARE(file.outcome, BatchFileResult::Outcome::SkippedAsTaken);
    else
        QCOMPARE(file.output, out.filePath("photo (2).jpg"));
}

// Keep subfolders makes real folders only: a link in their place is not followed.
void BatchSaveTest::linkedSubfolderIsNotFollowed()
{
    QTemporaryDir top, out, outside;
    QVERIFY(QDir(top.path()).mkpath("trip"));
    fixtures::jpegIn(top, "trip/photo.jpg", QSize(800, 600));
    // The link has the name that the subfolder would get and leads to a real folder, so a check
    // that merely asked whether a folder is there would follow it.
    QVERIFY(QFile::link(outside.path(), out.filePath("trip")));
    BatchOptions options = into(out.path());
    options.keepSubfolders = true;
    const BatchFileResult file = saveMany(batchSources({top.path()}), options, neverCancel).files.first();
    QCOMPARE(file.outcome, BatchFileResult::Outcome::WriteFailed);
    QCOMPARE(file.reason, "could not be written: the folder " + out.filePath("trip")
                              + " cannot be made: a file or link has its name");
    // Nothing went through the link, and the next line shows that the picture was not put straight
    // into the output folder as a way out either.
    QCOMPARE(filesIn(outside.path()), QStringList());
    QCOMPARE(filesIn(out.path()), QStringList());
}

// Replace never replaces a source, however the output folder reaches it: by the
// same path written twice, by a link to its folder, or by a bind mount of it.
void BatchSaveTest::sourceReachedByAnotherPathIsNeverReplaced()
{
    QTemporaryDir photos, parent;
    const QString source = fixtures::jpegIn(photos, "photo.jpg", QSize(800, 600));
    const QByteArray original = fixtures::fileBytes(source);
    BatchOptions options;
    options.onClash = OnClash::Replace;

    options.outputFolder = photos.path();
    // The same picture is listed twice, the second time with "/./" in its path. Both entries avoid
    // the source's name, and the second also avoids the first one's output, which gives (2) and
    // (3).
    const BatchResult twice = saveFiles({source, photos.path() + "/./photo.jpg"}, options);
    QCOMPARE(twice.savedCount(), 2);
    QCOMPARE(fixtures::fileBytes(source), original);
    QCOMPARE(filesIn(photos.path()), (QStringList{"photo (2).jpg", "photo (3).jpg", "photo.jpg"}));
    // Clears the outputs so that the next step starts with the source alone in the folder and can
    // expect (2) again.
    for (const char *name : {"photo (2).jpg", "photo (3).jpg"})
        QVERIFY(QFile::remove(photos.filePath(name)));

    const QString linked = parent.filePath("linked");
    QVERIFY(QFile::link(photos.path(), linked));
    options.outputFolder = linked;
    // The output's path is told through the link, as the folder was given, not through the folder
    // that it leads to.
    QCOMPARE(saveFiles({source}, options).files.first().output, linked + "/photo (2).jpg");
    QCOMPARE(fixtures::fileBytes(source), original);
    QVERIFY(QFile::remove(photos.filePath("photo (2).jpg")));

    const QString mounted = parent.filePath("mounted");
    QVERIFY(QDir().mkpath(mounted));
    // A bind mount shows the same files under a second path that is no link, so resolving paths
    // cannot reveal that both are one file; its device and inode numbers can. Mounting needs
    // privileges, so without them the test is skipped here, after the two steps above have been
    // checked.
    if (::mount(QFile::encodeName(photos.path()).constData(), QFile::encodeName(mounted).constData(), nullptr, MS_BIND,
                nullptr) != 0)
        QSKIP("No bind mount can be made here");
    options.outputFolder = mounted;
    // Unmounted before anything is compared: a failing QCOMPARE returns at once, and the mount
    // would then still be in place while the temporary folders are being deleted.
    const BatchResult alias = saveFiles({source}, options);
    ::umount(QFile::encodeName(mounted).constData());
    QCOMPARE(alias.files.first().output, mounted + "/photo (2).jpg");
    QCOMPARE(fixtures::fileBytes(source), original);
}

// An output folder inside the folder added: the second run takes the same pictures
// as the first, never the first run's outputs, and says why.
void BatchSaveTest::outputInsideInputRunTwice()
{
    QTemporaryDir photos;
    fixtures::jpegIn(photos, "a.jpg", QSize(800, 600));
    fixtures::jpegIn(photos, "b.jpg", QSize(800, 600));
    BatchOptions options = into(photos.filePath("small"));
    options.keepSubfolders = true;
    for (int run = 1; run <= 2; ++run) {
        // Listed anew for each run, so the second list also finds the first run's outputs in
        // small.
        const QList<BatchSource> listed = batchSources({photos.path()});
        // The text is there in the first run too, when small has not been made yet; it depends on
        // the paths and not on what the folder holds.
        QVERIFY(!outputInsideInputText(listed, options).isEmpty());
        // The list is filtered as a separate step: saveMany gets what sourcesForBatch leaves, so a
        // caller that omits the step would hand it the outputs too.
        const QList<BatchSource> taken = sourcesForBatch(listed, options);
        QCOMPARE(taken.size(), 2);
        QCOMPARE(saveMany(taken, options, neverCancel).savedCount(), 2);
    }
    QCOMPARE(outputInsideInputText(batchSources({photos.path()}), options),
             "The output folder " + photos.filePath("small") + " lies inside the folder " + photos.path()
                 + ": the files in it are not taken as pictures to save.");
    QCOMPARE(filesIn(photos.filePath("small")), (QStringList{"a (2).jpg", "a.jpg", "b (2).jpg", "b.jpg"}));
    // An output taken as a source would have small as its subfolder, and keepSubfolders would put
    // its copy into small/small.
    QVERIFY(!QFileInfo::exists(photos.filePath("small/small")));
    // A file given by itself is taken wherever it lies.
    QCOMPARE(sourcesForBatch(batchSources({photos.filePath("small/a.jpg")}), options).size(), 1);
}

void BatchSaveTest::folderAddedInsideTheOutputFolder_data()
{
    QTest::addColumn<QString>("added");
    QTest::newRow("a folder below the output folder") << "trip";
    QTest::newRow("the output folder itself") << "";
}

// Saving into ~/Pictures the photos of ~/Pictures/trip: the folder added holds the
// user's own pictures, which are all taken, and nothing is said of the output folder.
void BatchSaveTest::folderAddedInsideTheOutputFolder()
{
    QFETCH(QString, added);
    QTemporaryDir pictures;
    QVERIFY(QDir(pictures.path()).mkpath("trip"));
    const QString folder = QDir(pictures.path()).filePath(added);
    fixtures::jpegIn(pictures, QDir(added).filePath("a.jpg"), QSize(800, 600));
    fixtures::jpegIn(pictures, QDir(added).filePath("b.jpg"), QSize(800, 600));
    const BatchOptions options = into(pictures.path());
    const QList<BatchSource> listed = batchSources({folder});
    // The warning is for an output folder inside the folder added. Here it is the other way round,
    // so nothing is left out of the list and there is nothing to tell.
    QCOMPARE(outputInsideInputText(listed, options), QString());
    const QList<BatchSource> taken = sourcesForBatch(listed, options);
    QCOMPARE(taken.size(), 2);
    QCOMPARE(saveMany(taken, options, neverCancel).savedCount(), 2);
}

// A write killed between writing its file and naming it leaves our temporary file;
// the next write into that folder removes it once it is an hour old, and leaves
// young ones (a write under way) and other programs' files alone.
void BatchSaveTest::leftoverOfAKilledWriteIsRemoved()
{
    QTemporaryDir out;
    // The write is made in a child process, so that it can be killed without ending the test.
    const pid_t child = ::fork();
    if (child == 0) {
        // The bytes are in a temporary file once this object exists, and it has no final name yet.
        // SIGKILL cannot be caught, so no destructor runs to remove the file.
        const WaitingFile killed(out.path(), QByteArray(100000, 'x'));
        ::raise(SIGKILL);
    }
    int status = 0;
    // Waits for the child to end, so the folder is listed only after the write is over; the status
    // then confirms that a signal ended it and not a normal exit.
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    const QStringList left = filesIn(out.path());
    QCOMPARE(left.size(), 1);
    QVERIFY2(left.first().startsWith(".fennick-"), qPrintable(left.first()));
    const QString old = out.filePath(left.first());
    QCOMPARE(QFileInfo(old).size(), 100000);
    // 7200 seconds back, well past the hour after which a leftover counts as abandoned; the test
    // need not wait for the file to age.
    const QDateTime twoHoursAgo = QDateTime::currentDateTime().addSecs(-7200);
    QFile leftover(old);
    QVERIFY(leftover.open(QIODevice::ReadWrite) && leftover.setFileTime(twoHoursAgo, QFileDevice::FileModificationTime));
    leftover.close();
    // It is named in the way of our own temporary files but was written just now, so its age alone
    // has to save it.
    QVERIFY(fixtures::writeFile(out.filePath(".fennick-0000abcd"), "a write under way"));
    // It has the prefix and the length of the name above, but letters that are no hexadecimal
    // digits; the prefix by itself does not make a file ours.
    QFile notOurs(out.filePath(".fennick-notours1"));
    QVERIFY(notOurs.open(QIODevice::WriteOnly) && notOurs.write("x") == 1
            && notOurs.setFileTime(twoHoursAgo, QFileDevice::FileModificationTime));
    notOurs.close();

    // An ordinary save into the folder does the clearing; there is no separate call for it.
    QCOMPARE(saveFiles({fixtures::jpegIn(dir, "after.jpg", QSize(800, 600))}, into(out.path())).savedCount(), 1);
    QCOMPARE(filesIn(out.path()), (QStringList{".fennick-0000abcd", ".fennick-notours1", "after.jpg"}));
}

// Which of two files of one name gets " (2)" follows the list: the first listed
// keeps the name even when it is the larger, slower one, so the same batch names
// its files alike every time.
void BatchSaveTest::namesFollowTheListNotTheFinish()
{
    QTemporaryDir first, second;
    // The shapes tell the outputs apart: 2400x1800 becomes 600x450 and 600x800 becomes 450x600, so
    // the size shows which source got the plain name.
    const QString big = fixtures::noisyPngIn(first, "same.png", QSize(2400, 1800));
    const QString small = fixtures::jpegIn(second, "same.jpg", QSize(600, 800));
    // The order with the big picture first is the telling one: if names went to whichever file
    // finished first, the quicker small picture would tend to take same.jpg.
    for (const QStringList &listed : {QStringList{small, big}, QStringList{big, small}}) {
        QTemporaryDir out;
        // Each run has an empty folder of its own, so a (2) can come only from the clash within
        // the batch and not from files of the run before.
        for (int run = 0; run < 2; ++run) {
            QTemporaryDir again;
            const QString folder = run == 0 ? out.path() : again.path();
            const BatchResult result = saveFiles(listed, into(folder));
            QCOMPARE(result.savedCount(), 2);
            QCOMPARE(result.files.at(0).output, QDir(folder).filePath("same.jpg"));
            QCOMPARE(result.files.at(1).output, QDir(folder).filePath("same (2).jpg"));
            QCOMPARE(fixtures::imageSizeOf(result.files.at(0).output),
                     listed.first() == big ? QSize(600, 450) : QSize(450, 600));
        }
    }
}

// Beside each original: in its own folder, or a folder made beside it; the results
// tell each file's path below the folder added.
void BatchSaveTest::besideEachOriginal()
{
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkpath("garden"));
    QVERIFY(QDir(top.path()).mkpath("house"));
    fixtures::jpegIn(top, "garden/Garden.jpg", QSize(800, 600));
    fixtures::jpegIn(top, "house/Garden.jpg", QSize(1600, 1200));
    const QByteArray original = fixtures::fileBytes(top.filePath("garden/Garden.jpg"));
    // No output folder is set: with this place each output's folder is worked out from its source.
    BatchOptions options;
    options.place = OutputPlace::BesideEachOriginal;
    options.besideFolder = "small";
    QCOMPARE(outputPlaceProblem(options), QString());
    QVERIFY(batchOptionsProblem(options).isEmpty());
    BatchResult result = saveMany(batchSources({top.path()}), options, neverCancel);
    QCOMPARE(result.savedCount(), 2);
    QCOMPARE(result.files.at(0).subfolder, QString("garden"));
    QCOMPARE(result.files.at(1).subfolder, QString("house"));
    // Both pictures are called Garden.jpg and neither is numbered, since each goes into a folder
    // of its own.
    QCOMPARE(result.files.at(0).output, top.filePath("garden/small/Garden.jpg"));
    QCOMPARE(result.files.at(1).output, top.filePath("house/small/Garden.jpg"));
    QCOMPARE(batchSavedText(result), QString("Saved 2 of 2 files beside their originals."));
    // Run again: the outputs in "small" are not taken as pictures.
    QCOMPARE(sourcesForBatch(batchSources({top.path()}), options).size(), 2);

    // With no folder named, the outputs lie among the originals, so the pattern has to change the
    // name; besideEachOriginalRefused has the case where it does not.
    options.besideFolder.clear();
    options.namePattern = "{name}-small";
    result = saveMany(batchSources({top.filePath("garden/Garden.jpg")}), options, neverCancel);
    QCOMPARE(result.files.first().output, top.filePath("garden/Garden-small.jpg"));
    // The folder small from the first run is still there, but filesIn lists files only.
    QCOMPARE(filesIn(top.filePath("garden")), (QStringList{"Garden-small.jpg", "Garden.jpg"}));
    QCOMPARE(fixtures::fileBytes(top.filePath("garden/Garden.jpg")), original);
}

void BatchSaveTest::besideEachOriginalRefused_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("problem");
    QTest::newRow("the original's own name")
        << "{name}" << "" << "beside each original, the name pattern must differ from {name} or a folder be given";
    QTest::newRow("a folder up") << "{name}" << ".." << "the folder beside each original must be one plain name, not ..";
    // A path is refused even if it leads downwards: one folder is made beside each original, not a
    // chain of them.
    QTest::newRow("a path") << "{name}" << "a/b" << "the folder beside each original must be one plain name, not a/b";
}

void BatchSaveTest::besideEachOriginalRefused()
{
    QFETCH(QString, pattern);
    QFETCH(QString, folder);
    QFETCH(QString, problem);
    BatchOptions options;
    options.place = OutputPlace::BesideEachOriginal;
    options.namePattern = pattern;
    options.besideFolder = folder;
    QCOMPARE(batchOptionsProblem(options), problem);
}

// A size in KB that only a thumbnail meets is no success: it says what it would need.
void BatchSaveTest::budgetForAThumbnailIsAFailure()
{
    QTemporaryDir parent;
    const QString out = parent.filePath("out");
    BatchOptions options = into(out);
    // 1000 bytes for a 1600x1200 picture can be met only by shrinking it far below the size that
    // was asked for.
    options.underKb = 1;
    const BatchFileResult file = saveFiles({fixtures::jpegIn(dir, "thumb.jpg", QSize(1600, 1200))}, options).files.first();
    QCOMPARE(file.outcome, BatchFileResult::Outcome::DoesNotFit);
    // For a file that does not fit, outputSize tells the size that would have met the limit, not
    // that of a written file. The reason quotes it, whereas the noise column in underKbEach fits
    // at no size and gets the shorter message.
    QVERIFY(file.outputSize.isValid() && qMax(file.outputSize.width(), file.outputSize.height()) < 200);
    QCOMPARE(file.reason, QString("1 KB needs %1 × %2 pixels").arg(file.outputSize.width()).arg(file.outputSize.height()));
    // The folder did not exist before and still does not, as it is made only for a file that is
    // saved.
    QVERIFY(!QFileInfo::exists(out));
}

void BatchSaveTest::coloursRefused_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("underKb");
    QTest::addColumn<QString>("problem");
    // This row and the next lie just outside the range at either end, 1 below 2 and 257 above 256.
    QTest::newRow("one") << 1 << 0 << "the number of colours must be from 2 to 256";
    QTest::newRow("257") << 257 << 0 << "the number of colours must be from 2 to 256";
    // 16 colours is within the range by itself; it is the size limit of 50 KB beside it that makes
    // the choice a problem.
    QTest::newRow("fewer, under a size") << 16 << 50 << "a size in KB is fitted with up to 256 colours, not fewer";
    QTest::newRow("all, under a size") << 256 << 50 << "";
    QTest::newRow("two") << 2 << 0 << "";
}

void BatchSaveTest::coloursRefused()
{
    QFETCH(int, colours);
    QFETCH(int, underKb);
    QFETCH(QString, problem);
    BatchOptions options = into(dir.path());
    options.format = OutputFormat::PngPalette;
    options.colours = colours;
    options.underKb = underKb;
    QCOMPARE(batchOptionsProblem(options), problem);
}

void BatchSaveTest::encodedAsReadIsTheSameFile_data()
{
    QTest::addColumn<QString>("path");
    const QByteArray photo = fixtures::jpegBytes(fixtures::noise(QSize(800, 600)));
    // Writes one source and adds a row named after it. QVERIFY returns from the lambda only, so a
    // file that could not be written loses its own row and marks a failure, while the others are
    // still added.
    const auto add = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QVERIFY(fixtures::writeFile(path, bytes));
        QTest::newRow(name) << path;
    };
    add("photo.jpg", photo);
    // Orientation 6 makes both ways turn the picture, and the camera's EXIF gives them metadata to
    // sort through under KeepDescriptive.
    add("camera, turned.jpg", fixtures::withCameraExif(photo, 6));
    // One channel instead of three, so both ways must also agree on how a grey picture is written.
    QImage grey = fixtures::noise(QSize(800, 600)).convertToFormat(QImage::Format_Grayscale8);
    add("grey.jpg", fixtures::jpegBytes(grey));
    QImage clear = fixtures::quarteredImage(QSize(800, 600)).convertToFormat(QImage::Format_ARGB32);
    // An alpha of 90 out of 255 leaves every pixel partly see-through. JPEG has no transparency,
    // so both ways have to lay the picture on the same background.
    clear.fill(qRgba(20, 120, 220, 90));
    add("transparent.png", fixtures::encodedBy(clear, ".png"));
}

// Save Many encodes a JPEG as its file is read, without the picture between: the
// file is the one the picture read first makes, byte for byte.
void BatchSaveTest::encodedAsReadIsTheSameFile()
{
    QFETCH(QString, path);
    SaveResult read, streamed;
    // The first way takes two steps, reading the scaled picture and then encoding it, with read
    // carrying the result across both calls.
    const ScaledPicture picture =
        readScaledPicture(path, shorterSideSaveSize, OutputFormat::Jpeg, &read, nullptr, oneCorePerPicture);
    QVERIFY(!picture.isNull());
    const QByteArray fromPicture = encodedPicture(picture, OutputFormat::Jpeg, 85, MetadataPolicy::KeepDescriptive,
                                                  &read, nullptr, oneCorePerPicture);
    QVERIFY(!fromPicture.isEmpty());
    // The second way does it in one call. Size rule, quality 85, metadata policy, format and the
    // one-core setting repeat those above, so a difference in the bytes can only come from the way
    // the file is read.
    const QByteArray asRead = scaledBytes(path, shorterSideSaveSize, 85, MetadataPolicy::KeepDescriptive, &streamed,
                                          OutputFormat::Jpeg, oneCorePerPicture);
    QCOMPARE(asRead, fromPicture);
    QCOMPARE(streamed.size, read.size);
}

// Makes the main function, which creates the Qt application and runs the slots. The moc include
// below it is needed because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(BatchSaveTest)
#include "tst_batchsave.moc"
