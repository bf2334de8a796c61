// fennick-batch as a user runs it: its usage, exit statuses and the lines it prints;
// and both programs' help and version where there is no display.
#include <QtEndian>
#include <QtTest>

#include "batchreport.h"
#include "fennickversion.h"
#include "equallook.h"
#include "fixtures.h"
#include "imageengine.h"
#include "imagefile.h"

// Runs the command-line program as a child process and judges it from outside: by its exit status,
// the lines on both output streams, and the files and folders it leaves. A slot whose name ends in
// _data fills a table, and the slot of the same name without the ending runs once for each row.
// initTestCase makes two pictures that the tests share, so a test must leave those files
// unchanged. The statuses expected are 0 when the work was done, 1 when something could not be
// saved, and 2 when the command line was refused.
class BatchCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void help();
    void helpAndVersionWithoutDisplay_data();
    void helpAndVersionWithoutDisplay();
    void wrongUsageWritesNothing_data();
    void wrongUsageWritesNothing();
    void mistypedOptionAdvised_data();
    void mistypedOptionAdvised();
    void habitualForms_data();
    void habitualForms();
    void qualityIsTheLookOfJpeg_data();
    void qualityIsTheLookOfJpeg();
    void presetQualityOnItsOwnScale();
    void besideEachOriginal();
    void everyFileSaved();
    void someNotSaved();
    void engineWordsOnlyWhenVerbose();
    void optionsReachTheEngine();
    void shapeOptions_data();
    void shapeOptions();
    void fewerColours_data();
    void fewerColours();
    void unwritableFolder();
    void relativePaths();
    void outputInsideInputRunTwice();
    void enlargesOnlyWhenAsked();
    void budgetForAThumbnailFails();
    void maxMemoryRaisesTheBudget();
    void nothingSavedMakesNoFolder();
    void controlCharactersInNamesEscaped();
    void germanHelp();
    void presetAloneRepeatedAndChanged();
    void listPresets();
    void unknownPresetNamesThoseThatExist();
    void outputsOfOneNameRefusedBeforeAnyWrite();

private:
    // An environment whose presets file is the test's own, holding presetsIni.
    QProcessEnvironment withPresets(const QByteArray &presetsIni);
    // What one finished process left behind, copied out so that it outlives the QProcess.
    struct Run
    {
        // Stays -1 when the program did not finish in time or ended by a crash, so it cannot pass
        // for the 0, 1 or 2 a test expects.
        int status = -1;
        // Standard output split into lines with empty ones dropped, so a count of lines is a count
        // of printed, non-empty lines.
        QStringList out;
        // Kept as one string, so that a test can compare the exact text with its newlines.
        QString err;
    };
    // With no folder given, the child starts in this process's own working folder. The environment
    // is replaced as a whole, so a caller who wants one variable changed passes a full copy with
    // the change.
    Run run(const QStringList &arguments, const QString &folder = QString(),
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
            const QString &program = QStringLiteral(FENNICK_BATCH));
    // Shared by the whole run and removed with the test object. Some tests add their own damaged
    // or small pictures here, under names that must not collide with each other or with the two
    // shared pictures.
    QTemporaryDir dir;
    // Both have sides in the ratio 4:3, one lying and one standing, so the size rules give
    // different sides to scale: a shorter side of 450 makes 600 x 450 of the first and 450 x 600
    // of the second.
    QString landscape, portrait;
};

// Starts the program, waits for its end and only then reads its output, which QProcess has
// buffered meanwhile. The arguments go straight to the program with no shell between, so spaces,
// braces and control characters arrive as written.
BatchCommandTest::Run BatchCommandTest::run(const QStringList &arguments, const QString &folder,
                                             const QProcessEnvironment &environment, const QString &program)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    // This is also false when the program could not be started at all. Either way the result goes
    // back with status -1 and no output, so the caller's first comparison fails instead of the
    // test hanging.
    if (!process.waitForFinished(60000)) {
        process.kill();
        return result;
    }
    // After a crash the exit code means nothing, so it is not passed on.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // The last line ends in a newline, which would otherwise add an empty entry and put the counts
    // and last() off by one.
    result.out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Qt Test calls this before the first test function, and a failure here keeps the others from
// running, so they may rely on both pictures being there.
void BatchCommandTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
    landscape = fixtures::jpegIn(dir, "landscape.jpg", QSize(1600, 1200));
    portrait = fixtures::jpegIn(dir, "portrait.jpg", QSize(1200, 1600));
}

// Looks for pieces of the help text rather than comparing it whole, so options may be reordered or
// described anew, while a renamed option or value name fails.
void BatchCommandTest::help()
{
    const Run help = run({"--help"});
    QCOMPARE(help.status, 0);
    const QString text = help.out.join('\n');
    // Some options stand here twice: "--quality <Q>" shows that the option is there, and "-q,
    // --quality <Q>" that its letter stands directly before it. The message given to QVERIFY2
    // names the entry that is lacking.
    for (const char *option : {"--shorter <N>", "--longer <N>", "--width <N>", "--height <N>", "--percent <P>",
                               "--quality <Q>", "--under-kb <N>", "--enlarge", "--name <PATTERN>",
                               "--keep-subfolders", "--on-clash <number|skip|replace>", "--remove-metadata",
                               "--colours <N>", "--if-larger <copy|skip|save>", "--lossless", "--max-memory <N>",
                               "-o, --output <DIR>", "--preset <NAME>", "--list-presets", "--verbose", "--version",
                               "-q, --quality <Q>", "-w, --width <N>", "-l, --longer <N>",
                               "-f, --format <jpeg|webp|avif|jxl|png>", "--size <WxH>", "--quality-as-is", "--beside",
                               "--shape <W:H>", "--box <WxH>", "--fill", "--pad", "--anchor <WHERE>",
                               "--rotate <90|180|270>", "--flip <h|v>", "--trim"})
        QVERIFY2(text.contains(option), option);
    for (const char *format : {"JPEG", "WebP", "AVIF", "JPEG XL", "PNG"})
        QVERIFY2(text.contains(format), format);
    // The word JPEG itself must be there, as checked above. What must not return is wording that
    // ties the files or the quality to that one format.
    QVERIFY(!text.contains("JPEGs"));
    QVERIFY(!text.contains("JPEG quality"));
    const Run version = run({"--version"});
    QCOMPARE(version.status, 0);
    // Comparing the whole list also shows that nothing is printed besides this one line.
    QCOMPARE(version.out, QStringList{"fennick-batch " FENNICK_VERSION});
}

// Rows for both programs with the short and long spellings of help and version. The expected first
// line is written with the same macro that starts the program, because the usage line repeats the
// program as it was called.
void BatchCommandTest::helpAndVersionWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("firstLine");
    for (const char *option : {"--help", "-h"}) {
        QTest::newRow(qPrintable(QString("fennick %1").arg(option))) << FENNICK_PROGRAM << option << "Usage: " FENNICK_PROGRAM " [options] [files...]";
        QTest::newRow(qPrintable(QString("fennick-batch %1").arg(option))) << FENNICK_BATCH << option << "Usage: " FENNICK_BATCH " [options] FILE|FOLDER...";
    }
    QTest::newRow("fennick --help-all") << FENNICK_PROGRAM << "--help-all" << "Usage: " FENNICK_PROGRAM " [options] [files...]";
    QTest::newRow("fennick-batch --help-all") << FENNICK_BATCH << "--help-all" << "Usage: " FENNICK_BATCH " [options] FILE|FOLDER...";
    // The version line begins with a fixed name, not with the path of the program, so the macros
    // for the paths do not appear in the expected text here.
    for (const char *option : {"--version", "-v"}) {
        QTest::newRow(qPrintable(QString("fennick %1").arg(option))) << FENNICK_PROGRAM << option << "Fennick " FENNICK_VERSION;
        QTest::newRow(qPrintable(QString("fennick-batch %1").arg(option))) << FENNICK_BATCH << option << "fennick-batch " FENNICK_VERSION;
    }
}

