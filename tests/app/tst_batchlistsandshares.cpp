// fennick-batch as many machines run it: lists of files, shares, reruns, a dry run and
// files at once.
#include <QtTest>

#include "batchscriptsfixture.h"

class BatchListsAndSharesTest : public BatchScriptsFixture
{
    Q_OBJECT

private slots:
    void filesFrom_data();
    void filesFrom();
    void nameOfAnyBytesListed();
    void wrongUsage_data();
    void wrongUsage();
    void sharesWriteOneRun();
    void rerunWithSkipResumes();
    void dryRunWritesNothing();
    void jobsGiveTheSameFiles();
};

// Each file of folder by name, with its bytes.
static QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, fixtures::fileBytes(QDir(folder).filePath(name)));
    return files;
}

// A file's object less what differs from run to run.
static QJsonObject lastingPart(QJsonObject file)
{
    file.remove("milliseconds");
    return file;
}

void BatchListsAndSharesTest::filesFrom_data()
{
    QTest::addColumn<bool>("nul");
    QTest::addColumn<bool>("fromStandardInput");
    QTest::newRow("lines in a file") << false << false;
    QTest::newRow("lines on standard input") << false << true;
    QTest::newRow("NUL in a file") << true << false;
    QTest::newRow("NUL on standard input") << true << true;
}

// A list of names, one a line or each ended by NUL, from a file or standard input,
// names with spaces (and, ended by NUL, with newlines) and folders among them.
void BatchListsAndSharesTest::filesFrom()
{
    QFETCH(bool, nul);
    QFETCH(bool, fromStandardInput);
    QTemporaryDir in, out;
    QStringList names = {"with space.jpg", " leading.jpg", "folder/inside.jpg"};
    if (nul)
        names << "two\nlines.jpg";
    for (const QString &name : std::as_const(names)) {
        QVERIFY(QDir(in.path()).mkpath(QFileInfo(name).path()));
        fixtures::jpegIn(in, name, QSize(800, 600));
    }
    fixtures::jpegIn(in, "not listed.jpg", QSize(800, 600));
    const char separator = nul ? '\0' : '\n';
    QByteArray list;
    for (const QString &name : {names.at(0), names.at(1), QString("folder")})
        list += QFile::encodeName(in.filePath(name)) + separator;
    if (nul)
        list += QFile::encodeName(in.filePath(names.at(3))); // the last one may end the list unended
    else
        list += separator; // an empty line is no name
    const QString listFile = in.filePath("list");
    QVERIFY(fixtures::writeFile(listFile, list));
    QStringList arguments = {"--json", "--files-from", fromStandardInput ? "-" : listFile, "-o", out.path()};
    if (nul)
        arguments << "-0";
    const Run saved = run(arguments, QString(), fromStandardInput ? list : QByteArray());
    QCOMPARE(saved.status, 0);
    QCOMPARE(saved.json.size(), names.size() + 1);
    QStringList written;
    for (const QString &name : std::as_const(names))
        written << QFileInfo(name).fileName();
    written.sort();
    QCOMPARE(filesIn(out.path()).keys(), written);
}

// A listed name that is no valid UTF-8 is read by its bytes, and its JSON line gives
// them back.
void BatchListsAndSharesTest::nameOfAnyBytesListed()
{
    QTemporaryDir in, out;
    const QByteArray name = QFile::encodeName(in.path()) + "/caf\xe9.jpg";
    QVERIFY(fixtures::writeFile(QFile::decodeName(QFile::encodeName(in.path()) + "/plain.jpg"),
                                fixtures::fileBytes(landscape)));
    QVERIFY(::rename(QFile::encodeName(in.filePath("plain.jpg")).constData(), name.constData()) == 0);
    const Run saved = run({"--json", "--files-from", "-", "-0", "-o", out.path()}, QString(), name + '\0');
    QCOMPARE(saved.status, 0);
    QVERIFY2(saved.out.startsWith("{\"type\":\"file\",\"source\":" + ::jsonString(name) + ','), saved.out.constData());
    QVERIFY(saved.out.contains("caf\\udce9.jpg"));
    QCOMPARE(saved.json.first()["status"].toString(), QString("saved"));
}

void BatchListsAndSharesTest::wrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    for (const char *share : {"4/3", "0/3", "x/y", "3", "1/0", "-1/3", "1/99999999999"})
        QTest::addRow("share %s", share) << QStringList{"--shard", share, "-o", "OUT", "PHOTO"}
                                         << QString("--shard takes K/N, share K of N from 1 to N, not \"%1\"").arg(share);
    for (const char *jobs : {"0", "many", "-2", "99999999999"})
        QTest::addRow("jobs %s", jobs) << QStringList{"--jobs", jobs, "-o", "OUT", "PHOTO"}
                                       << QString("--jobs takes a whole number from 1 up, not \"%1\"").arg(jobs);
    QTest::newRow("NUL without a list") << QStringList{"-0", "-o", "OUT", "PHOTO"}
                                        << "-0 is for the names of a list: give it with --files-from";
    QTest::newRow("a list that is not there") << QStringList{"--files-from", "MISSING", "-o", "OUT"}
                                              << "the list MISSING cannot be read: No such file or directory";
}

// Exits 2 with the reason, writing nothing.
void BatchListsAndSharesTest::wrongUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir parent;
    const QString out = parent.filePath("out"), missing = parent.filePath("missing");
    arguments.replaceInStrings("OUT", out).replaceInStrings("PHOTO", landscape).replaceInStrings("MISSING", missing);
    message.replace("MISSING", missing);
    const Run wrong = run(arguments);
    QCOMPARE(wrong.status, 2);
    QCOMPARE(wrong.out, QByteArray());
    QCOMPARE(wrong.err, "fennick-batch: " + message + ".\nTry \"fennick-batch --help\" for the options.\n");
    QVERIFY(!QFileInfo::exists(out));
}

