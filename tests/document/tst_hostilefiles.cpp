// Files and disks that work against the program: FIFOs, pictures too thin to save,
// files rewritten behind its back, sparse tails, sizes that lie, and saves that fail.
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "batchsave.h"
#include "failurereasons.h"
#include "fixtures.h"
#include "imagedocument.h"

class HostileFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void fifoSwappedInBeforeSave();
    void batchSaysWhatTheFileIs_data();
    void batchSaysWhatTheFileIs();
    void thinPicturesRefusedBeforeAllocating_data();
    void thinPicturesRefusedBeforeAllocating();
    void rewriteWithOldTimeIsSeen();
    void sparseTailIsNotRead();
    void decodedSizeHolds();
    void failingSavesChangeNothing_data();
    void failingSavesChangeNothing();
    void writeReasons_data();
    void writeReasons();
    void otherReadReasons_data();
    void otherReadReasons();

private:
    QString jpeg(const QString &name, QSize size) { return fixtures::jpegIn(dir, name, size); }
    QTemporaryDir dir;
};

void HostileFilesTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

void HostileFilesTest::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("device") << "device";
}

// Opening a named pipe used to block for good; anything but a regular file is
// refused at once, in the window as "Cannot load", with the reason.
void HostileFilesTest::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QString path = dir.filePath("not-regular-" + kind + ".jpg");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir(QFileInfo(path).fileName()));
    else
        path = "/dev/zero";
    QElapsedTimer timer;
    timer.start();
    ImageDocument document;
    const ImageDocument::OpenResult opened = document.open(path);
    QVERIFY(opened.image.isNull());
    QVERIFY(!opened.failure.isEmpty());

    WindowUnderTest w;
    w.open(path);
    QCOMPARE(w.dialogs.messages, QStringList{"Fennick|Cannot load " + path + ": it is not a file."});
    QVERIFY2(timer.elapsed() < 5000, "refused at once");
}

void HostileFilesTest::fifoSwappedInBeforeSave()
{
    const QString source = jpeg("swapped.jpg", QSize(800, 600));
    WindowUnderTest w;
    w.open(source);
    QVERIFY(QFile::remove(source));
    QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    const QString out = dir.filePath("swapped-out.jpg");
    w.dialogs.saveAnswers << out;
    w.control<QAction>("action_Save")->trigger();
    QCOMPARE(w.dialogs.messages,
             QStringList{"Fennick|Cannot save " + out + ": the original is no longer a file."});
    QVERIFY(!QFile::exists(out));
    QVERIFY(QFile::remove(source));
}

void HostileFilesTest::batchSaysWhatTheFileIs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text named .jpg") << "text" << "could not be read: it is not an image this program can read";
    QTest::newRow("link to /dev/zero") << "device" << "could not be read: it is not a file";
    QTest::newRow("link to a named pipe") << "fifo" << "could not be read: it is not a file";
}

// A file the batch lists was never read before: one that never was an image, or a
// device or pipe behind a link, "is not" one, rather than "no longer".
void HostileFilesTest::batchSaysWhatTheFileIs()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir here(dir.filePath("what-XXXXXX"));
    const QString source = here.filePath("given.jpg");
    if (kind == "text") {
        QVERIFY(fixtures::writeFile(source, "not a picture at all\n"));
    } else {
        const QString target = kind == "device" ? QString("/dev/zero") : here.filePath("pipe");
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        QVERIFY(QFile::link(target, source));
    }
    BatchOptions options;
    options.outputFolder = here.filePath("out");
    const std::atomic<bool> neverCancel{false};
    const BatchResult result = saveMany(batchSources({source}), options, neverCancel);
    QCOMPARE(result.files.size(), 1);
    QCOMPARE(result.files.first().reason, reason);
}

void HostileFilesTest::thinPicturesRefusedBeforeAllocating_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1x8000") << QSize(1, 8000);
    QTest::newRow("1x20000") << QSize(1, 20000);
    QTest::newRow("30000x1") << QSize(30000, 1);
}