// Over SSH, or before a desktop runs: no display, and no platform named.
void BatchCommandTest::helpAndVersionWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(QString, firstLine);
    // A copy to cut down: the environment of the test process itself stays as it is for the tests
    // that follow.
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        bare.remove(name);
    // Where a session has one, as over SSH; the display's help asks for it.
    const QTemporaryDir runtime;
    bare.insert("XDG_RUNTIME_DIR", runtime.path());
    // The expected first lines are English, so the language is set here instead of being taken
    // from the machine. LC_ALL has to go because it would override LANG.
    bare.insert("LANGUAGE", "en");
    bare.insert("LANG", "C.UTF-8");
    bare.remove("LC_ALL");
    const Run answer = run({option}, QString(), bare, program);
    QCOMPARE(answer.status, 0);
    // Checked before first() is called, which must not be used on an empty list. On failure the
    // message shows what the program said on the error stream instead.
    QVERIFY2(!answer.out.isEmpty(), qPrintable(answer.err));
    QCOMPARE(answer.out.first(), firstLine);
    // A warning about a display or a platform would land here, so even a correct answer fails if
    // it comes with one.
    QCOMPARE(answer.err, QString());
    // The first test takes in --help and --help-all, the second the letter -h. The version rows
    // match neither, as their answer lists no options.
    if (option.startsWith("--h") || option == "-h")
        QVERIFY(answer.out.join('\n').contains("-v, --version"));
}

// Each row is a command line and the complaint expected of it, without the program's name before
// it and the full stop after it, which the test adds. PHOTO and OUT stand for paths that exist
// only once the test runs.
void BatchCommandTest::wrongUsageWritesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no output folder") << QStringList{"PHOTO"} << "give the output folder with -o DIR, or --beside";
    QTest::newRow("no files") << QStringList{"-o", "OUT"} << "give the files or folders to save";
    // A word near no option at all gets no suggestion. The wording differs from the answer to the
    // one-dash form in mistypedOptionAdvised_data: a capital letter, and the name in quotes
    // without its dashes.
    QTest::newRow("unknown option") << QStringList{"--xyzzy", "5", "-o", "OUT", "PHOTO"} << "Unknown option 'xyzzy'";
    // A width and a height together are refused rather than read as a box; --size is the option
    // that takes both.
    QTest::newRow("two size rules") << QStringList{"--width", "5", "--height", "5", "-o", "OUT", "PHOTO"}
                                    << "give one of --shorter, --longer, --width, --height, --percent and --size";
    QTest::newRow("a box and a side") << QStringList{"--size", "800x600", "-w", "5", "-o", "OUT", "PHOTO"}
                                      << "give one of --shorter, --longer, --width, --height, --percent and --size";
    // Half a box cannot be read as a size, so the whole form is explained. In the next row 0x600
    // can be read, but one side is out of range, and so the complaint is about the value.
    QTest::newRow("a box of one side") << QStringList{"--size", "800x", "-o", "OUT", "PHOTO"}
                                       << "--size takes a width and height, such as 800x600, or a percentage, not \"800x\"";
    QTest::newRow("an empty box") << QStringList{"--size", "0x600", "-o", "OUT", "PHOTO"}
                                  << "the size must be at least 1 pixel";
    // The sign is accepted and the range still applies: the row further down with a plain 150
    // expects the same message.
    QTest::newRow("percent sign beyond 100") << QStringList{"--percent", "150%", "-o", "OUT", "PHOTO"}
                                             << "the percentage must be from 1 to 100";
    QTest::newRow("beside and a folder") << QStringList{"--beside", "--name", "{name}-small", "-o", "OUT", "PHOTO"}
                                         << "give -o DIR or --beside, not both";
    // With no pattern given, the output would bear the original's own name in the original's own
    // folder. This row and the next expect the same answer, whether {name} is implied or written
    // out.
    QTest::newRow("beside under the original's name")
        << QStringList{"--beside", "PHOTO"}
        << "--beside would write over each original: give a --name pattern other than {name}, such as {name}-small";
    QTest::newRow("beside under {name} given") << QStringList{"--beside", "--name", "{name}", "PHOTO"}
                                               << "--beside would write over each original: give a --name pattern "
                                                  "other than {name}, such as {name}-small";
    // With no preset chosen, {preset} stands for nothing, so this pattern comes down to {name}
    // although it looks different. The check therefore has to judge what the pattern yields and
    // not its spelling.
    QTest::newRow("beside under {name} with no preset to fill in")
        << QStringList{"--beside", "--name", "{preset}{name}", "PHOTO"}
        << "beside each original, the name pattern must differ from {name} or a folder be given";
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
    QTest::newRow("colours not a number") << QStringList{"--format", "png", "--colours", "many", "-o", "OUT", "PHOTO"}
                                          << "--colours takes a number from 2 to 256, not \"many\"";
    // 1 and 257 lie just outside the range on either side. The ends themselves, 2 and 256, are
    // shown to work in fewerColours_data.
    QTest::newRow("one colour") << QStringList{"--format", "png", "--colours", "1", "-o", "OUT", "PHOTO"}
                                << "--colours takes a number from 2 to 256, not \"1\"";
    QTest::newRow("257 colours") << QStringList{"--format", "png", "--colours", "257", "-o", "OUT", "PHOTO"}
                                 << "--colours takes a number from 2 to 256, not \"257\"";
    // The number is in range here and in the next row, so the refusal can only come from the
    // format: none given, and then one that is not PNG.
    QTest::newRow("colours without a format") << QStringList{"--colours", "16", "-o", "OUT", "PHOTO"}
                                              << "--colours is for PNG files: give it with --format png";
    QTest::newRow("colours for WebP") << QStringList{"--format", "webp", "--colours", "16", "-o", "OUT", "PHOTO"}
                                      << "--colours is for PNG files: give it with --format png";
    QTest::newRow("colours and size in KB")
        << QStringList{"--format", "png", "--colours", "16", "--under-kb", "50", "-o", "OUT", "PHOTO"}
        << "give --colours or --under-kb, not both";
    QTest::newRow("colours and lossless") << QStringList{"--format", "png", "--colours", "16", "--lossless", "-o", "OUT", "PHOTO"}
                                          << "--lossless writes JPEG and PNG files as they are, or JPEG XL with --format jxl";
    QTest::newRow("memory not a size") << QStringList{"--max-memory", "lots", "-o", "OUT", "PHOTO"}
                                       << "--max-memory takes a size such as 512M or 4G, not \"lots\"";
    QTest::newRow("a folder in the name") << QStringList{"--name", "x/{name}", "-o", "OUT", "PHOTO"}
                                          << "the name pattern cannot hold a folder";
    QTest::newRow("a bad ratio") << QStringList{"--shape", "4", "-o", "OUT", "PHOTO"}
                                 << "--shape takes a ratio W:H of whole numbers, such as 4:5, not \"4\"";
    // Two whole numbers, yet a side of zero makes no shape, so this gets the same answer as a
    // ratio with one number missing.
    QTest::newRow("a ratio of nothing") << QStringList{"--shape", "1:0", "-o", "OUT", "PHOTO"}
                                        << "--shape takes a ratio W:H of whole numbers, such as 4:5, not \"1:0\"";
    QTest::newRow("a bad box") << QStringList{"--box", "1080", "-o", "OUT", "PHOTO"}
                               << "--box takes a size WxH in pixels, such as 1080x1080, not \"1080\"";
    QTest::newRow("a box and a size rule") << QStringList{"--box", "10x10", "--width", "5", "-o", "OUT", "PHOTO"}
                                           << "--box is a size and a shape of its own: give no other size or --shape with it";
    QTest::newRow("fill without a box") << QStringList{"--fill", "-o", "OUT", "PHOTO"}
                                        << "--fill needs a shape to fill: give --shape W:H or --box WxH";
    // The colour is joined on with an equals sign because --pad may also stand alone, as in the
    // next row. A separate word after it could not be told from a file to save.
    QTest::newRow("pad without a box") << QStringList{"--pad=red", "-o", "OUT", "PHOTO"}
                                       << "--pad needs a shape to fill: give --shape W:H or --box WxH";
    QTest::newRow("fill and pad") << QStringList{"--fill", "--pad", "--box", "5x5", "-o", "OUT", "PHOTO"}
                                  << "give --fill or --pad, not both";
    QTest::newRow("pad, lossless") << QStringList{"--pad", "--box", "5x5", "--lossless", "-o", "OUT", "PHOTO"}
                                   << "--pad adds pixels and cannot be --lossless";
    QTest::newRow("pad of no colour") << QStringList{"--pad=sky", "--box", "5x5", "-o", "OUT", "PHOTO"}
                                      << "--pad takes a colour, such as white or #202020, not \"sky\"";
    QTest::newRow("an unknown anchor")
        << QStringList{"--fill", "--box", "5x5", "--anchor", "middle", "-o", "OUT", "PHOTO"}
        << "--anchor takes one of centre|top|bottom|left|right|top-left|top-right|bottom-left|bottom-right|"
           "interesting, not \"middle\"";
    // The anchor is a known one and a box is given; what is wrong is that without --fill nothing
    // is cut, so the option would have no effect.
    QTest::newRow("an anchor without fill") << QStringList{"--box", "5x5", "--anchor", "top", "-o", "OUT", "PHOTO"}
                                            << "--anchor says where --fill cuts: give it with --fill";
    QTest::newRow("a turn of 45") << QStringList{"--rotate", "45", "-o", "OUT", "PHOTO"}
                                  << "--rotate takes 90, 180 or 270, not \"45\"";
    QTest::newRow("trim without lossless") << QStringList{"--rotate", "90", "--trim", "-o", "OUT", "PHOTO"}
                                           << "--trim is for turns without loss: give it with --lossless";
    // A box asks for a scaled picture, which --lossless cannot give. A ratio with --fill is
    // allowed, as that only cuts; shapeOptions_data has such a row.
    QTest::newRow("a lossless box") << QStringList{"--lossless", "--box", "50x50", "-o", "OUT", "PHOTO"}
                                    << "a lossless file is turned, flipped or filled to a shape at its own size: "
                                       "give no box, padding or interesting part";
    QTest::newRow("a flip sideways") << QStringList{"--flip", "x", "-o", "OUT", "PHOTO"}
                                     << "--flip takes h or v, not \"x\"";
}