// Three shares of a folder whose names clash, run last first into one folder, write
// the names and bytes of one run, the " (2)" and " (3)" of the clashes included,
// whatever became of the files before each.
void BatchListsAndSharesTest::sharesWriteOneRun()
{
    QTemporaryDir parent;
    const QString photos = parent.filePath("photos");
    makeClashingFolder(photos);
    if (QTest::currentTestFailed())
        return;
    const QString one = parent.filePath("one"), shared = parent.filePath("shared");
    const Run whole = run({"--json", "-o", one, photos});
    QCOMPARE(whole.status, 1); // the file that is no picture
    QCOMPARE(whole.json.last()["files"].toInt(), 13);
    QStringList sources;
    for (int share = 3; share >= 1; --share) {
        const Run part = run({"--json", "--shard", QString("%1/3").arg(share), "-o", shared, photos});
        QVERIFY2(part.json.size() > 1, "every share has files here");
        for (const QJsonObject &file : part.json.mid(0, part.json.size() - 1)) {
            QVERIFY2(!sources.contains(file["source"].toString()), qPrintable(file["source"].toString()));
            sources << file["source"].toString();
            const QJsonObject &inWhole = *std::find_if(whole.json.begin(), whole.json.end(), [&](const QJsonObject &w) {
                return w["source"] == file["source"];
            });
            QCOMPARE(QString(QJsonDocument(lastingPart(file)).toJson(QJsonDocument::Compact)).replace(shared, one),
                     QString(QJsonDocument(lastingPart(inWhole)).toJson(QJsonDocument::Compact)));
        }
    }
    QCOMPARE(sources.size(), 13);
    const QMap<QString, QByteArray> written = filesIn(one);
    QVERIFY2(written.contains("a (3).jpg") && written.contains("tiny.jpg"), qPrintable(written.keys().join(", ")));
    QCOMPARE(filesIn(shared), written);
}

// A run cut short (here: a share of it alone), run again whole with --on-clash skip,
// ends as one run does; what the first wrote is skipped as taken.
void BatchListsAndSharesTest::rerunWithSkipResumes()
{
    QTemporaryDir parent;
    const QString photos = parent.filePath("photos");
    makeClashingFolder(photos);
    if (QTest::currentTestFailed())
        return;
    const QString one = parent.filePath("one"), resumed = parent.filePath("resumed");
    QCOMPARE(run({"-o", one, photos}).status, 1);
    const Run first = run({"--json", "--shard", "2/2", "-o", resumed, photos});
    const Run again = run({"--json", "--on-clash", "skip", "-o", resumed, photos});
    QCOMPARE(filesIn(resumed), filesIn(one));
    int skipped = 0;
    for (const QJsonObject &file : again.json)
        skipped += file["reason"] == QString("name-taken");
    QCOMPARE(skipped, first.json.last()["saved"].toInt() + first.json.last()["copied"].toInt());
    QVERIFY(skipped > 0);
}

// A dry run makes no folder and writes nothing, and tells the names, sizes and formats
// the run then writes, a number added where a name is taken included.
void BatchListsAndSharesTest::dryRunWritesNothing()
{
    QTemporaryDir parent;
    const QString photos = parent.filePath("photos");
    makeClashingFolder(photos);
    if (QTest::currentTestFailed())
        return;
    const QString missing = parent.filePath("new");
    const Run intoNothing = run({"--dry-run", "-o", missing, photos});
    QCOMPARE(intoNothing.status, 1);
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY2(intoNothing.out.contains(" -> " + QFile::encodeName(missing) + "/a (2).jpg (JPEG, 691 X 450, "),
             intoNothing.out.constData());
    QVERIFY2(intoNothing.out.contains("Would save 12 of 13 files to " + QFile::encodeName(missing)
                                      + "; nothing was written."),
             intoNothing.out.constData());

    const QString out = parent.filePath("out");
    QVERIFY(QDir().mkpath(out));
    QVERIFY(fixtures::writeFile(out + "/b.jpg", "someone else's"));
    const QMap<QString, QByteArray> before = filesIn(out);
    const Run dry = run({"--json", "--dry-run", "-o", out, photos});
    QCOMPARE(filesIn(out), before);
    QCOMPARE(dry.json.last()["dryRun"].toBool(), true);
    const Run real = run({"--json", "-o", out, photos});
    QCOMPARE(real.json.size(), dry.json.size());
    for (int line = 0; line + 1 < real.json.size(); ++line)
        QCOMPARE(lastingPart(dry.json.at(line)), lastingPart(real.json.at(line)));
    QVERIFY(filesIn(out).contains("b (2).jpg"));
}

void BatchListsAndSharesTest::jobsGiveTheSameFiles()
{
    QTemporaryDir parent;
    const QString photos = parent.filePath("photos");
    makeClashingFolder(photos);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run({"--jobs", "1", "-o", parent.filePath("one"), photos}).status, 1);
    QCOMPARE(run({"--jobs", "2", "-o", parent.filePath("two"), photos}).status, 1);
    QCOMPARE(filesIn(parent.filePath("two")), filesIn(parent.filePath("one")));
    QCOMPARE(filesIn(parent.filePath("one")).size(), 12);
}

QTEST_MAIN(BatchListsAndSharesTest)
#include "tst_batchlistsandshares.moc"
