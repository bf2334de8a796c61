// Save Many's engine without a window: the folders it reads and writes, subfolders, an
// output folder inside the input, and writing beside each original.
#include <QtTest>

#include "batchsavefixture.h"

class BatchFoldersTest : public BatchSaveFixture
{
    Q_OBJECT

private slots:
    void foldersInNameOrderWithSubfolders();
    void readOnlyFolderRefusedBeforeAnyRead();
    void linkedSubfolderIsNotFollowed();
    void outputInsideInputRunTwice();
    void folderAddedInsideTheOutputFolder_data();
    void folderAddedInsideTheOutputFolder();
    void besideEachOriginal();
    void besideEachOriginalRefused_data();
    void besideEachOriginalRefused();
};

// A folder gives its image files and its subfolders' in name order, nothing else;
// Keep subfolders puts them at the same path below the output folder.
void BatchFoldersTest::foldersInNameOrderWithSubfolders()
{
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkpath("2024/june"));
    fixtures::jpegIn(top, "b.jpg", QSize(800, 600));
    fixtures::jpegIn(top, "a.jpg", QSize(800, 600));
    fixtures::jpegIn(top, "2024/june/c.JPG", QSize(800, 600));
    fixtures::jpegIn(top, "2024/d.jpeg", QSize(800, 600));
    QVERIFY(fixtures::writeFile(top.filePath("notes.txt"), "not a picture"));
    const QList<BatchSource> sources = batchSources({top.path()});
    QStringList found;
    for (const BatchSource &source : sources)
        found << QDir(top.path()).relativeFilePath(source.path) + "|" + source.subfolder;
    QCOMPARE(found, (QStringList{"a.jpg|", "b.jpg|", "2024/d.jpeg|2024", "2024/june/c.JPG|2024/june"}));

    QTemporaryDir out;
    BatchOptions options = into(out.path());
    options.keepSubfolders = true;
    QCOMPARE(saveMany(sources, options, neverCancel).savedCount(), 4);
    for (const char *path : {"a.jpg", "b.jpg", "2024/d.jpg", "2024/june/c.jpg"})
        QVERIFY2(QFile::exists(out.filePath(path)), path);

    QTemporaryDir flat;
    QCOMPARE(saveMany(sources, into(flat.path()), neverCancel).savedCount(), 4);
    QCOMPARE(filesIn(flat.path()), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
}

// A folder that cannot be written is refused at once with the reason; a missing
// one is made.
void BatchFoldersTest::readOnlyFolderRefusedBeforeAnyRead()
{
    QTemporaryDir parent;
    const QString readOnly = parent.filePath("read-only");
    QVERIFY(QDir().mkpath(readOnly));
    QVERIFY(::chmod(QFile::encodeName(readOnly).constData(), 0555) == 0);
    {
        fixtures::WithoutRootOverride asUser;
        QCOMPARE(outputFolderProblem(readOnly),
                 "the folder " + readOnly + " cannot be written: Permission denied");
        QCOMPARE(outputFolderProblem(QDir(readOnly).filePath("below")),
                 "the folder " + readOnly + "/below cannot be made: you may not write in this folder");
    }
    QCOMPARE(filesIn(readOnly), QStringList());
    const QString file = parent.filePath("a file");
    QVERIFY(fixtures::writeFile(file, "x"));
    QCOMPARE(outputFolderProblem(QDir(file).filePath("below")), file + " is not a folder");
    // A missing folder is made by the first file saved, not before.
    const QString missing = parent.filePath("new/folder");
    QCOMPARE(outputFolderProblem(missing), QString());
    QVERIFY(!QFileInfo::exists(parent.filePath("new")));
    QCOMPARE(saveFiles({fixtures::jpegIn(dir, "made.jpg", QSize(800, 600))}, into(missing)).savedCount(), 1);
    QCOMPARE(filesIn(missing), QStringList{"made.jpg"});
}

// Keep subfolders makes real folders only: a link in their place is not followed.
void BatchFoldersTest::linkedSubfolderIsNotFollowed()
{
    QTemporaryDir top, out, outside;
    QVERIFY(QDir(top.path()).mkpath("trip"));
    fixtures::jpegIn(top, "trip/photo.jpg", QSize(800, 600));
    QVERIFY(QFile::link(outside.path(), out.filePath("trip")));
    BatchOptions options = into(out.path());
    options.keepSubfolders = true;
    const BatchFileResult file = saveMany(batchSources({top.path()}), options, neverCancel).files.first();
    QCOMPARE(file.outcome, BatchFileResult::Outcome::WriteFailed);
    QCOMPARE(file.reason, "could not be written: the folder " + out.filePath("trip")
                              + " cannot be made: a file or link has its name");
    QCOMPARE(filesIn(outside.path()), QStringList());
    QCOMPARE(filesIn(out.path()), QStringList());
}