// Usage errors say what is wrong and how to learn more, exit 2, and make not even
// the output folder.
void BatchCommandTest::wrongUsageWritesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The parent folder exists and the output folder inside it does not, so finding it afterwards
    // would prove that the refused run had made it.
    QTemporaryDir parent;
    const QString out = parent.filePath("out");
    // This replaces the letters wherever they occur in an argument, so a new row must not use OUT
    // or PHOTO in capitals for anything else.
    arguments.replaceInStrings("OUT", out);
    arguments.replaceInStrings("PHOTO", landscape);
    const Run wrong = run(arguments);
    QCOMPARE(wrong.status, 2);
    QCOMPARE(wrong.out, QStringList());
    // The whole error text is compared, so a second complaint or a stray warning fails as well.
    QCOMPARE(wrong.err, "fennick-batch: " + message + ".\nTry \"fennick-batch --help\" for the options.\n");
    QVERIFY(!QFileInfo::exists(out));
}

// Near misses and the option they should be taken for. A message that ends in a question mark is
// complete; to the others the test adds a full stop.
void BatchCommandTest::mistypedOptionAdvised_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("two letters swapped") << QStringList{"--lonegr", "300"} << "unknown option --lonegr: did you mean --longer?";
    // The value is attached to the misspelt name and must be cut off before the name is compared
    // and repeated in the answer.
    QTest::newRow("a letter left out") << QStringList{"--qualty=80"} << "unknown option --qualty: did you mean --quality?";
    QTest::newRow("a letter left out of a long name")
        << QStringList{"--remove-metdata"} << "unknown option --remove-metdata: did you mean --remove-metadata?";
    QTest::newRow("another tool's word") << QStringList{"-resize", "50%"} << "unknown option -resize: did you mean --size?";
    QTest::newRow("a long name after one dash") << QStringList{"-quality", "80"}
                                                << "unknown option -quality: did you mean --quality?";
    QTest::newRow("one dash, near nothing") << QStringList{"-xyzzy"} << "unknown option -xyzzy";
    // A letter may have its value joined on, so -f takes the rest, robnicate, as its format. The
    // message names that bad value and adds how the word was read, since a user who meant a long
    // option would not recognise it.
    QTest::newRow("one dash, read as a letter and its value")
        << QStringList{"-frobnicate"}
        << "--format takes jpeg, webp, avif, jxl or png, not \"robnicate\"; -frobnicate is read as -f robnicate: a "
           "long option takes two dashes";
    // Read in the same way as -q with the value 80x, but here the complaint about the number is
    // enough and no hint about two dashes is expected.
    QTest::newRow("one dash, a letter and a mistyped value")
        << QStringList{"-q80x"} << "--quality takes a whole number, not \"80x\"";
    QTest::newRow("after a valid option") << QStringList{"-q", "80", "--widht", "300"}
                                          << "unknown option --widht: did you mean --width?";
    // The word -resize-{name} is the value of --name, although it begins like the mistyped -resize
    // above. The search for a wrong option has to step over the values of valid ones and report
    // --hieght.
    QTest::newRow("after a value that starts with a dash")
        << QStringList{"--name", "-resize-{name}", "--hieght", "300"} << "unknown option --hieght: did you mean --height?";
}

// A mistyped option is answered with the one meant, not a list of its letters.
void BatchCommandTest::mistypedOptionAdvised()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir parent;
    // The output folder and a real picture are added to every row, so that the mistyped option is
    // the one thing wrong with the command line.
    const Run wrong = run(arguments << "-o" << parent.filePath("out") << landscape);
    QCOMPARE(wrong.status, 2);
    QCOMPARE(wrong.out, QStringList());
    const QString ending = message.endsWith('?') ? QString() : QString(".");
    QCOMPARE(wrong.err, "fennick-batch: " + message + ending + "\nTry \"fennick-batch --help\" for the options.\n");
    QVERIFY(!QFileInfo::exists(parent.filePath("out")));
}