// Save (600 X 450) of a 1x8000 picture would be 450 x 3600000: beyond what a JPEG
// can hold. It used to allocate gigabytes, then report the readable source as
// unreadable; now it is refused at once, as a save.
void HostileFilesTest::thinPicturesRefusedBeforeAllocating()
{
    QFETCH(QSize, size);
    const QString path = dir.filePath("thin.png");
    QImage thin(size, QImage::Format_RGB32);
    thin.fill(Qt::darkGreen);
    QVERIFY(thin.save(path, "PNG"));
    ImageDocument document;
    QVERIFY(!document.open(path).image.isNull());
    QElapsedTimer timer;
    timer.start();
    const SaveResult saved = document.saveShorterSide450(dir.filePath("thin-out.jpg"));
    QCOMPARE(saved.outcome, SaveResult::Outcome::EncodeFailed);
    QVERIFY(timer.elapsed() < 2000);

    WindowUnderTest w;
    w.open(path);
    const QString out = dir.filePath("thin-window.jpg");
    w.dialogs.saveAnswers << out;
    w.control<QAction>("action_Save")->trigger();
    QCOMPARE(w.dialogs.messages,
             QStringList{"Fennick|Cannot save " + out + ": the picture is too large to save as JPEG."});
    QVERIFY(!QFile::exists(out));
}

// Rewritten in place with other pixels of the same byte size and its modification
// time put back, as touch -r and rsync -t do: the saves must see the new pixels.
void HostileFilesTest::rewriteWithOldTimeIsSeen()
{
    QImage red(400, 300, QImage::Format_RGB32), blue(400, 300, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    QByteArray redBytes = fixtures::jpegBytes(red), blueBytes = fixtures::jpegBytes(blue);
    // Bytes after the end of a JPEG are ignored: pad the shorter to the same length.
    const qsizetype length = qMax(redBytes.size(), blueBytes.size());
    redBytes = redBytes.leftJustified(length, '\0');
    blueBytes = blueBytes.leftJustified(length, '\0');
    const QString path = dir.filePath("red.jpg");
    QVERIFY(fixtures::writeFile(path, redBytes));

    ImageDocument document;
    QVERIFY(!document.open(path).image.isNull());
    const qint64 redEstimate = document.estimateBytes(200, 85);
    struct stat before, after;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    // Rewritten until the file system's clock, which ticks in milliseconds, gives the
    // rewrite a change time of its own.
    do {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(blueBytes), length);
        file.close();
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);

    for (const bool atWidth : {false, true}) {
        const QString out = dir.filePath(atWidth ? "current.jpg" : "small.jpg");
        const SaveResult saved = atWidth ? document.saveAtWidth(out, 200, 85) : document.saveShorterSide450(out);
        QCOMPARE(saved.outcome, SaveResult::Outcome::Saved);
        const QColor colour = QImage(out).pixelColor(50, 50);
        QVERIFY2(colour.blue() > 200 && colour.red() < 60, qPrintable(colour.name()));
    }
    Q_UNUSED(redEstimate);
}

static long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// An 800x600 JPEG with a sparse 3 GB tail costs what the picture needs, not the file.
void HostileFilesTest::sparseTailIsNotRead()
{
    const QString path = jpeg("sparse-tail.jpg", QSize(800, 600));
    QFile file(path);
    QVERIFY(file.resize(qint64(3) * 1024 * 1024 * 1024));
    const long before = peakResidentKb();
    ImageDocument document;
    QCOMPARE(document.open(path).image.size(), QSize(800, 600));
    QCOMPARE(document.saveShorterSide450(dir.filePath("sparse-out.jpg")).outcome, SaveResult::Outcome::Saved);
    QVERIFY2(peakResidentKb() - before < 200 * 1024, qPrintable(QString::number(peakResidentKb() - before)));
    QVERIFY(QFile::remove(path));
}

