// Save Many's engine without a window: the names it writes under, clashes, links in the
// way, and what a killed write leaves.
#include <QtTest>

#include "batchsavefixture.h"

Q_DECLARE_METATYPE(OnClash)

class BatchNamingTest : public BatchSaveFixture
{
    Q_OBJECT

private slots:
    void namePatterns_data();
    void namePatterns();
    void clashes_data();
    void clashes();
    void replacedFileIsNewNotRewritten();
    void twoSourcesOfOneName_data();
    void twoSourcesOfOneName();
    void namesStayInTheFolder_data();
    void namesStayInTheFolder();
    void linkInTheWayIsATakenName_data();
    void linkInTheWayIsATakenName();
    void sourceReachedByAnotherPathIsNeverReplaced();
    void leftoverOfAKilledWriteIsRemoved();
    void namesFollowTheListNotTheFinish();
};

void BatchNamingTest::namePatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::newRow("the source's name") << "{name}" << "beach.house.jpg";
    QTest::newRow("with the size") << "{name}-{width}x{height}" << "beach.house-600x450.jpg";
    QTest::newRow("words around it") << "small {name} {width}" << "small beach.house 600.jpg";
    QTest::newRow("no field") << "same" << "same.jpg";
}

void BatchNamingTest::namePatterns()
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

void BatchNamingTest::clashes_data()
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
    QTest::newRow("replace, never the source") << OnClash::Replace << true << "photo (2).jpg" << both;
}

// Under every choice a source stays as it was; a name taken by another file is
// numbered, skipped or replaced as chosen.
void BatchNamingTest::clashes()
{
    QFETCH(OnClash, onClash);
    QFETCH(bool, intoSourceFolder);
    QFETCH(QString, written);
    QFETCH(QStringList, files);
    QTemporaryDir sourceFolder, out;
    const QString source = fixtures::jpegIn(sourceFolder, "photo.jpg", QSize(800, 600));
    const QString folder = intoSourceFolder ? sourceFolder.path() : out.path();
    const QString taken = QDir(folder).filePath("photo.jpg");
    if (!intoSourceFolder)
        QVERIFY(fixtures::writeFile(taken, "someone else's file"));
    const QByteArray takenBytes = fixtures::fileBytes(taken);
    BatchOptions options = into(folder);
    options.onClash = onClash;
    const BatchResult result = saveFiles({source}, options);
    const BatchFileResult &file = result.files.first();
    QCOMPARE(filesIn(folder), files);
    if (written.isEmpty()) {
        QCOMPARE(file.outcome, BatchFileResult::Outcome::SkippedAsTaken);
        QCOMPARE(file.reason, QString("skipped: the name is taken"));
        QCOMPARE(fixtures::fileBytes(taken), takenBytes);
        return;
    }
    QVERIFY2(file.saved(), qPrintable(file.reason));
    QCOMPARE(file.output, QDir(folder).filePath(written));
    QCOMPARE(fixtures::imageSizeOf(file.output), QSize(600, 450));
    if (file.output != taken)
        QCOMPARE(fixtures::fileBytes(taken), takenBytes);
}

// Replace puts a new file in the name's place once it is whole: a link to the old
// file still holds the old bytes, so they were never overwritten in place; the
// new file has the old one's permissions.
void BatchNamingTest::replacedFileIsNewNotRewritten()
{
    QTemporaryDir out;
    const QString taken = out.filePath("photo.jpg");
    QVERIFY(fixtures::writeFile(taken, "old bytes"));
    QVERIFY(::chmod(QFile::encodeName(taken).constData(), 0640) == 0);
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
    QCOMPARE(replaced.st_mode & 07777, 0640u); // the file replaced keeps its permissions
}

void BatchNamingTest::twoSourcesOfOneName_data()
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
void BatchNamingTest::twoSourcesOfOneName()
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