// Expected sizes follow from the 1600 x 1200 picture, or its upright twin. Width 400 is a quarter,
// hence 400 x 300; a longer side of 500 on the upright one is 500/1600, hence 375 x 500. Rows
// without a size rule get the default, a shorter side of 450.
void BatchCommandTest::habitualForms_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("portraitSource");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QSize>("size");
    QTest::newRow("-q and -w") << QStringList{"-q", "80", "-w", "400"} << false << "landscape.jpg" << QSize(400, 300);
    QTest::newRow("-l") << QStringList{"-l", "500"} << true << "portrait.jpg" << QSize(375, 500);
    QTest::newRow("-f") << QStringList{"-f", "webp"} << false << "landscape.webp" << QSize(600, 450);
    QTest::newRow("-q80, written on") << QStringList{"-q80"} << false << "landscape.jpg" << QSize(600, 450);
    // The box is a limit for both sides, so the smaller factor counts: 300/1600 is 0.1875 and
    // 300/1200 is 0.25, which gives 300 x 225.
    QTest::newRow("a square box") << QStringList{"--size", "300x300"} << false << "landscape.jpg" << QSize(300, 225);
    QTest::newRow("a square box, portrait") << QStringList{"--size", "300x300"} << true << "portrait.jpg"
                                            << QSize(225, 300);
    // Here the height decides: 150/1200 is 0.125 against 1000/1600, which is 0.625, so the picture
    // becomes 200 x 150.
    QTest::newRow("a wide box") << QStringList{"--size", "1000x150"} << false << "landscape.jpg" << QSize(200, 150);
    QTest::newRow("a box larger than the picture") << QStringList{"--size", "4000x4000"} << false << "landscape.jpg"
                                                   << QSize(1600, 1200);
    // The factors are 3200/1600, which is 2, and 3000/1200, which is 2.5. The smaller one gives
    // 3200 x 2400. Without --enlarge the picture would keep its size, as in the row above.
    QTest::newRow("a box, enlarging") << QStringList{"--size", "3200x3000", "--enlarge"} << false << "landscape.jpg"
                                      << QSize(3200, 2400);
    QTest::newRow("percent with its sign") << QStringList{"--percent", "25%"} << false << "landscape.jpg"
                                           << QSize(400, 300);
    QTest::newRow("a percentage as the size") << QStringList{"--size", "25%"} << true << "portrait.jpg"
                                              << QSize(300, 400);
}

// The forms other image tools have taught: one-letter options, a box to fit, N%.
void BatchCommandTest::habitualForms()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, portraitSource);
    QFETCH(QString, written);
    QFETCH(QSize, size);
    QTemporaryDir out;
    // The brackets are needed, since the stream operator binds more tightly than the choice
    // between the two pictures.
    const Run saved = run(arguments << "-o" << out.path() << (portraitSource ? portrait : landscape));
    QCOMPARE(saved.status, 0);
    QCOMPARE(readImage(out.filePath(written)).size(), size);
}

// The figures come from the same function the test is linked with, not from a list. The test thus
// shows that the program applies this conversion, not that the conversion itself is a good one.
void BatchCommandTest::qualityIsTheLookOfJpeg_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("ownQuality"); // the format's own quality for the look of JPEG 70
    QTest::newRow("jpeg") << "jpeg" << "jpg" << 70;
    QTest::newRow("webp") << "webp" << "webp" << qualityForJpegLook(OutputFormat::WebP, 70);
    QTest::newRow("avif") << "avif" << "avif" << qualityForJpegLook(OutputFormat::Avif, 70);
    QTest::newRow("jxl") << "jxl" << "jxl" << qualityForJpegLook(OutputFormat::JpegXl, 70);
}

// --quality 70 writes in each format the file --quality-as-is writes at that
// format's quality for the look of JPEG 70; the default is the look of JPEG 85.
void BatchCommandTest::qualityIsTheLookOfJpeg()
{
    QFETCH(QString, format);
    QFETCH(QString, suffix);
    QFETCH(int, ownQuality);
    // Saves the shared picture with the given quality options and returns the bytes of the file,
    // or none if the run failed. The bytes are read before returning because the folder is deleted
    // when the lambda ends.
    const auto written = [&](const QStringList &quality) {
        QTemporaryDir out;
        const Run saved = run(QStringList{"-f", format} << quality << "-o" << out.path() << landscape);
        return saved.status == 0 ? fixtures::fileBytes(out.filePath("landscape." + suffix)) : QByteArray();
    };
    const QByteArray looked = written({"-q", "70"});
    // Without this, two failed runs would both give empty bytes and count as equal below.
    QVERIFY(!looked.isEmpty());
    // Compares the files byte for byte, which relies on the encoder writing the same file for the
    // same picture and settings.
    QCOMPARE(looked, written({"--quality-as-is", "-q", QString::number(ownQuality)}));
    const int own85 = qualityForJpegLook(*outputFormatFromKey(format), 85);
    QCOMPARE(written({}), written({"--quality-as-is", "-q", QString::number(own85)}));
    // For JPEG the two scales are the same and so are the files. Elsewhere a plain 70 must give
    // another file, or --quality-as-is would be shown to do nothing.
    if (ownQuality != 70)
        QVERIFY(written({"--quality-as-is", "-q", "70"}) != looked);
}

// A preset's quality is its format's own, as Save Many keeps it; a --quality given
// with it is the look of JPEG.
void BatchCommandTest::presetQualityOnItsOwnScale()
{
    // As in the test above, a failed run yields empty bytes. The name with .webp also ties the
    // result to the preset's format.
    const auto written = [&](const QStringList &arguments) {
        QTemporaryDir out;
        const Run saved = run(QStringList(arguments) << "-o" << out.path() << landscape);
        return saved.status == 0 ? fixtures::fileBytes(out.filePath("landscape.webp")) : QByteArray();
    };
    const QByteArray preset = written({"--preset", "Web page"});
    QVERIFY(!preset.isEmpty());
    // The preset spelt out in options: longer side 1600, WebP, quality 80, as listPresets shows
    // it. The 80 needs --quality-as-is, because a bare -q 80 would be converted from the JPEG
    // scale.
    QCOMPARE(preset, written({"-l", "1600", "-f", "webp", "--quality-as-is", "-q", "80"}));
    // Only the quality is replaced; size and format still come from the preset. This time the 70
    // is converted first, so the plain form has to be given the converted figure.
    QCOMPARE(written({"--preset", "Web page", "-q", "70"}),
             written({"-l", "1600", "-f", "webp", "--quality-as-is", "-q",
                      QString::number(qualityForJpegLook(OutputFormat::WebP, 70))}));
}

// Each file beside its original, in the original's folder, under the pattern's name;
// no -o needed.
void BatchCommandTest::besideEachOriginal()
{
    // Two separate folders, so that an output put beside the wrong original would not be found.
    QTemporaryDir first, second;
    const QString a = fixtures::jpegIn(first, "a.jpg", QSize(800, 600));
    const QString b = fixtures::jpegIn(second, "b.jpg", QSize(600, 800));
    const Run saved = run({"--beside", "--name", "{name}-small", "-w", "200", a, b});
    QCOMPARE(saved.status, 0);
    // One line for each of the two files and the summary.
    QCOMPARE(saved.out.size(), 3);
    QVERIFY2(saved.out.at(0).contains(" -> " + first.filePath("a-small.jpg")), qPrintable(saved.out.at(0)));
    QCOMPARE(fixtures::imageSizeOf(first.filePath("a-small.jpg")), QSize(200, 150));
    // 200/600 of the height 800 is 266.67, which is rounded to 267 and not cut to 266.
    QCOMPARE(fixtures::imageSizeOf(second.filePath("b-small.jpg")), QSize(200, 267));
    // The original still has its full size, so the small copy did not replace it.
    QCOMPARE(fixtures::imageSizeOf(a), QSize(800, 600));
}

// The plain case with no options but the folder. It fixes the form of the lines: source with its
// size, an arrow, the output with its size, then a summary with the totals. The lines come in the
// order in which the files were given.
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
    // The total in the summary must be the sum of the sizes on disk, so it is worked out from the
    // two files written and put into words by byteSizeText.
    const qint64 after = QFileInfo(out.filePath("landscape.jpg")).size() + QFileInfo(out.filePath("portrait.jpg")).size();
    QVERIFY2(saved.out.at(2).startsWith("Saved 2 of 2 files to " + out.path() + ". ") &&
                 saved.out.at(2).contains(", " + byteSizeText(after) + " after: "),
             qPrintable(saved.out.at(2)));
}

