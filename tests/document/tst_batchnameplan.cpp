// Save Many's names planned from the list alone, and the shares of a list that several runs split.
#include <QtTest>

#include "batchnameplan.h"
#include "batchsave.h"
#include "batchshares.h"
#include "fixtures.h"

class BatchNamePlanTest : public QObject
{
    Q_OBJECT

private slots:
    void plannedNames_data();
    void plannedNames();
    void numberedPastTheBatchsOwn();
    void shareOfAPath_data();
    void shareOfAPath();
    void sharesSplitTheList();
    void toldOfEachInTheListsOrder();
};

namespace {

// Sources as listed, each "folder added|path below it" or a file given as it is.
QList<BatchSource> sourcesOf(const QStringList &listed)
{
    QList<BatchSource> sources;
    for (const QString &entry : listed) {
        const QStringList parts = entry.split('|');
        if (parts.size() == 1) {
            sources.append({entry, QString(), QString(), QByteArray()});
            continue;
        }
        const QString subfolder = QFileInfo(parts.at(1)).path();
        sources.append({parts.at(0) + '/' + parts.at(1), subfolder == "." ? QString() : subfolder, parts.at(0), QByteArray()});
    }
    return sources;
}

} // namespace

void BatchNamePlanTest::plannedNames_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("keepSubfolders");
    QTest::addColumn<QStringList>("suffixes");
    QTest::addColumn<QStringList>("paths"); // below the output folder "out"
    QTest::newRow("one name in three folders")
        << QStringList{"in|x/a.jpg", "in|y/a.jpg", "in|z/a.png"} << "{name}" << false << QStringList{"jpg", "jpg", "jpg"}
        << QStringList{"a.jpg", "a (2).jpg", "a (3).jpg"};
    QTest::newRow("kept subfolders do not clash")
        << QStringList{"in|x/a.jpg", "in|y/a.jpg"} << "{name}" << true << QStringList{"jpg", "jpg"}
        << QStringList{"x/a.jpg", "y/a.jpg"};
    QTest::newRow("letter case aside")
        << QStringList{"in|x/IMG.jpg", "in|y/img.jpg"} << "{name}" << false << QStringList{"jpg", "jpg"}
        << QStringList{"IMG.jpg", "img (2).jpg"};
    QTest::newRow("whatever the extension") << QStringList{"a.png", "b/a.jpg"} << "{name}" << false
                                            << QStringList{"png", "jpg"} << QStringList{"a.png", "a (2).jpg"};
    QTest::newRow("a source named as a number")
        << QStringList{"a.jpg", "x/a.jpg", "a (2).jpg"} << "{name}" << false << QStringList{"jpg", "jpg", "jpg"}
        << QStringList{"a.jpg", "a (2).jpg", "a (2) (2).jpg"};
    QTest::newRow("whatever the size")
        << QStringList{"a.jpg", "x/a.jpg"} << "{name}-{width}x{height}" << false << QStringList{"jpg", "jpg"}
        << QStringList{"a-600x450.jpg", "a-450x600 (2).jpg"};
    QTest::newRow("a name that would hide") << QStringList{".jpg", "x/.png"} << "{name}" << false
                                            << QStringList{"jpg", "jpg"} << QStringList{"image.jpg", "image (2).jpg"};
}

// Names follow the list: the first of a name keeps it, the next take " (2)", " (3)";
// names that differ only in letter case, size or extension are one name.
void BatchNamePlanTest::plannedNames()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, pattern);
    QFETCH(bool, keepSubfolders);
    QFETCH(QStringList, suffixes);
    QFETCH(QStringList, paths);
    BatchOptions options;
    options.outputFolder = "out";
    options.namePattern = pattern;
    options.keepSubfolders = keepSubfolders;
    const NamePlan plan(sourcesOf(listed), options);
    const QList<QSize> sizes = {QSize(600, 450), QSize(450, 600), QSize(300, 200)};
    for (int index = 0; index < listed.size(); ++index)
        QCOMPARE(plan.plannedPath(index, sizes.at(index), suffixes.at(index)), "out/" + paths.at(index));
}