// The files beside the output folder, in its parent: nothing may appear there.
static QStringList besideOutput(const QTemporaryDir &parent)
{
    return QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void BatchNamingTest::namesStayInTheFolder_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<OnClash>("onClash");
    QTest::addColumn<QStringList>("files");
    for (const OnClash clash : {OnClash::AddNumber, OnClash::Replace}) {
        const char *how = clash == OnClash::Replace ? ", replace" : ", add a number";
        QTest::addRow("no name%s", how) << ".jpg" << "{name}" << clash << QStringList{"image.jpg"};
        QTest::addRow("two dots%s", how) << "...jpg" << "{name}" << clash << QStringList{"image.jpg"};
        QTest::addRow("hidden%s", how) << ".hidden.jpg" << "{name}" << clash << QStringList{"image.jpg"};
        QTest::addRow("a backslash%s", how) << "a\\b.jpg" << "{name}" << clash << QStringList{"image.jpg"};
        QTest::addRow("pattern of a dot%s", how) << "photo.jpg" << "." << clash << QStringList{"image.jpg"};
        QTest::addRow("pattern of two dots%s", how) << "photo.jpg" << ".." << clash << QStringList{"image.jpg"};
        QTest::addRow("empty name in a pattern%s", how) << ".jpg" << "{name}-{width}" << clash
                                                        << QStringList{"-600.jpg"};
    }
    QTest::newRow("the fallback numbered") << ".jpg" << "{name}" << OnClash::AddNumber
                                           << QStringList{"image (2).jpg", "image.jpg"};
}

// A name that would be empty, a dot or two, hidden, or hold a separator becomes
// "image": nothing is ever written beside the output folder or hidden in it.
void BatchNamingTest::namesStayInTheFolder()
{
    QFETCH(QString, source);
    QFETCH(QString, pattern);
    QFETCH(OnClash, onClash);
    QFETCH(QStringList, files);
    QTemporaryDir sources, parent;
    const QString path = fixtures::jpegIn(sources, source, QSize(800, 600));
    const QString out = parent.filePath("Pictures");
    BatchOptions options = into(out);
    options.namePattern = pattern;
    options.onClash = onClash;
    QVERIFY(batchOptionsProblem(options).isEmpty());
    const int times = int(files.size());
    for (int run = 0; run < times; ++run)
        QCOMPARE(saveFiles({path}, options).savedCount(), 1);
    QCOMPARE(besideOutput(parent), QStringList{"Pictures"});
    QCOMPARE(filesIn(out), files);
}

void BatchNamingTest::linkInTheWayIsATakenName_data()
{
    QTest::addColumn<OnClash>("onClash");
    QTest::addColumn<bool>("dangling");
    QTest::addColumn<QStringList>("files");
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
void BatchNamingTest::linkInTheWayIsATakenName()
{
    QFETCH(OnClash, onClash);
    QFETCH(bool, dangling);
    QFETCH(QStringList, files);
    QTemporaryDir out, outside;
    const QString target = outside.filePath("target.jpg");
    if (!dangling)
        QVERIFY(fixtures::writeFile(target, "outside the folder"));
    QVERIFY(QFile::link(target, out.filePath("photo.jpg")));
    BatchOptions options = into(out.path());
    options.onClash = onClash;
    const BatchFileResult file = saveFiles({fixtures::jpegIn(dir, "photo.jpg", QSize(800, 600))}, options).files.first();
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name), files);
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