// A file not saved says why on its line, and the status is 1.
void BatchCommandTest::someNotSaved()
{
    QTemporaryDir out;
    // The name says JPEG and the content is text, so the file is accepted by its name and fails
    // when it is read.
    const QString broken = dir.filePath("broken.jpg");
    QVERIFY(fixtures::writeFile(broken, "not a picture"));
    // The good file is still saved next to the broken one; a single failure is enough for status 1
    // but does not stop the run.
    const Run some = run({"-o", out.path(), landscape, broken});
    QCOMPARE(some.status, 1);
    QCOMPARE(some.out.size(), 3);
    QVERIFY2(some.out.at(1).startsWith(broken + ": not saved: could not be read: "), qPrintable(some.out.at(1)));
    QVERIFY(some.out.at(2).startsWith("Saved 1 of 2 files to "));

    // Skipped as taken is not saved either.
    const Run skipped = run({"--on-clash", "skip", "-o", out.path(), landscape});
    // The first run above left landscape.jpg in the same folder, and that is the clash this run
    // meets. The folder must therefore be shared by the two runs.
    QCOMPARE(skipped.status, 1);
    QCOMPARE(skipped.out, (QStringList{landscape + ": skipped: the name is taken", "Saved 0 of 1 file to " + out.path() + "."}));
}

// A file cut short: the engine's own words stand under its line with --verbose, and
// never reach the terminal raw.
void BatchCommandTest::engineWordsOnlyWhenVerbose()
{
    QTemporaryDir out;
    const QString cut = dir.filePath("cut.jpg");
    // Keeping the first half leaves the start of the file whole, so it still looks like a JPEG,
    // and the picture data breaks off in the middle.
    const QByteArray whole = fixtures::fileBytes(landscape);
    QVERIFY(fixtures::writeFile(cut, whole.left(whole.size() / 2)));

    const Run quiet = run({"-o", out.path(), cut});
    QCOMPARE(quiet.status, 1);
    // The file's line and the summary, with nothing between them: without --verbose the engine's
    // words are left out.
    QCOMPARE(quiet.out.size(), 2);
    QVERIFY2(quiet.out.first().startsWith(cut + ": not saved: could not be read: "), qPrintable(quiet.out.first()));
    QVERIFY2(quiet.err.isEmpty(), qPrintable(quiet.err));

    const Run verbose = run({"--verbose", "-o", out.path(), cut});
    QCOMPARE(verbose.status, 1);
    QCOMPARE(verbose.out.first(), quiet.out.first());
    QVERIFY2(verbose.out.size() > 2, qPrintable(verbose.out.join('\n')));
    // Takes what lies between the first line and the summary: of five lines, those at 1, 2 and 3.
    // Each must be indented by four spaces and hold some text, so that it reads as belonging to
    // the file's line.
    for (const QString &detail : verbose.out.mid(1, verbose.out.size() - 2))
        QVERIFY2(detail.startsWith("    ") && !detail.trimmed().isEmpty(), qPrintable(detail));
    QVERIFY2(verbose.err.isEmpty(), qPrintable(verbose.err));

    // Data overwritten inside the picture makes the engine warn as it decodes
    // ("error in tile"): never on the terminal.
    const QString corrupt = dir.filePath("corrupt.jpg");
    // A noisy picture compresses badly, so the file is long and its middle lies well inside the
    // picture data and not in the header.
    QByteArray damaged = fixtures::fileBytes(fixtures::noisyJpegIn(dir, "to corrupt.jpg", QSize(1600, 1200)));
    // 400 bytes are replaced by as many others, so the length stays the same and the file is
    // damaged without being cut short.
    damaged.replace(damaged.size() / 2, 400, QByteArray(400, '\0'));
    QVERIFY(fixtures::writeFile(corrupt, damaged));
    // The status is not checked, since a damaged picture may or may not be accepted. What counts
    // here is that the error stream stays empty.
    const Run warned = run({"-o", out.path(), corrupt});
    QVERIFY2(warned.err.isEmpty(), qPrintable(warned.err));
}

// Size, name, subfolders and metadata all reach the files written.
void BatchCommandTest::optionsReachTheEngine()
{
    QTemporaryDir top, out;
    QVERIFY(QDir(top.path()).mkpath("trip/day1"));
    // The picture is given camera metadata first; otherwise the check further down that none is
    // left would prove nothing.
    QVERIFY(fixtures::writeFile(top.filePath("trip/day1/camera.jpg"),
                                fixtures::withCameraExif(fixtures::jpegBytes(fixtures::quarteredImage(QSize(1000, 500))))));
    const Run saved = run({"--longer", "300", "--quality", "70", "--name", "{name}-{width}x{height}",
                           "--keep-subfolders", "--remove-metadata", "-o", out.path(), top.path()});
    QCOMPARE(saved.status, 0);
    // This one path tests several options: the subfolders below the folder given are kept, and the
    // pattern is filled with the final size. A longer side of 300 makes 300 x 150 of 1000 x 500.
    const QString written = out.filePath("trip/day1/camera-300x150.jpg");
    QCOMPARE(fixtures::imageSizeOf(written), QSize(300, 150));
    QCOMPARE(fixtures::metadataFields(fixtures::fileBytes(written)).filter("exif"), QStringList());


    const Run webp = run({"--shorter", "450", "--format", "webp", "-o", out.path(), landscape});
    QCOMPARE(webp.status, 0);
    // Looks at the content, as a JPEG merely named .webp would pass a test of the name.
    QVERIFY(fixtures::looksLike(fixtures::fileBytes(out.filePath("landscape.webp")), OutputFormat::WebP));
    QCOMPARE(readImage(out.filePath("landscape.webp")).size(), QSize(600, 450));
}

// Colours tell which way the picture was turned or cut. The rows imply the shared picture's
// quarters: red at the top left, green at the top right, blue at the bottom left and yellow at the
// bottom right.
void BatchCommandTest::shapeOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("written");
    // The colour just inside the top left corner; invalid when any will do.
    QTest::addColumn<QColor>("topLeft");
    QTest::newRow("box, filled") << QStringList{"--box", "300x300", "--fill"} << QSize(300, 300) << QColor();
    QTest::newRow("box, fitted") << QStringList{"--box", "300x300"} << QSize(300, 225) << QColor(Qt::red);
    QTest::newRow("box, filled at the interesting part")
        << QStringList{"--box", "300x300", "--fill", "--anchor", "interesting"} << QSize(300, 300) << QColor();
    // The box is as wide as the picture, so the scale is 1 and only height is cut. The bottom 300
    // of 1200 rows lie wholly in the lower half, so the top left corner of the result is blue.
    QTest::newRow("box, filled at the bottom right")
        << QStringList{"--box", "1600x300", "--fill", "--anchor", "bottom-right", "--enlarge"} << QSize(1600, 300)
        << QColor(Qt::blue);
    QTest::newRow("square, filled") << QStringList{"--shape", "1:1", "--fill", "--shorter", "200"} << QSize(200, 200)
                                    << QColor();
    // A square around 1600 x 1200 needs bands above and below the picture, so the top left corner
    // shows the padding and not the red of the picture. The next row shows that white is the
    // colour when none is named.
    QTest::newRow("square, padded black") << QStringList{"--shape", "1:1", "--pad=black", "--shorter", "200"}
                                          << QSize(200, 200) << QColor(Qt::black);
    QTest::newRow("square, padded white") << QStringList{"--shape", "1:1", "--pad", "--shorter", "200"}
                                          << QSize(200, 200) << QColor(Qt::white);
    // A turn to the right brings the bottom left corner to the top left, hence blue. The default
    // shorter side of 450 applies to the turned picture, which gives 450 x 600.
    QTest::newRow("turned right") << QStringList{"--rotate", "90"} << QSize(450, 600) << QColor(Qt::blue);
    QTest::newRow("flipped") << QStringList{"--flip", "h"} << QSize(600, 450) << QColor(Qt::green);
    // Without loss there is no scaling, so the default size rule does not apply and the picture
    // keeps its pixels with the sides swapped. The square in the next row is likewise cut at full
    // size, to 1200 x 1200.
    QTest::newRow("turned right without loss") << QStringList{"--rotate", "90", "--lossless"} << QSize(1200, 1600)
                                               << QColor(Qt::blue);
    QTest::newRow("a square without loss") << QStringList{"--shape", "1:1", "--fill", "--lossless"}
                                           << QSize(1200, 1200) << QColor();
    // The two flips add up; if the second replaced the first, the corner would be blue and not
    // yellow.
    QTest::newRow("flipped both ways") << QStringList{"--flip", "h", "--flip", "v"} << QSize(600, 450)
                                       << QColor(Qt::yellow);
}