// An output folder inside the folder added: the second run takes the same pictures
// as the first, never the first run's outputs, and says why.
void BatchFoldersTest::outputInsideInputRunTwice()
{
    QTemporaryDir photos;
    fixtures::jpegIn(photos, "a.jpg", QSize(800, 600));
    fixtures::jpegIn(photos, "b.jpg", QSize(800, 600));
    BatchOptions options = into(photos.filePath("small"));
    options.keepSubfolders = true;
    for (int run = 1; run <= 2; ++run) {
        const QList<BatchSource> listed = batchSources({photos.path()});
        QVERIFY(!outputInsideInputText(listed, options).isEmpty());
        const QList<BatchSource> taken = sourcesForBatch(listed, options);
        QCOMPARE(taken.size(), 2);
        QCOMPARE(saveMany(taken, options, neverCancel).savedCount(), 2);
    }
    QCOMPARE(outputInsideInputText(batchSources({photos.path()}), options),
             "The output folder " + photos.filePath("small") + " lies inside the folder " + photos.path()
                 + ": the files in it are not taken as pictures to save.");
    QCOMPARE(filesIn(photos.filePath("small")), (QStringList{"a (2).jpg", "a.jpg", "b (2).jpg", "b.jpg"}));
    QVERIFY(!QFileInfo::exists(photos.filePath("small/small")));
    // A file given by itself is taken wherever it lies.
    QCOMPARE(sourcesForBatch(batchSources({photos.filePath("small/a.jpg")}), options).size(), 1);
}

void BatchFoldersTest::folderAddedInsideTheOutputFolder_data()
{
    QTest::addColumn<QString>("added");
    QTest::newRow("a folder below the output folder") << "trip";
    QTest::newRow("the output folder itself") << "";
}

// Saving into ~/Pictures the photos of ~/Pictures/trip: the folder added holds the
// user's own pictures, which are all taken, and nothing is said of the output folder.
void BatchFoldersTest::folderAddedInsideTheOutputFolder()
{
    QFETCH(QString, added);
    QTemporaryDir pictures;
    QVERIFY(QDir(pictures.path()).mkpath("trip"));
    const QString folder = QDir(pictures.path()).filePath(added);
    fixtures::jpegIn(pictures, QDir(added).filePath("a.jpg"), QSize(800, 600));
    fixtures::jpegIn(pictures, QDir(added).filePath("b.jpg"), QSize(800, 600));
    const BatchOptions options = into(pictures.path());
    const QList<BatchSource> listed = batchSources({folder});
    QCOMPARE(outputInsideInputText(listed, options), QString());
    const QList<BatchSource> taken = sourcesForBatch(listed, options);
    QCOMPARE(taken.size(), 2);
    QCOMPARE(saveMany(taken, options, neverCancel).savedCount(), 2);
}

// Beside each original: in its own folder, or a folder made beside it; the results
// tell each file's path below the folder added.
void BatchFoldersTest::besideEachOriginal()
{
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkpath("garden"));
    QVERIFY(QDir(top.path()).mkpath("house"));
    fixtures::jpegIn(top, "garden/Garden.jpg", QSize(800, 600));
    fixtures::jpegIn(top, "house/Garden.jpg", QSize(1600, 1200));
    const QByteArray original = fixtures::fileBytes(top.filePath("garden/Garden.jpg"));
    BatchOptions options;
    options.place = OutputPlace::BesideEachOriginal;
    options.besideFolder = "small";
    QCOMPARE(outputPlaceProblem(options), QString());
    QVERIFY(batchOptionsProblem(options).isEmpty());
    BatchResult result = saveMany(batchSources({top.path()}), options, neverCancel);
    QCOMPARE(result.savedCount(), 2);
    QCOMPARE(result.files.at(0).subfolder, QString("garden"));
    QCOMPARE(result.files.at(1).subfolder, QString("house"));
    QCOMPARE(result.files.at(0).output, top.filePath("garden/small/Garden.jpg"));
    QCOMPARE(result.files.at(1).output, top.filePath("house/small/Garden.jpg"));
    QCOMPARE(batchSavedText(result), QString("Saved 2 of 2 files beside their originals."));
    // Run again: the outputs in "small" are not taken as pictures.
    QCOMPARE(sourcesForBatch(batchSources({top.path()}), options).size(), 2);

    options.besideFolder.clear();
    options.namePattern = "{name}-small";
    result = saveMany(batchSources({top.filePath("garden/Garden.jpg")}), options, neverCancel);
    QCOMPARE(result.files.first().output, top.filePath("garden/Garden-small.jpg"));
    QCOMPARE(filesIn(top.filePath("garden")), (QStringList{"Garden-small.jpg", "Garden.jpg"}));
    QCOMPARE(fixtures::fileBytes(top.filePath("garden/Garden.jpg")), original);
}

void BatchFoldersTest::besideEachOriginalRefused_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("problem");
    QTest::newRow("the original's own name")
        << "{name}" << "" << "beside each original, the name pattern must differ from {name} or a folder be given";
    QTest::newRow("a folder up") << "{name}" << ".." << "the folder beside each original must be one plain name, not ..";
    QTest::newRow("a path") << "{name}" << "a/b" << "the folder beside each original must be one plain name, not a/b";
}

void BatchFoldersTest::besideEachOriginalRefused()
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

QTEST_MAIN(BatchFoldersTest)
#include "tst_batchfolders.moc"