// A 26-byte GIF whose screen says 10x1 and whose frame is 10x65034: the decoded size
// holds, so nothing is squashed, and a save beyond JPEG's limit is refused.
void HostileFilesTest::decodedSizeHolds()
{
    const QString path = dir.filePath("tall.gif");
    QVERIFY(fixtures::writeFile(path, QByteArray::fromHex("474946383961" "0a000100000000"
                                                          "2c000000000a000afe00" "02003b")));
    ImageDocument document;
    const QImage image = document.open(path).image;
    QCOMPARE(image.size(), QSize(10, 65034));
    QCOMPARE(ImageFile(path).uprightSize(), image.size());
    QCOMPARE(document.saveShorterSide450(dir.filePath("tall-450.jpg")).outcome, SaveResult::Outcome::EncodeFailed);
    const QString out = dir.filePath("tall-current.jpg");
    QCOMPARE(document.saveAtWidth(out, 2, 85).outcome, SaveResult::Outcome::Saved);
    QCOMPARE(fixtures::imageSizeOf(out), QSize(2, 13007));
}

enum class Injection {
    ReadOnlyFolder,
    FullDisk,
    DestinationIsSource,
    DestinationIsSymlink,
    DestinationIsDanglingSymlink,
    DestinationIsFolder,
    SourceDeleted,
    SourceReplacedWithGarbage,
    SourceTruncated,
};
Q_DECLARE_METATYPE(Injection)

void HostileFilesTest::failingSavesChangeNothing_data()
{
    QTest::addColumn<Injection>("injection");
    QTest::addColumn<bool>("saves");
    // Why a failing save wrote nothing, as the user is told.
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only destination folder") << Injection::ReadOnlyFolder << false
                                                  << "you may not write in this folder";
    // A file size limit fails writes as a full disk does, with the error of a file
    // too large for its disk; the words for a full disk are in writeReasons.
    QTest::newRow("full disk") << Injection::FullDisk << false << "the file is too large for this disk";
    QTest::newRow("destination is the source") << Injection::DestinationIsSource << true << "";
    QTest::newRow("destination is a symlink") << Injection::DestinationIsSymlink << true << "";
    QTest::newRow("destination is a dangling symlink") << Injection::DestinationIsDanglingSymlink << true << "";
    QTest::newRow("destination is a folder") << Injection::DestinationIsFolder << false << "a folder has that name";
    QTest::newRow("source deleted") << Injection::SourceDeleted << false << "the original is gone";
    QTest::newRow("source replaced with garbage")
        << Injection::SourceReplacedWithGarbage << false << "the original is no longer an image this program can read";
    // It used to be saved with its lower half grey.
    QTest::newRow("source truncated") << Injection::SourceTruncated << false << "the original is damaged";
}

// The files of a folder with their bytes, to see that nothing else changed.
static QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::System
                                                              | QDir::NoDotAndDotDot | QDir::Hidden)) {
        files.insert(entry.fileName(), entry.isFile() ? fixtures::fileBytes(entry.filePath()) : QByteArray("<folder>"));
    }
    return files;
}