// Each shape option reaches the file written, which {width} and {height} name.
void BatchCommandTest::shapeOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, written);
    QFETCH(QColor, topLeft);
    QTemporaryDir out;
    const Run saved = run(arguments + QStringList{"--name", "{name}-{width}x{height}", "-o", out.path(), landscape});
    QCOMPARE(saved.status, 0);
    // The expected size is part of the name, so a file of another size lies under another name and
    // is not found here.
    const QString path = out.filePath(QString("landscape-%1x%2.jpg").arg(written.width()).arg(written.height()));
    const QImage image = readImage(path);
    QCOMPARE(image.size(), written);
    if (topLeft.isValid()) {
        // A few pixels in from the corner, and compared with some tolerance, because JPEG does not
        // keep colours exactly. The three channel differences are added up: 250, 8, 6 is 19 from
        // pure red and passes, while yellow is 255 away from it.
        const QColor found = image.pixelColor(3, 3);
        QVERIFY2(qAbs(found.red() - topLeft.red()) + qAbs(found.green() - topLeft.green())
                         + qAbs(found.blue() - topLeft.blue()) < 90,
                 qPrintable(found.name()));
    }
}

namespace {

// The data of the first chunk of that type in a PNG file; empty when it has none.
QByteArray pngChunk(const QByteArray &png, const char *type)
{
    // Starts after the 8 bytes of the PNG signature. A chunk takes at least 12 bytes: 4 for the
    // length, 4 for the type and 4 for the checksum. The loop stops when fewer are left, so the
    // length and type can be read without passing the end.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == type)
            return png.mid(at + 8, length);
        // The length counts the data alone, so the other 12 bytes are added: a first chunk at 8
        // with 13 bytes of data leads to the next at 33.
        at += 12 + length;
    }
    return QByteArray();
}

} // namespace

// Palette PNGs allow 1, 2, 4 or 8 bits a pixel, for 2, 4, 16 or 256 entries. The rows sit at the
// borders: 16 colours still fit in 4 bits, while 17 need 8.
void BatchCommandTest::fewerColours_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("bitDepth"); // the smallest that holds them
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("3") << 3 << 2;
    QTest::newRow("16") << 16 << 4;
    QTest::newRow("17") << 17 << 8;
    QTest::newRow("200") << 200 << 8;
    QTest::newRow("256") << 256 << 8;
}

// --colours N writes a palette PNG of at most N colours, in the fewest bits a pixel,
// keeping what is transparent, and what is opaque where there is a colour to spare,
// from a picture of thousands of colours and graded transparency.
void BatchCommandTest::fewerColours()
{
    QFETCH(int, colours);
    QFETCH(int, bitDepth);
    QImage picture(300, 120, QImage::Format_ARGB32);
    const QImage colourful = fixtures::noise(picture.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Three bands of 100 columns: clear on the left, rising in the middle, opaque on the
            // right. At x = 150 the value is 50 * 255 / 100, which is 127.
            const int alpha = x < 100 ? 0 : x < 200 ? (x - 100) * 255 / 100 : 255;
            // The left and middle bands use a smooth gradient and the right band noise, so the
            // picture holds far more colours than a palette can. With x below 200 and y below 120
            // the channels stay within 0 to 255.
            const QRgb colour = x < 200 ? qRgb(x, y, 255 - x) : colourful.pixel(x, y);
            picture.setPixel(x, y, qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
    QTemporaryDir in, out;
    const QString source = in.filePath("drawing.png");
    QVERIFY(picture.save(source));

    // No size is asked for. The default shorter side of 450 would enlarge this picture of 300 x
    // 120, so it is saved at its own size, as is checked below.
    const Run saved = run({"--format", "png", "--colours", QString::number(colours), "-o", out.path(), source});
    QCOMPARE(saved.status, 0);
    const QByteArray png = fixtures::fileBytes(out.filePath("drawing.png"));
    const QByteArray header = pngChunk(png, "IHDR");
    // The header chunk has a fixed length of 13. Checking it first makes sure that the bytes at 8
    // and 9 exist.
    QCOMPARE(header.size(), 13);
    QCOMPARE(int(header.at(9)), 3); // colour type: palette
    QCOMPARE(int(header.at(8)), bitDepth);
    const QByteArray palette = pngChunk(png, "PLTE");
    QVERIFY(!palette.isEmpty());
    // A palette entry takes three bytes, one each for red, green and blue.
    QVERIFY2(palette.size() / 3 <= colours, qPrintable(QString::number(palette.size() / 3)));
    // In a palette PNG the transparency stands in this chunk apart from the colours, so without it
    // the picture would be wholly opaque.
    QVERIFY(!pngChunk(png, "tRNS").isEmpty());

    // Brought back to one 32-bit form, so that pixels can be compared by colour and alpha,
    // whatever form the file was loaded in.
    const QImage written = QImage::fromData(png).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(written.size(), picture.size());
    QSet<QRgb> used;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            used.insert(written.pixel(x, y));
    // Counts the colours in use, with different alphas counted apart. The palette's length was
    // checked above; this checks what a viewer would see.
    QVERIFY2(used.size() <= colours, qPrintable(QString::number(used.size())));
    QVERIFY(used.size() >= qMin(colours, 2));
    // Both points lie in the clear left band, where x is below 100.
    for (const QPoint at : {QPoint(10, 10), QPoint(90, 110)})
        QCOMPARE(qAlpha(written.pixel(at)), 0);
    // Two colours are the transparent one and one for all the rest.
    if (colours > 2) {
        // Both points lie in the opaque right band, from x = 200 on.
        for (const QPoint at : {QPoint(210, 10), QPoint(290, 110)})
            QCOMPARE(qAlpha(written.pixel(at)), 255);
    }
}

// An ordinary file stands where the output folder should be. The command line itself is well
// formed, so the status is 1 and not the 2 of a usage error, and no line about any picture is
// printed.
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

// Files, folders and the output folder given relative to the working folder.
void BatchCommandTest::relativePaths()
{
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath("in/trip"));
    fixtures::jpegIn(work, "in/a.jpg", QSize(800, 600));
    fixtures::jpegIn(work, "in/trip/b.jpg", QSize(800, 600));
    fixtures::jpegIn(work, "c.jpg", QSize(800, 600));
    // The child runs in the work folder, so the short paths are resolved there. One input is a
    // folder and the other a file written with a leading dot and slash.
    const Run saved = run({"--keep-subfolders", "-o", "out", "in", "./c.jpg"}, work.path());
    QCOMPARE(saved.status, 0);
    QCOMPARE(saved.out.size(), 4);
    QVERIFY2(saved.out.at(0).startsWith("in/a.jpg (800 X 600, "), qPrintable(saved.out.at(0)));
    // The paths are printed as relative ones, as they were given. The name of the input folder is
    // not carried over: in/a.jpg becomes out/a.jpg, while the subfolder trip below it is kept.
    QVERIFY2(saved.out.at(0).contains(" -> out/a.jpg (600 X 450, "), qPrintable(saved.out.at(0)));
    for (const char *written : {"out/a.jpg", "out/trip/b.jpg", "out/c.jpg"})
        QCOMPARE(fixtures::imageSizeOf(work.filePath(written)), QSize(600, 450));
}

// The output folder inside the folder given: each run takes the same pictures,
// never the earlier run's outputs, and says why.
void BatchCommandTest::outputInsideInputRunTwice()
{
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath("in"));
    fixtures::jpegIn(work, "in/a.jpg", QSize(800, 600));
    fixtures::jpegIn(work, "in/b.jpg", QSize(800, 600));
    // The first round makes the output folder inside the input folder, and the second finds it
    // filled. Both must take the same two pictures.
    for (int time = 1; time <= 2; ++time) {
        const Run saved = run({"-o", "in/small", "in"}, work.path());
        QCOMPARE(saved.status, 0);
        QCOMPARE(saved.out.size(), 3);
        QVERIFY2(saved.out.at(2).startsWith("Saved 2 of 2 files to in/small."), qPrintable(saved.out.at(2)));
        // The second time, the first run's outputs are left out as Fennick's own, too.
        const QString ours = time == 2 ? "fennick-batch: 2 files Fennick made were left out.\n" : "";
        // The warning about the folder comes both times, and in the second round the count of
        // files left out stands before it. The whole text is compared, so the order matters.
        QCOMPARE(saved.err, ours + "fennick-batch: The output folder in/small lies inside the folder in: the files "
                                   "in it are not taken as pictures to save.\n");
    }
    // The second run met its own earlier names and numbered the new files. Had it taken the first
    // run's outputs as pictures, there would be more than these four. A space sorts before a full
    // stop, so the numbered names come first.
    QCOMPARE(QDir(work.filePath("in/small")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"a (2).jpg", "a.jpg", "b (2).jpg", "b.jpg"}));
}

