// fennick-batch's runs: the lines it prints, its exit statuses, and where it writes.
#include <QtTest>

#include "batchcommandfixture.h"

class BatchOutputLinesTest : public BatchCommandFixture
{
    Q_OBJECT

private slots:
    void besideEachOriginal();
    void everyFileSaved();
    void someNotSaved();
    void engineWordsOnlyWhenVerbose();
    void unwritableFolder();
    void relativePaths();
    void outputInsideInputRunTwice();
    void budgetForAThumbnailFails();
    void maxMemoryRaisesTheBudget();
    void nothingSavedMakesNoFolder();
    void controlCharactersInNamesEscaped();
    void outputsOfOneNameRefusedBeforeAnyWrite();
};

// Each file beside its original, in the original's folder, under the pattern's name;
// no -o needed.
void BatchOutputLinesTest::besideEachOriginal()
{
    QTemporaryDir first, second;
    const QString a = fixtures::jpegIn(first, "a.jpg", QSize(800, 600));
    const QString b = fixtures::jpegIn(second, "b.jpg", QSize(600, 800));
    const Run saved = run({"--beside", "--name", "{name}-small", "-w", "200", a, b});
    QCOMPARE(saved.status, 0);
    QCOMPARE(saved.out.size(), 3);
    QVERIFY2(saved.out.at(0).contains(" -> " + first.filePath("a-small.jpg")), qPrintable(saved.out.at(0)));
    QCOMPARE(fixtures::imageSizeOf(first.filePath("a-small.jpg")), QSize(200, 150));
    QCOMPARE(fixtures::imageSizeOf(second.filePath("b-small.jpg")), QSize(200, 267));
    QCOMPARE(fixtures::imageSizeOf(a), QSize(800, 600));
}

void BatchOutputLinesTest::everyFileSaved()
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
void BatchOutputLinesTest::someNotSaved()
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
    QCOMPARE(skipped.out, (QStringList{landscape + ": skipped: the name is taken", "Saved 0 of 1 file to " + out.path() + "."}));
}

// A file cut short: the engine's own words stand under its line with --verbose, and
// never reach the terminal raw.
void BatchOutputLinesTest::engineWordsOnlyWhenVerbose()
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

    // Data overwritten inside the picture makes the engine warn as it decodes
    // ("error in tile"): never on the terminal.
    const QString corrupt = dir.filePath("corrupt.jpg");
    QByteArray damaged = fixtures::fileBytes(fixtures::noisyJpegIn(dir, "to corrupt.jpg", QSize(1600, 1200)));
    damaged.replace(damaged.size() / 2, 400, QByteArray(400, '\0'));
    QVERIFY(fixtures::writeFile(corrupt, damaged));
    const Run warned = run({"-o", out.path(), corrupt});
    QVERIFY2(warned.err.isEmpty(), qPrintable(warned.err));
}

void BatchOutputLinesTest::unwritableFolder()
{
    QTemporaryDir parent;
    const QString file = parent.filePath("a file");
    QVERIFY(fixtures::writeFile(file, "x"));
    const Run refused = run({"-o", file, landscape});
    QCOMPARE(refused.status, 1);
    QCOMPARE(refused.err, "fennick-batch: cannot save: " + file + " is not a folder.\n");
    QCOMPARE(refused.out, QStringList());
}

// Files, folders and the output folder given relative to the working folder.
void BatchOutputLinesTest::relativePaths()
{
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath("in/trip"));
    fixtures::jpegIn(work, "in/a.jpg", QSize(800, 600));
    fixtures::jpegIn(work, "in/trip/b.jpg", QSize(800, 600));
    fixtures::jpegIn(work, "c.jpg", QSize(800, 600));
    const Run saved = run({"--keep-subfolders", "-o", "out", "in", "./c.jpg"}, work.path());
    QCOMPARE(saved.status, 0);
    QCOMPARE(saved.out.size(), 4);
    QVERIFY2(saved.out.at(0).startsWith("in/a.jpg (800 X 600, "), qPrintable(saved.out.at(0)));
    QVERIFY2(saved.out.at(0).contains(" -> out/a.jpg (600 X 450, "), qPrintable(saved.out.at(0)));
    for (const char *written : {"out/a.jpg", "out/trip/b.jpg", "out/c.jpg"})
        QCOMPARE(fixtures::imageSizeOf(work.filePath(written)), QSize(600, 450));
}