// Each save either writes its destination whole or changes no file at all, and
// never leaves a temporary file behind.
void HostileFilesTest::failingSavesChangeNothing()
{
    QFETCH(Injection, injection);
    QFETCH(bool, saves);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString source = folder.filePath("source.jpg");
    QVERIFY(fixtures::writeJpeg(source, QSize(1200, 900)));
    QString destination = folder.filePath("existing.jpg");
    QVERIFY(fixtures::writeFile(destination, "the user's earlier file"));
    const QString elsewhere = dir.filePath("symlink-target.jpg");
    QVERIFY(fixtures::writeFile(elsewhere, "the file the link points at"));

    ImageDocument document;
    QVERIFY(!document.open(source).image.isNull());
    std::unique_ptr<fixtures::WithoutRootOverride> asUser;
    switch (injection) {
    case Injection::ReadOnlyFolder:
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        asUser = std::make_unique<fixtures::WithoutRootOverride>();
        break;
    case Injection::FullDisk:
        break;
    case Injection::DestinationIsSource:
        destination = source;
        break;
    case Injection::DestinationIsSymlink:
        destination = folder.filePath("link.jpg");
        QVERIFY(QFile::link(elsewhere, destination));
        break;
    case Injection::DestinationIsDanglingSymlink:
        destination = folder.filePath("dangling.jpg");
        QVERIFY(QFile::link(folder.filePath("nowhere.jpg"), destination));
        break;
    case Injection::DestinationIsFolder:
        destination = folder.filePath("a-folder.jpg");
        QVERIFY(QDir(folder.path()).mkdir("a-folder.jpg"));
        break;
    case Injection::SourceDeleted:
        QVERIFY(QFile::remove(source));
        break;
    case Injection::SourceReplacedWithGarbage:
        QVERIFY(fixtures::writeFile(source, QByteArray(5000, 'x')));
        break;
    case Injection::SourceTruncated: {
        const QByteArray whole = fixtures::fileBytes(source);
        QVERIFY(fixtures::writeFile(source, whole.left(whole.size() / 2)));
        break;
    }
    }
    const QMap<QString, QByteArray> before = contents(folder.path());
    const QByteArray elsewhereBefore = fixtures::fileBytes(elsewhere);

    for (const bool atWidth : {false, true}) {
        SaveResult saved;
        {
            std::unique_ptr<fixtures::FileSizeLimit> fullDisk;
            if (injection == Injection::FullDisk)
                fullDisk = std::make_unique<fixtures::FileSizeLimit>(2000);
            saved = atWidth ? document.saveAtWidth(destination, 900, 85) : document.saveShorterSide450(destination);
        }
        QCOMPARE(saved.outcome == SaveResult::Outcome::Saved, saves);
        QCOMPARE(saved.failure, reason);
        QMap<QString, QByteArray> after = contents(folder.path());
        if (saves) {
            // Only the destination changed (through a link, the file it names), and it
            // is a whole JPEG.
            QCOMPARE(QImage(destination).isNull(), false);
            QMap<QString, QByteArray> expected = before;
            for (const QString &written : {QFileInfo(destination).fileName(),
                                           QFileInfo(QFileInfo(destination).canonicalFilePath()).fileName()}) {
                after.remove(written);
                expected.remove(written);
            }
            QCOMPARE(after, expected);
        } else {
            QCOMPARE(after, before);
        }
        if (injection != Injection::DestinationIsSymlink)
            QCOMPARE(fixtures::fileBytes(elsewhere), elsewhereBefore);
    }
    asUser.reset();
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void HostileFilesTest::writeReasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("ENOSPC") << ENOSPC << "the disk is full";
    QTest::newRow("EDQUOT") << EDQUOT << "the disk is full";
    QTest::newRow("EROFS") << EROFS << "the folder is read-only";
    QTest::newRow("EACCES") << EACCES << "you may not write in this folder";
    QTest::newRow("ENOENT") << ENOENT << "the folder does not exist";
    QTest::newRow("EIO, in the system's words") << EIO << "input/output error";
}

// The system's errors that no test can cause without another file system.
void HostileFilesTest::writeReasons()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(writeProblemText(error), reason);
}

void HostileFilesTest::otherReadReasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("original");
    QTest::addColumn<QString>("reason");
    QTest::newRow("EIO, in the system's words") << EIO << false << "input/output error";
    QTest::newRow("no error number") << 0 << false << "it could not be read";
    QTest::newRow("no error number, the original") << 0 << true << "the original could not be read";
}

// A read that fails for another reason of the system's says it in the system's
// words; an open that failed without setting an error number still gives a reason.
void HostileFilesTest::otherReadReasons()
{
    QFETCH(int, error);
    QFETCH(bool, original);
    QFETCH(QString, reason);
    QCOMPARE(readProblemText(ReadProblem::Other, original, error), reason);
}

QTEST_MAIN(HostileFilesTest)
#include "tst_hostilefiles.moc"