// Width 600 is twice that of the small picture. The runs show in turn that it is not enlarged by
// default, nor with --never-enlarge, but is with --enlarge, and that the two options together are
// refused.
void BatchCommandTest::enlargesOnlyWhenAsked()
{
    QTemporaryDir out;
    const QString small = fixtures::jpegIn(dir, "small.jpg", QSize(300, 200));
    QCOMPARE(run({"--width", "600", "-o", out.path(), small}).status, 0);
    QCOMPARE(fixtures::imageSizeOf(out.filePath("small.jpg")), QSize(300, 200));
    // Without replace, this output would get a numbered name, and the check below would look at
    // the file of the run before.
    QCOMPARE(run({"--width", "600", "--never-enlarge", "--on-clash", "replace", "-o", out.path(), small}).status, 0);
    QCOMPARE(fixtures::imageSizeOf(out.filePath("small.jpg")), QSize(300, 200));
    QCOMPARE(run({"--width", "600", "--enlarge", "--on-clash", "replace", "-o", out.path(), small}).status, 0);
    QCOMPARE(fixtures::imageSizeOf(out.filePath("small.jpg")), QSize(600, 400));
    QCOMPARE(run({"--enlarge", "--never-enlarge", "-o", out.path(), small}).status, 2);
}

// One kilobyte is reachable only by shrinking the picture to a thumbnail. The program is expected
// to refuse, to name the size that would have been needed, and to write no file.
void BatchCommandTest::budgetForAThumbnailFails()
{
    QTemporaryDir out;
    const Run tiny = run({"--under-kb", "1", "-o", out.path(), landscape});
    QCOMPARE(tiny.status, 1);
    static const QRegularExpression line("^.*: not saved: 1 KB needs (\\d+) × (\\d+) pixels$");
    const QRegularExpressionMatch match = line.match(tiny.out.first());
    QVERIFY2(match.hasMatch(), qPrintable(tiny.out.first()));
    // The longer of the two sides named is compared, so this holds whichever way the picture lies.
    QVERIFY(qMax(match.captured(1).toInt(), match.captured(2).toInt()) < 200);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
}

// No file saved, no folder made: a missing output folder appears with its first file.
// A lossless recode holds all of a JPEG's coefficients: within a budget lower than
// that the file is refused with the figure, and a budget raised saves it.
void BatchCommandTest::maxMemoryRaisesTheBudget()
{
    // Lies in the shared folder but is not created here; the program makes it for the second run.
    const QString out = dir.filePath("memory");
    // The 2M given here comes back as 2.00 MB in the refusal, which ties the message to the limit
    // the user set.
    const Run tight = run({"--lossless", "--max-memory", "2M", "-o", out, landscape});
    QCOMPARE(tight.status, 1);
    QVERIFY2(tight.out.join('\n').contains("of memory, more than the 2.00 MB allowed"), qPrintable(tight.out.join('\n')));
    QVERIFY(!QFileInfo::exists(out + "/landscape.jpg"));
    const Run raised = run({"--lossless", "--max-memory", "64M", "-o", out, landscape});
    QCOMPARE(raised.status, 0);
    QVERIFY(QFileInfo::exists(out + "/landscape.jpg"));
}

// The same missing folder is used for two runs: one with only a broken file, after which it must
// still be missing, and one with a good file added, which makes it.
void BatchCommandTest::nothingSavedMakesNoFolder()
{
    QTemporaryDir parent;
    const QString out = parent.filePath("new");
    const QString broken = dir.filePath("broken for new.jpg");
    QVERIFY(fixtures::writeFile(broken, "not a picture"));
    const Run none = run({"-o", out, broken});
    QCOMPARE(none.status, 1);
    QCOMPARE(none.out.last(), "Saved 0 of 1 file to " + out + ".");
    QVERIFY(!QFileInfo::exists(out));
    // The status is 1 as before, because the broken file fails again, so it takes the check below
    // to show that the good one was saved.
    QCOMPARE(run({"-o", out, broken, landscape}).status, 1);
    QVERIFY(QFileInfo(out + "/landscape.jpg").isFile());
}

// A name holding a newline or an escape stays on its one line, written out.
void BatchCommandTest::controlCharactersInNamesEscaped()
{
    QTemporaryDir in, out;
    // A real newline and a real escape character in the file's name. Printed raw, the first would
    // split the line and the second could change the terminal's colours.
    const QString strange = fixtures::jpegIn(in, "two\nlines\x1b[31m.jpg", QSize(800, 600));
    const Run saved = run({"-o", out.path(), strange});
    QCOMPARE(saved.status, 0);
    // A newline printed as it is would make further lines here, since run splits at newlines.
    QCOMPARE(saved.out.size(), 2);
    // The doubled backslashes stand for one each, so the expected output holds a visible backslash
    // and letters in place of the control characters.
    QVERIFY2(saved.out.first().startsWith(in.path() + "/two\\nlines\\x1b[31m.jpg (800 X 600"), qPrintable(saved.out.first()));
    QVERIFY2(saved.out.first().contains(" -> " + out.path() + "/two\\nlines\\x1b[31m.jpg (600 X 450"),
             qPrintable(saved.out.first()));
}