// The output folder inside the folder given: each run takes the same pictures,
// never the earlier run's outputs, and says why.
void BatchOutputLinesTest::outputInsideInputRunTwice()
{
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath("in"));
    fixtures::jpegIn(work, "in/a.jpg", QSize(800, 600));
    fixtures::jpegIn(work, "in/b.jpg", QSize(800, 600));
    for (int time = 1; time <= 2; ++time) {
        const Run saved = run({"-o", "in/small", "in"}, work.path());
        QCOMPARE(saved.status, 0);
        QCOMPARE(saved.out.size(), 3);
        QVERIFY2(saved.out.at(2).startsWith("Saved 2 of 2 files to in/small."), qPrintable(saved.out.at(2)));
        // The second time, the first run's outputs are left out as Fennick's own, too.
        const QString ours = time == 2 ? "fennick-batch: 2 files Fennick made were left out.\n" : "";
        QCOMPARE(saved.err, ours + "fennick-batch: The output folder in/small lies inside the folder in: the files "
                                   "in it are not taken as pictures to save.\n");
    }
    QCOMPARE(QDir(work.filePath("in/small")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"a (2).jpg", "a.jpg", "b (2).jpg", "b.jpg"}));
}

void BatchOutputLinesTest::budgetForAThumbnailFails()
{
    QTemporaryDir out;
    const Run tiny = run({"--under-kb", "1", "-o", out.path(), landscape});
    QCOMPARE(tiny.status, 1);
    static const QRegularExpression line("^.*: not saved: 1 KB needs (\\d+) × (\\d+) pixels$");
    const QRegularExpressionMatch match = line.match(tiny.out.first());
    QVERIFY2(match.hasMatch(), qPrintable(tiny.out.first()));
    QVERIFY(qMax(match.captured(1).toInt(), match.captured(2).toInt()) < 200);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
}

// No file saved, no folder made: a missing output folder appears with its first file.
// A lossless recode holds all of a JPEG's coefficients: within a budget lower than
// that the file is refused with the figure, and a budget raised saves it.
void BatchOutputLinesTest::maxMemoryRaisesTheBudget()
{
    const QString out = dir.filePath("memory");
    const Run tight = run({"--lossless", "--max-memory", "2M", "-o", out, landscape});
    QCOMPARE(tight.status, 1);
    QVERIFY2(tight.out.join('\n').contains("of memory, more than the 2.00 MB allowed"), qPrintable(tight.out.join('\n')));
    QVERIFY(!QFileInfo::exists(out + "/landscape.jpg"));
    const Run raised = run({"--lossless", "--max-memory", "64M", "-o", out, landscape});
    QCOMPARE(raised.status, 0);
    QVERIFY(QFileInfo::exists(out + "/landscape.jpg"));
}

void BatchOutputLinesTest::nothingSavedMakesNoFolder()
{
    QTemporaryDir parent;
    const QString out = parent.filePath("new");
    const QString broken = dir.filePath("broken for new.jpg");
    QVERIFY(fixtures::writeFile(broken, "not a picture"));
    const Run none = run({"-o", out, broken});
    QCOMPARE(none.status, 1);
    QCOMPARE(none.out.last(), "Saved 0 of 1 file to " + out + ".");
    QVERIFY(!QFileInfo::exists(out));
    QCOMPARE(run({"-o", out, broken, landscape}).status, 1);
    QVERIFY(QFileInfo(out + "/landscape.jpg").isFile());
}

// A name holding a newline or an escape stays on its one line, written out.
void BatchOutputLinesTest::controlCharactersInNamesEscaped()
{
    QTemporaryDir in, out;
    const QString strange = fixtures::jpegIn(in, "two\nlines\x1b[31m.jpg", QSize(800, 600));
    const Run saved = run({"-o", out.path(), strange});
    QCOMPARE(saved.status, 0);
    QCOMPARE(saved.out.size(), 2);
    QVERIFY2(saved.out.first().startsWith(in.path() + "/two\\nlines\\x1b[31m.jpg (800 X 600"), qPrintable(saved.out.first()));
    QVERIFY2(saved.out.first().contains(" -> " + out.path() + "/two\\nlines\\x1b[31m.jpg (600 X 450"),
             qPrintable(saved.out.first()));
}

void BatchOutputLinesTest::outputsOfOneNameRefusedBeforeAnyWrite()
{
    QTemporaryDir out;
    const Run clash = run({"--preset", "E-mail", "--preset", "Chat", "--name", "{name}", "-o", out.filePath("clash"),
                           landscape},
                          QString(), withPresets(""));
    QCOMPARE(clash.status, 2);
    QVERIFY2(clash.err.contains("E-mail and Chat would write files of the same names in the same folder"),
             qPrintable(clash.err));
    QVERIFY(!QFileInfo::exists(out.filePath("clash")));
}

QTEST_MAIN(BatchOutputLinesTest)
#include "tst_batchoutputlines.moc"