// A file not the batch's in the way is passed by numbers no source of the batch is
// to have.
void BatchNamePlanTest::numberedPastTheBatchsOwn()
{
    BatchOptions options;
    options.outputFolder = "out";
    const NamePlan plan(sourcesOf({"a.jpg", "x/a.jpg", "y/a.jpg"}), options);
    QCOMPARE(plan.numberedPath(0, 2, QSize(), "jpg"), QString());
    QCOMPARE(plan.numberedPath(0, 3, QSize(), "jpg"), QString());
    QCOMPARE(plan.numberedPath(0, 4, QSize(), "jpg"), QString("out/a (4).jpg"));
}

void BatchNamePlanTest::shareOfAPath_data()
{
    QTest::addColumn<QString>("listed");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("share");
    // As the shell tells it: printf %s PATH | sha256sum, the first 16 digits, modulo
    // the count, plus 1.
    QTest::newRow("below a folder, of 3") << "/mnt/photos|2024/june/a.jpg" << 3 << 1;
    QTest::newRow("below a folder, of 7") << "/elsewhere/photos|2024/june/a.jpg" << 7 << 3;
    QTest::newRow("directly in a folder") << "photos|a.jpg" << 3 << 2;
    QTest::newRow("given as it is") << "/photos/b c.jpg" << 7 << 5;
}

// Machines that reach the folder by different paths put a file in the same share,
// the one its documented hash gives.
void BatchNamePlanTest::shareOfAPath()
{
    QFETCH(QString, listed);
    QFETCH(int, count);
    QFETCH(int, share);
    QCOMPARE(shareOfSource(sourcesOf({listed}).first(), count), share);
}

// Every source falls in exactly one share, and one share is the whole list.
void BatchNamePlanTest::sharesSplitTheList()
{
    QStringList listed;
    for (int i = 0; i < 200; ++i)
        listed << QString("in|%1/photo %2.jpg").arg(i % 7).arg(i);
    const QList<BatchSource> sources = sourcesOf(listed);
    QList<int> all;
    for (int number = 1; number <= 5; ++number) {
        const QList<int> share = sourcesInShare(sources, {number, 5});
        QVERIFY2(share.size() > 20 && share.size() < 60, qPrintable(QString::number(share.size())));
        QVERIFY(std::is_sorted(share.begin(), share.end()));
        all += share;
    }
    std::sort(all.begin(), all.end());
    QList<int> every(sources.size());
    std::iota(every.begin(), every.end(), 0);
    QCOMPARE(all, every);
    QCOMPARE(sourcesInShare(sources, {1, 1}), every);
}

// Each file is told of once what became of it is final, in the order of the list,
// though the large one listed first finishes last, and a share tells of its own alone.
void BatchNamePlanTest::toldOfEachInTheListsOrder()
{
    QTemporaryDir in, out;
    const QStringList files = {fixtures::noisyPngIn(in, "large.png", QSize(2400, 1800)),
                               fixtures::jpegIn(in, "small.jpg", QSize(800, 600)), in.filePath("none.jpg"),
                               fixtures::jpegIn(in, "x.jpg", QSize(800, 600))};
    BatchOptions options;
    options.outputFolder = out.path();
    for (const BatchShare share : {BatchShare{1, 1}, BatchShare{1, 2}, BatchShare{2, 2}}) {
        options.share = share;
        options.onClash = OnClash::Replace;
        QStringList told;
        BatchFileEvents events;
        events.named = [&](const BatchFileResult &file) {
            told << file.source;
            QVERIFY(file.outcome != BatchFileResult::Outcome::Cancelled);
            QCOMPARE(file.saved(), QFileInfo(file.output).isFile());
        };
        const std::atomic<bool> neverCancel{false};
        const BatchResult result = saveMany(batchSources(files), options, neverCancel, events);
        QStringList listed;
        for (const BatchFileResult &file : result.files)
            listed << file.source;
        QCOMPARE(told, listed);
        QCOMPARE(result.files.size(), share.isWholeList() ? 4 : qsizetype(sourcesInShare(batchSources(files), share).size()));
    }
}

QTEST_MAIN(BatchNamePlanTest)
#include "tst_batchnameplan.moc"