// Under a German desktop the help is German throughout: no line of the English
// help's descriptions is left, Qt's own included.
void BatchCommandTest::germanHelp()
{
    QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
    german.insert("LANGUAGE", "de");
    german.insert("LANG", "de_DE.UTF-8");
    german.remove("LC_ALL");
    german.remove("LC_MESSAGES");
    // Copied after LC_ALL and LC_MESSAGES were removed, as either would override LANG. The two
    // environments then differ in nothing but the language.
    QProcessEnvironment english = german;
    english.insert("LANGUAGE", "en");
    english.insert("LANG", "C.UTF-8");
    const Run deutsch = run({"--help"}, QString(), german), plain = run({"--help"}, QString(), english);
    QCOMPARE(deutsch.status, 0);
    QCOMPARE(plain.status, 0);
    const QString text = deutsch.out.join('\n');
    for (const char *heading : {"Usage:", "Options:", "Arguments:", "FILE|FOLDER", " files ", "<PATTERN>", "<DIR>"})
        QVERIFY2(!text.contains(heading), heading);
    // Matches a line of an option: the dash at its start, then the shortest stretch up to two or
    // more spaces, then the description, which is captured.
    static const QRegularExpression column("^\\s*-.*?\\s{2,}(.*)$");
    int descriptions = 0;
    for (const QString &line : plain.out) {
        const QRegularExpressionMatch match = column.match(line);
        // A line that does not open with an option, such as the continuation of a long
        // description, is compared whole.
        const QString english = match.hasMatch() ? match.captured(1).trimmed() : line.trimmed();
        // Skips lines of fewer than three words, which may rightly be the same in both languages,
        // and the usage line, which holds the program's name.
        if (english.count(' ') < 2 || english.contains("fennick-batch ["))
            continue;
        ++descriptions;
        QVERIFY2(!text.contains(english), qPrintable(english));
    }
    // Guards the loop: if the layout changed so that nothing matched, the test would otherwise
    // pass without having compared anything.
    QVERIFY(descriptions >= 10);
    // An error is German too.
    const Run wrong = run({"PHOTO"}, QString(), german);
    // The file is named but no output folder, the first case of wrongUsageWritesNothing_data. Its
    // English words must not appear, while the status does not depend on the language.
    QCOMPARE(wrong.status, 2);
    QVERIFY2(!wrong.err.contains("give the output folder"), qPrintable(wrong.err));
}

// Writes the presets file into a settings folder of the test's own and returns an environment that
// points there, so that presets of the person running the tests play no part. Each call overwrites
// the same file, so an environment from an earlier call sees the presets of the latest one.
QProcessEnvironment BatchCommandTest::withPresets(const QByteArray &presetsIni)
{
    const QString config = dir.filePath("config");
    // Comes first because the file can only be written into a folder that exists.
    QDir().mkpath(config + "/Fennick");
    fixtures::writeFile(config + "/Fennick/presets.ini", presetsIni);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config);
    return environment;
}

// One preset, then two for two outputs of each file, and a preset's choices
// changed by the options given with it.
void BatchCommandTest::presetAloneRepeatedAndChanged()
{
    const QProcessEnvironment environment = withPresets("[Thumb]\nwidth=320\nformat=avif\n");
    QTemporaryDir out;
    // The preset asks for a longer side of 1600, which this picture already has, so it keeps its
    // 1600 x 1200 and only the format changes.
    const Run alone = run({"--preset", "Web page", "-o", out.filePath("alone"), landscape}, QString(), environment);
    QCOMPARE(alone.status, 0);
    QCOMPARE(readImage(out.filePath("alone/landscape.webp")).size(), QSize(1600, 1200));

    // Typed in small letters, the name still finds E-mail, and {preset} writes it as the preset
    // spells it. The --output given also overrides that preset's own choice of saving beside the
    // original.
    const Run twice = run({"--preset", "e-mail", "--preset", "Thumb", "--name", "{name}-{preset}", "--output",
                           out.filePath("twice"), landscape, portrait},
                          QString(), environment);
    QCOMPARE(twice.status, 0);
    // Two pictures times two presets make four files. The {preset} in the pattern keeps the
    // outputs of one picture apart.
    QCOMPARE(QDir(out.filePath("twice")).entryList(QDir::Files, QDir::Name),
             QStringList({"landscape-E-mail.jpg", "landscape-Thumb.avif", "portrait-E-mail.jpg", "portrait-Thumb.avif"}));
    QCOMPARE(readImage(out.filePath("twice/portrait-E-mail.jpg")).size(), QSize(450, 600));
    QCOMPARE(readImage(out.filePath("twice/landscape-Thumb.avif")).size(), QSize(320, 240));
    QVERIFY2(twice.out.last().startsWith("Saved 4 of 4 files to "), qPrintable(twice.out.last()));

    // The size and quality given replace those of the preset, while its format stays: the result
    // is still a .webp, with its longer side at 800.
    const Run changed = run({"--preset", "Web page", "--longer", "800", "--quality", "40", "-o",
                             out.filePath("changed"), landscape},
                            QString(), environment);
    QCOMPARE(changed.status, 0);
    QCOMPARE(readImage(out.filePath("changed/landscape.webp")).size(), QSize(800, 600));
    // E-mail saves beside each original unless told where.
    QTemporaryDir originals;
    const QString photo = fixtures::jpegIn(originals, "photo.jpg", QSize(900, 600));
    // No folder and no pattern are given, so both come from the preset. A shorter side of 450
    // scales 900 x 600 by 0.75 to 675 x 450, and those figures are in the name.
    const Run beside = run({"--preset", "E-mail", photo}, QString(), environment);
    QCOMPARE(beside.status, 0);
    QCOMPARE(readImage(originals.filePath("photo-675x450.jpg")).size(), QSize(675, 450));
}

void BatchCommandTest::listPresets()
{
    const Run listed =
        run({"--list-presets"}, QString(), withPresets("[Thumb]\nwidth=320\nformat=avif\n\n[Later]\nformat=heif\n"));
    QCOMPARE(listed.status, 0);
    // The built-in presets come first and the user's follow by name: Later stands before Thumb
    // although the file has them the other way round. A preset with an unknown format is listed
    // with the reason and not left out. Thumb gives no quality, and the list shows 85 for it.
    QCOMPARE(listed.out, QStringList({"E-mail: shorter side 450, JPEG 85, named {name}-{width}x{height}, beside each original",
                                      "Web page: longer side 1600, WebP 80", "Chat: own size, JPEG under 500 KB",
                                      "Square post: filling 1080 × 1080, JPEG 90",
                                      "Archive: lossless, JPEG XL",
                                      "Later: cannot be used: this version does not know the format heif",
                                      "Thumb: width 320, AVIF 85"}));
}

void BatchCommandTest::unknownPresetNamesThoseThatExist()
{
    QTemporaryDir out;
    const QProcessEnvironment environment = withPresets("[Thumb]\nwidth=320\n\n[Later]\nformat=heif\n");
    // A name that does not exist is a usage error, and the answer lists the names that do,
    // including Later, which is there but cannot be used.
    const Run unknown = run({"--preset", "Poster", "-o", out.filePath("none"), landscape}, QString(), environment);
    QCOMPARE(unknown.status, 2);
    QVERIFY2(unknown.err.contains("there is no preset named \"Poster\"; the presets are: E-mail, Web page, Chat, "
                                  "Square post, Archive, Later, Thumb."),
             qPrintable(unknown.err));
    // This preset exists, so the answer is not that it is missing but why it cannot be used, in
    // the same words as in the list.
    const Run greyed = run({"--preset", "Later", "-o", out.filePath("none"), landscape}, QString(), environment);
    QCOMPARE(greyed.status, 2);
    QVERIFY2(greyed.err.contains("the preset Later cannot be used: this version does not know the format heif"),
             qPrintable(greyed.err));
    // Checked once for both runs, as they were given the same folder.
    QVERIFY(!QFileInfo::exists(out.filePath("none")));
}

// Both presets write JPEG, and the pattern has no {preset}, so each would save landscape.jpg in
// the one folder. This can be seen from the options alone, hence status 2 and no folder made,
// rather than one output being numbered or replaced.
void BatchCommandTest::outputsOfOneNameRefusedBeforeAnyWrite()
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

// Supplies main, which runs the private slots as tests. The class is declared in this source file
// and not in a header, so the code generated for it has to be included below.
QTEST_MAIN(BatchCommandTest)
#include "tst_batchcommand.moc"
