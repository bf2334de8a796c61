// fennick-batch as a user runs it: its usage, exit statuses and the lines it prints.
#include <QtTest>

#include "batchreport.h"
#include "fixtures.h"
#include "imageengine.h"

class BatchCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void help();
    void wrongUsageWritesNothing_data();
    void wrongUsageWritesNothing();
    void everyFileSaved();
    void someNotSaved();
    void engineWordsOnlyWhenVerbose();
    void optionsReachTheEngine();
    void unwritableFolder();

private:
    struct Run
    {
        int status = -1;
        QStringList out;
        QString err;
    };
    Run run(const QStringList &arguments);
    QTemporaryDir dir;
    QString landscape, portrait;
};

BatchCommandTest::Run BatchCommandTest::run(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(FENNICK_BATCH), arguments);
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void BatchCommandTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
    landscape = fixtures::jpegIn(dir, "landscape.jpg", QSize(1600, 1200));
    portrait = fixtures::jpegIn(dir, "portrait.jpg", QSize(1200, 1600));
}

void BatchCommandTest::help()
{
    const Run help = run({"--help"});
    QCOMPARE(help.status, 0);
    const QString text = help.out.join('\n');
    for (const char *option : {"--shorter <N>", "--longer <N>", "--width <N>", "--height <N>", "--percent <P>",
                               "--quality <Q>", "--under-kb <N>", "--never-enlarge", "--name <PATTERN>",
                               "--keep-subfolders", "--on-clash <number|skip|replace>", "--remove-metadata",
                               "-o <DIR>", "--verbose"})
        QVERIFY2(text.contains(option), option);
}

void BatchCommandTest::wrongUsageWritesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no output folder") << QStringList{"PHOTO"} << "give the output folder with -o DIR";
    QTest::newRow("no files") << QStringList{"-o", "OUT"} << "give the files or folders to save";
    QTest::newRow("unknown option") << QStringList{"--size", "5", "-o", "OUT", "PHOTO"} << "Unknown option 'size'";
    QTest::newRow("two size rules") << QStringList{"--width", "5", "--height", "5", "-o", "OUT", "PHOTO"}
                                    << "give one of --shorter, --longer, --width, --height and --percent";
    QTest::newRow("not a number") << QStringList{"--width", "wide", "-o", "OUT", "PHOTO"}
                                  << "--width takes a whole number, not \"wide\"";
    QTest::newRow("quality and size in KB") << QStringList{"--quality", "80", "--under-kb", "50", "-o", "OUT", "PHOTO"}
                                            << "give --quality or --under-kb, not both";
    QTest::newRow("quality beyond 100") << QStringList{"--quality", "101", "-o", "OUT", "PHOTO"}
                                        << "the quality must be from 0 to 100";
    QTest::newRow("percent beyond 100") << QStringList{"--percent", "150", "-o", "OUT", "PHOTO"}
                                        << "the percentage must be from 1 to 100";
    QTest::newRow("unknown clash choice") << QStringList{"--on-clash", "overwrite", "-o", "OUT", "PHOTO"}
                                          << "--on-clash takes number, skip or replace, not \"overwrite\"";
    QTest::newRow("unknown format") << QStringList{"--format", "bmp", "-o", "OUT", "PHOTO"}
                                    << "--format takes jpeg, webp, avif, jxl or png, not \"bmp\"";
    QTest::newRow("a folder in the name") << QStringList{"--name", "x/{name}", "-o", "OUT", "PHOTO"}
                                          << "the name pattern cannot hold a folder";
}

// Usage errors say what is wrong and how to learn more, exit 2, and make not even
// the output folder.
void BatchCommandTest::wrongUsageWritesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir parent;
    const QString out = parent.filePath("out");
    arguments.replaceInStrings("OUT", out);
    arguments.replaceInStrings("PHOTO", landscape);
    const Run wrong = run(arguments);
    QCOMPARE(wrong.status, 2);
    QCOMPARE(wrong.out, QStringList());
    QCOMPARE(wrong.err, "fennick-batch: " + message + ".\nTry \"fennick-batch --help\" for the options.\n");
    QVERIFY(!QFileInfo::exists(out));
}

void BatchCommandTest::everyFileSaved()
{
    QTemporaryDir out;
    const Run saved = run({"-o", out.path(), landscape, portrait});
    QCOMPARE(saved.status, 0);
    QCOMPARE(saved.err, QString()); // no terminal, no progress line
    QCOMPARE(saved.out.size(), 3);
    QVERIFY2(saved.out.at(0).startsWith(landscape + " (1600 X 1200, ") &&
                 saved.out.at(0).contains(" -> " + out.filePath("landscape.jpg") + " (600 X 450, "),
             qPrintable(saved.out.at(0)));
    QVERIFY2(saved.out.at(1).contains(" -> " + out.filePath("portrait.jpg") + " (450 X 600, "),
             qPrintable(saved.out.at(1)));
    const qint64 after = QFileInfo(out.filePath("landscape.jpg")).size() + QFileInfo(out.filePath("portrait.jpg")).size();
    QVERIFY2(saved.out.at(2).startsWith("Saved 2 of 2 files to " + out.path() + ". ") &&
                 saved.out.at(2).contains(", " + byteSizeText(after) + " after: "),
             qPrintable(saved.out.at(2)));
}