// Replace never replaces a source, however the output folder reaches it: by the
// same path written twice, by a link to its folder, or by a bind mount of it.
void BatchNamingTest::sourceReachedByAnotherPathIsNeverReplaced()
{
    QTemporaryDir photos, parent;
    const QString source = fixtures::jpegIn(photos, "photo.jpg", QSize(800, 600));
    const QByteArray original = fixtures::fileBytes(source);
    BatchOptions options;
    options.onClash = OnClash::Replace;

    options.outputFolder = photos.path();
    const BatchResult twice = saveFiles({source, photos.path() + "/./photo.jpg"}, options);
    QCOMPARE(twice.savedCount(), 2);
    QCOMPARE(fixtures::fileBytes(source), original);
    QCOMPARE(filesIn(photos.path()), (QStringList{"photo (2).jpg", "photo (3).jpg", "photo.jpg"}));
    for (const char *name : {"photo (2).jpg", "photo (3).jpg"})
        QVERIFY(QFile::remove(photos.filePath(name)));

    const QString linked = parent.filePath("linked");
    QVERIFY(QFile::link(photos.path(), linked));
    options.outputFolder = linked;
    QCOMPARE(saveFiles({source}, options).files.first().output, linked + "/photo (2).jpg");
    QCOMPARE(fixtures::fileBytes(source), original);
    QVERIFY(QFile::remove(photos.filePath("photo (2).jpg")));

    const QString mounted = parent.filePath("mounted");
    QVERIFY(QDir().mkpath(mounted));
    if (::mount(QFile::encodeName(photos.path()).constData(), QFile::encodeName(mounted).constData(), nullptr, MS_BIND,
                nullptr) != 0)
        QSKIP("No bind mount can be made here");
    options.outputFolder = mounted;
    const BatchResult alias = saveFiles({source}, options);
    ::umount(QFile::encodeName(mounted).constData());
    QCOMPARE(alias.files.first().output, mounted + "/photo (2).jpg");
    QCOMPARE(fixtures::fileBytes(source), original);
}

// A write killed between writing its file and naming it leaves our temporary file;
// the next write into that folder removes it once it is an hour old, and leaves
// young ones (a write under way) and other programs' files alone.
void BatchNamingTest::leftoverOfAKilledWriteIsRemoved()
{
    QTemporaryDir out;
    const pid_t child = ::fork();
    if (child == 0) {
        const WaitingFile killed(out.path(), QByteArray(100000, 'x'));
        ::raise(SIGKILL);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    const QStringList left = filesIn(out.path());
    QCOMPARE(left.size(), 1);
    QVERIFY2(left.first().startsWith(".fennick-"), qPrintable(left.first()));
    const QString old = out.filePath(left.first());
    QCOMPARE(QFileInfo(old).size(), 100000);
    const QDateTime twoHoursAgo = QDateTime::currentDateTime().addSecs(-7200);
    QFile leftover(old);
    QVERIFY(leftover.open(QIODevice::ReadWrite) && leftover.setFileTime(twoHoursAgo, QFileDevice::FileModificationTime));
    leftover.close();
    QVERIFY(fixtures::writeFile(out.filePath(".fennick-0000abcd"), "a write under way"));
    QFile notOurs(out.filePath(".fennick-notours1"));
    QVERIFY(notOurs.open(QIODevice::WriteOnly) && notOurs.write("x") == 1
            && notOurs.setFileTime(twoHoursAgo, QFileDevice::FileModificationTime));
    notOurs.close();

    QCOMPARE(saveFiles({fixtures::jpegIn(dir, "after.jpg", QSize(800, 600))}, into(out.path())).savedCount(), 1);
    QCOMPARE(filesIn(out.path()), (QStringList{".fennick-0000abcd", ".fennick-notours1", "after.jpg"}));
}

// Which of two files of one name gets " (2)" follows the list: the first listed
// keeps the name even when it is the larger, slower one, so the same batch names
// its files alike every time.
void BatchNamingTest::namesFollowTheListNotTheFinish()
{
    QTemporaryDir first, second;
    const QString big = fixtures::noisyPngIn(first, "same.png", QSize(2400, 1800));
    const QString small = fixtures::jpegIn(second, "same.jpg", QSize(600, 800));
    for (const QStringList &listed : {QStringList{small, big}, QStringList{big, small}}) {
        QTemporaryDir out;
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

QTEST_MAIN(BatchNamingTest)
#include "tst_batchnaming.moc"