// A file not saved says why on its line, and the status is 1.
void BatchCommandTest::someNotSaved()
{
    QTemporaryDir out;
    const QString broken = dir.filePath("broken.jpg");
    QVERIFY(fixtures::writeFile(broken, "not a picture"));
    const Run some = run({"-o", out.path(), landscape, broken});
    QCOMPARE(some.status, 1);
    QCOMPARE(some.out.size(), 3);
    QVERIFY2(some.out.at(1).startsWith(broken + ": not saved: could not be read: "), qPrintable(some.out.at(1)));
    QVERIFY(some.out.at(2).startsWith("Saved 1 of 2 files to "));

    // Skipped as taken is not saved either.
    const Run skipped = run({"--on-clash", "skip", "-o", out.path(), landscape});
    QCOMPARE(skipped.status, 1);
    QCOMPARE(skipped.out.first(), landscape + ": not saved: skipped: landscape.jpg is taken");
}

// A file cut short: the engine's own words stand under its line with --verbose, and
// never reach the terminal raw.
void BatchCommandTest::engineWordsOnlyWhenVerbose()
{
    QTemporaryDir out;
    const QString cut = dir.filePath("cut.jpg");
    const QByteArray whole = fixtures::fileBytes(landscape);
    QVERIFY(fixtures::writeFile(cut, whole.left(whole.size() / 2)));

    const Run quiet = run({"-o", out.path(), cut});
    QCOMPARE(quiet.status, 1);
    QCOMPARE(quiet.out.size(), 2);
    QVERIFY2(quiet.out.first().startsWith(cut + ": not saved: could not be read: "), qPrintable(quiet.out.first()));
    QVERIFY2(quiet.err.isEmpty(), qPrintable(quiet.err));

    const Run verbose = run({"--verbose", "-o", out.path(), cut});
    QCOMPARE(verbose.status, 1);
    QCOMPARE(verbose.out.first(), quiet.out.first());
    QVERIFY2(verbose.out.size() > 2, qPrintable(verbose.out.join('\n')));
    for (const QString &detail : verbose.out.mid(1, verbose.out.size() - 2))
        QVERIFY2(detail.startsWith("    ") && !detail.trimmed().isEmpty(), qPrintable(detail));
    QVERIFY2(verbose.err.isEmpty(), qPrintable(verbose.err));
}

// Size, name, subfolders and metadata all reach the files written.
void BatchCommandTest::optionsReachTheEngine()
{
    QTemporaryDir top, out;
    QVERIFY(QDir(top.path()).mkpath("trip/day1"));
    QVERIFY(fixtures::writeFile(top.filePath("trip/day1/camera.jpg"),
                                fixtures::withCameraExif(fixtures::jpegBytes(fixtures::quarteredImage(QSize(1000, 500))))));
    const Run saved = run({"--longer", "300", "--quality", "70", "--name", "{name}-{width}x{height}",
                           "--keep-subfolders", "--remove-metadata", "-o", out.path(), top.path()});
    QCOMPARE(saved.status, 0);
    const QString written = out.filePath("trip/day1/camera-300x150.jpg");
    QCOMPARE(fixtures::imageSizeOf(written), QSize(300, 150));
    QCOMPARE(fixtures::metadataFields(fixtures::fileBytes(written)).filter("exif"), QStringList());

    const Run small = run({"--width", "4000", "--never-enlarge", "--on-clash", "replace", "-o", out.path(), landscape});
    QCOMPARE(small.status, 0);
    QCOMPARE(fixtures::imageSizeOf(out.filePath("landscape.jpg")), QSize(1600, 1200));

    const Run webp = run({"--shorter", "450", "--format", "webp", "-o", out.path(), landscape});
    QCOMPARE(webp.status, 0);
    QVERIFY(fixtures::looksLike(fixtures::fileBytes(out.filePath("landscape.webp")), OutputFormat::WebP));
    QCOMPARE(readImage(out.filePath("landscape.webp")).size(), QSize(600, 450));
}

void BatchCommandTest::unwritableFolder()
{
    QTemporaryDir parent;
    const QString file = parent.filePath("a file");
    QVERIFY(fixtures::writeFile(file, "x"));
    const Run refused = run({"-o", file, landscape});
    QCOMPARE(refused.status, 1);
    QCOMPARE(refused.err, "fennick-batch: cannot save: " + file + " is not a folder.\n");
    QCOMPARE(refused.out, QStringList());
}

QTEST_MAIN(BatchCommandTest)
#include "tst_batchcommand.moc"
