// fennick-batch's usage: its help, the options it refuses and advises on, the forms
// users are used to; and both programs' help and version where there is no display.
#include <QtTest>

#include "batchcommandfixture.h"

// Runs the programs with chosen arguments and compares exit status, standard output and standard
// error with what a user should see. Four of the tests are tables: Qt Test calls the _data
// function first to fill the rows, then the slot of the same name once per row, and QFETCH finds a
// column by its name. The fixture's run() gives back the status, the output as lines and the
// errors as text. Refused usage must also leave no output folder behind, while accepted usage is
// judged by the size of the picture written.
class BatchUsageTest : public BatchCommandFixture
{
    Q_OBJECT

private slots:
    void help();
    void helpAndVersionWithoutDisplay_data();
    void helpAndVersionWithoutDisplay();
    void wrongUsageWritesNothing_data();
    void wrongUsageWritesNothing();
    void mistypedOptionAdvised_data();
    void mistypedOptionAdvised();
    void habitualForms_data();
    void habitualForms();
    void germanHelp();
};

void BatchUsageTest::help()
{
    const Run help = run({"--help"});
    QCOMPARE(help.status, 0);
    const QString text = help.out.join('\n');
    // Each entry is searched for as one exact string, so the placeholder and the list of allowed
    // values are checked along with the name. Quality, width and longer appear twice, once by the
    // long name alone and once with the letter before it, so losing the short form fails here too.
    // The entry is also the failure message, which tells which option is missing.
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
    // The search is case-sensitive, so the lower-case values listed for --format do not satisfy
    // these names.
    for (const char *format : {"JPEG", "WebP", "AVIF", "JPEG XL", "PNG"})
        QVERIFY2(text.contains(format), format);
    QVERIFY(!text.contains("JPEGs"));
    QVERIFY(!text.contains("JPEG quality"));
    const Run version = run({"--version"});
    QCOMPARE(version.status, 0);
    // Comparing the whole list, not just its first line, means the version must be the only line
    // printed.
    QCOMPARE(version.out, QStringList{"fennick-batch " FENNICK_VERSION});
}

void BatchUsageTest::helpAndVersionWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("firstLine");
    // Each pass adds a row for either program. The program macro stands both in the command run
    // and in the expected usage line, because the help names the program as it was called.
    for (const char *option : {"--help", "-h"}) {
        QTest::newRow(qPrintable(QString("fennick %1").arg(option))) << FENNICK_PROGRAM << option << "Usage: " FENNICK_PROGRAM " [options] [files...]";
        QTest::newRow(qPrintable(QString("fennick-batch %1").arg(option))) << FENNICK_BATCH << option << "Usage: " FENNICK_BATCH " [options] FILE|FOLDER...";
    }
    // --help-all is Qt's longer help and has no one-letter form, so it stays outside the loop. Its
    // first line is the same as that of --help.
    QTest::newRow("fennick --help-all") << FENNICK_PROGRAM << "--help-all" << "Usage: " FENNICK_PROGRAM " [options] [files...]";
    QTest::newRow("fennick-batch --help-all") << FENNICK_BATCH << "--help-all" << "Usage: " FENNICK_BATCH " [options] FILE|FOLDER...";
    // The two programs introduce themselves differently: the window program by its title, the
    // batch program by its command name.
    for (const char *option : {"--version", "-v"}) {
        QTest::newRow(qPrintable(QString("fennick %1").arg(option))) << FENNICK_PROGRAM << option << "Fennick " FENNICK_VERSION;
        QTest::newRow(qPrintable(QString("fennick-batch %1").arg(option))) << FENNICK_BATCH << option << "fennick-batch " FENNICK_VERSION;
    }
}

// Over SSH, or before a desktop runs: no display, and no platform named.
void BatchUsageTest::helpAndVersionWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(QString, firstLine);
    // The rest of the system's environment is kept, so that only the display and the language
    // differ from a normal start.
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM has to go as well as the displays: a test run often sets it to offscreen,
    // and a program that inherited it would start without a display anyway and prove nothing.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        bare.remove(name);
    // Where a session has one, as over SSH; the display's help asks for it.
    const QTemporaryDir runtime;
    // The folder is new and empty, so a Wayland client that falls back to the default socket name
    // in it finds none. The QTemporaryDir must live until the program has finished, as its
    // destructor removes the folder.
    bare.insert("XDG_RUNTIME_DIR", runtime.path());
    // The expected first lines are English. LANGUAGE is asked before LANG for translations, and
    // LC_ALL would override LANG, so all three are settled here whatever the tester's own
    // language.
    bare.insert("LANGUAGE", "en");
    bare.insert("LANG", "C.UTF-8");
    bare.remove("LC_ALL");
    const Run answer = run({option}, QString(), bare, program);
    QCOMPARE(answer.status, 0);
    // Must come before first() below, which needs a list that is not empty. On failure it shows
    // the program's error text, which is the likeliest clue.
    QVERIFY2(!answer.out.isEmpty(), qPrintable(answer.err));
    QCOMPARE(answer.out.first(), firstLine);
    // Even a warning about the missing display on standard error would fail the row.
    QCOMPARE(answer.err, QString());
    // True for --help, --help-all and -h, and false for both version options, whose output has no
    // list of options to look in.
    if (option.startsWith("--h") || option == "-h")
        QVERIFY(answer.out.join('\n').contains("-v, --version"));
}

void BatchUsageTest::wrongUsageWritesNothing_data()
{
    // OUT and PHOTO are placeholders that the test replaces for each row, since the temporary
    // folder does not exist yet when the table is filled. The message column leaves out the
    // program's name in front and the full stop at the end, which the test adds.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no output folder") << QStringList{"PHOTO"} << "give the output folder with -o DIR, or --beside";
    QTest::newRow("no files") << QStringList{"-o", "OUT"} << "give the files or folders to save";
    // The wording, with its capital and single quotes, is that of Qt's own parser. A name close to
    // a real option gets other advice, tested in mistypedOptionAdvised.
    QTest::newRow("unknown option") << QStringList{"--xyzzy", "5", "-o", "OUT", "PHOTO"} << "Unknown option 'xyzzy'";
    QTest::newRow("two size rules") << QStringList{"--width", "5", "--height", "5", "-o", "OUT", "PHOTO"}
                                    << "give one of --shorter, --longer, --width, --height, --percent and --size";
    // Written with -w, the clash is found just as with the long name, and the message is the one
    // given for two long options.
    QTest::newRow("a box and a side") << QStringList{"--size", "800x600", "-w", "5", "-o", "OUT", "PHOTO"}
                                      << "give one of --shorter, --longer, --width, --height, --percent and --size";
    QTest::newRow("a box of one side") << QStringList{"--size", "800x", "-o", "OUT", "PHOTO"}
                                       << "--size takes a width and height, such as 800x600, or a percentage, not \"800x\"";
    // A box of 0x600 has the right form, unlike 800x above, so it gets past the reading and is
    // refused for its range.
    QTest::newRow("an empty box") << QStringList{"--size", "0x600", "-o", "OUT", "PHOTO"}
                                  << "the size must be at least 1 pixel";
    // The sign is accepted and the number then judged, so 150% gets the same message as 150
    // further down, not one about its form.
    QTest::newRow("percent sign beyond 100") << QStringList{"--percent", "150%", "-o", "OUT", "PHOTO"}
                                             << "the percentage must be from 1 to 100";
    // The --name pattern is there so that giving both places is the only thing wrong. Without it,
    // --beside would also be refused for the names it gives.
    QTest::newRow("beside and a folder") << QStringList{"--beside", "--name", "{name}-small", "-o", "OUT", "PHOTO"}
                                         << "give -o DIR or --beside, not both";
    // With no --name the pattern is plain {name}, which would give each output its original's
    // name, so --beside is refused just as when {name} is spelt out in the next row.
    QTest::newRow("beside under the original's name")
        << QStringList{"--beside", "PHOTO"}
        << "--beside would write over each original: give a --name pattern other than {name}, such as {name}-small";
    QTest::newRow("beside under {name} given") << QStringList{"--beside", "--name", "{name}", "PHOTO"}
                                               << "--beside would write over each original: give a --name pattern "
                                                  "other than {name}, such as {name}-small";
    // With no preset in use {preset} is empty, so the pattern comes down to {name} after all. It
    // is not literally {name}, and the refusal has a different message.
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
    // Text that is no number and numbers outside the range share one message. The next two rows
    // stand just outside either end of 2 to 256, at 1 and 257.
    QTest::newRow("colours not a number") << QStringList{"--format", "png", "--colours", "many", "-o", "OUT", "PHOTO"}
                                          << "--colours takes a number from 2 to 256, not \"many\"";
    QTest::newRow("one colour") << QStringList{"--format", "png", "--colours", "1", "-o", "OUT", "PHOTO"}
                                << "--colours takes a number from 2 to 256, not \"1\"";
    QTest::newRow("257 colours") << QStringList{"--format", "png", "--colours", "257", "-o", "OUT", "PHOTO"}
                                 << "--colours takes a number from 2 to 256, not \"257\"";
    // No format at all and a format other than PNG are refused alike. The rows about colours that
    // follow give --format png, so that they reach a different rule.
    QTest::newRow("colours without a format") << QStringList{"--colours", "16", "-o", "OUT", "PHOTO"}
                                              << "--colours is for PNG files: give it with --format png";
    QTest::newRow("colours for WebP") << QStringList{"--format", "webp", "--colours", "16", "-o", "OUT", "PHOTO"}
                                      << "--colours is for PNG files: give it with --format png";
    QTest::newRow("colours and size in KB")
        << QStringList{"--format", "png", "--colours", "16", "--under-kb", "50", "-o", "OUT", "PHOTO"}
        << "give --colours or --under-kb, not both";
    // Here --lossless is what is refused, not --colours: the expected message tells what a
    // lossless save can write.
    QTest::newRow("colours and lossless") << QStringList{"--format", "png", "--colours", "16", "--lossless", "-o", "OUT", "PHOTO"}
                                          << "--lossless writes JPEG and PNG files as they are, or JPEG XL with --format jxl";
    QTest::newRow("memory not a size") << QStringList{"--max-memory", "lots", "-o", "OUT", "PHOTO"}
                                       << "--max-memory takes a size such as 512M or 4G, not \"lots\"";
    QTest::newRow("a folder in the name") << QStringList{"--name", "x/{name}", "-o", "OUT", "PHOTO"}
                                          << "the name pattern cannot hold a folder";
    QTest::newRow("a bad ratio") << QStringList{"--shape", "4", "-o", "OUT", "PHOTO"}
                                 << "--shape takes a ratio W:H of whole numbers, such as 4:5, not \"4\"";
    // 1:0 has both numbers and the colon but a side of zero, and is refused with the same message
    // as a value with no colon.
    QTest::newRow("a ratio of nothing") << QStringList{"--shape", "1:0", "-o", "OUT", "PHOTO"}
                                        << "--shape takes a ratio W:H of whole numbers, such as 4:5, not \"1:0\"";
    QTest::newRow("a bad box") << QStringList{"--box", "1080", "-o", "OUT", "PHOTO"}
                               << "--box takes a size WxH in pixels, such as 1080x1080, not \"1080\"";
    QTest::newRow("a box and a size rule") << QStringList{"--box", "10x10", "--width", "5", "-o", "OUT", "PHOTO"}
                                           << "--box is a size and a shape of its own: give no other size or --shape with it";
    QTest::newRow("fill without a box") << QStringList{"--fill", "-o", "OUT", "PHOTO"}
                                        << "--fill needs a shape to fill: give --shape W:H or --box WxH";
    // A colour for --pad is joined to it with an equals sign. In the next row the bare --pad is
    // followed by another option, which is still read as an option and not as the colour.
    QTest::newRow("pad without a box") << QStringList{"--pad=red", "-o", "OUT", "PHOTO"}
                                       << "--pad needs a shape to fill: give --shape W:H or --box WxH";
    QTest::newRow("fill and pad") << QStringList{"--fill", "--pad", "--box", "5x5", "-o", "OUT", "PHOTO"}
                                  << "give --fill or --pad, not both";
    QTest::newRow("pad, lossless") << QStringList{"--pad", "--box", "5x5", "--lossless", "-o", "OUT", "PHOTO"}
                                   << "--pad adds pixels and cannot be --lossless";
    QTest::newRow("pad of no colour") << QStringList{"--pad=sky", "--box", "5x5", "-o", "OUT", "PHOTO"}
                                      << "--pad takes a colour, such as white or #202020, not \"sky\"";
    // The message lists the allowed places, so adding one to the program means changing this text
    // too.
    QTest::newRow("an unknown anchor")
        << QStringList{"--fill", "--box", "5x5", "--anchor", "middle", "-o", "OUT", "PHOTO"}
        << "--anchor takes one of centre|top|bottom|left|right|top-left|top-right|bottom-left|bottom-right|"
           "interesting, not \"middle\"";
    // A box alone does not make an anchor meaningful: the picture is then fitted whole and nothing
    // is cut.
    QTest::newRow("an anchor without fill") << QStringList{"--box", "5x5", "--anchor", "top", "-o", "OUT", "PHOTO"}
                                            << "--anchor says where --fill cuts: give it with --fill";
    QTest::newRow("a turn of 45") << QStringList{"--rotate", "45", "-o", "OUT", "PHOTO"}
                                  << "--rotate takes 90, 180 or 270, not \"45\"";
    QTest::newRow("trim without lossless") << QStringList{"--rotate", "90", "--trim", "-o", "OUT", "PHOTO"}
                                           << "--trim is for turns without loss: give it with --lossless";
    // A box sets a size in pixels, while a lossless file keeps its own, so the two cannot go
    // together.
    QTest::newRow("a lossless box") << QStringList{"--lossless", "--box", "50x50", "-o", "OUT", "PHOTO"}
                                    << "a lossless file is turned, flipped or filled to a shape at its own size: "
                                       "give no box, padding or interesting part";
    QTest::newRow("a flip sideways") << QStringList{"--flip", "x", "-o", "OUT", "PHOTO"}
                                     << "--flip takes h or v, not \"x\"";
}

// Usage errors say what is wrong and how to learn more, exit 2, and make not even
// the output folder.
void BatchUsageTest::wrongUsageWritesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The parent exists but the folder "out" inside it does not, so finding it afterwards could
    // only mean that the program made it.
    QTemporaryDir parent;
    const QString out = parent.filePath("out");
    // The replacement works on any part of any argument and minds the case. New rows must
    // therefore not hold OUT or PHOTO in capitals except as placeholders.
    arguments.replaceInStrings("OUT", out);
    arguments.replaceInStrings("PHOTO", landscape);
    const Run wrong = run(arguments);
    QCOMPARE(wrong.status, 2);
    QCOMPARE(wrong.out, QStringList());
    // The whole of standard error is compared, so an extra warning fails too. For the row "no
    // files" it is "fennick-batch: give the files or folders to save." and then the line about
    // --help.
    QCOMPARE(wrong.err, "fennick-batch: " + message + ".\nTry \"fennick-batch --help\" for the options.\n");
    QVERIFY(!QFileInfo::exists(out));
}

void BatchUsageTest::mistypedOptionAdvised_data()
{
    // These rows give only the arguments in question; the test adds an output folder and a photo.
    // A message ending in a question mark is complete, and others get their full stop from the
    // test.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("two letters swapped") << QStringList{"--lonegr", "300"} << "unknown option --lonegr: did you mean --longer?";
    // Only the name is quoted back: the value after the equals sign is no part of the option
    // looked up.
    QTest::newRow("a letter left out") << QStringList{"--qualty=80"} << "unknown option --qualty: did you mean --quality?";
    QTest::newRow("a letter left out of a long name")
        << QStringList{"--remove-metdata"} << "unknown option --remove-metdata: did you mean --remove-metadata?";
    // No spelling rule leads from resize to --size, as it does for the swapped and missing letters
    // above; the word itself must be known to the program.
    QTest::newRow("another tool's word") << QStringList{"-resize", "50%"} << "unknown option -resize: did you mean --size?";
    // -q is a real option that takes a value, so this could be read as -q with "uality". The
    // nearness to a long name has to win.
    QTest::newRow("a long name after one dash") << QStringList{"-quality", "80"}
                                                << "unknown option -quality: did you mean --quality?";
    QTest::newRow("one dash, near nothing") << QStringList{"-xyzzy"} << "unknown option -xyzzy";
    // Nothing is near "frobnicate", so it is read as -f with the value "robnicate". The message
    // gives the bad value first and then explains how the argument was read.
    QTest::newRow("one dash, read as a letter and its value")
        << QStringList{"-frobnicate"}
        << "--format takes jpeg, webp, avif, jxl or png, not \"robnicate\"; -frobnicate is read as -f robnicate: a "
           "long option takes two dashes";
    // The value 80x looks like a slip in a number, not a long name after one dash, so the hint
    // about two dashes is left out.
    QTest::newRow("one dash, a letter and a mistyped value")
        << QStringList{"-q80x"} << "--quality takes a whole number, not \"80x\"";
    QTest::newRow("after a valid option") << QStringList{"-q", "80", "--widht", "300"}
                                          << "unknown option --widht: did you mean --width?";
    // The argument after --name is its value even though it begins with -resize, which is refused
    // when it stands as an option. The search for mistakes has to step over it and report
    // --hieght.
    QTest::newRow("after a value that starts with a dash")
        << QStringList{"--name", "-resize-{name}", "--hieght", "300"} << "unknown option --hieght: did you mean --height?";
}

// A mistyped option is answered with the one meant, not a list of its letters.
void BatchUsageTest::mistypedOptionAdvised()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir parent;
    // The folder and photo appended are valid, so the option under test is the only reason to
    // refuse. Appending changes just this row's fetched copy.
    const Run wrong = run(arguments << "-o" << parent.filePath("out") << landscape);
    QCOMPARE(wrong.status, 2);
    QCOMPARE(wrong.out, QStringList());
    const QString ending = message.endsWith('?') ? QString() : QString(".");
    QCOMPARE(wrong.err, "fennick-batch: " + message + ending + "\nTry \"fennick-batch --help\" for the options.\n");
    QVERIFY(!QFileInfo::exists(parent.filePath("out")));
}

void BatchUsageTest::habitualForms_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("portraitSource");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QSize>("size");
    // The sizes follow from a landscape of 1600 x 1200 and a portrait of 1200 x 1600. Width 400 is
    // a quarter of 1600, which makes the height 300. Rows that name no size get the default, a
    // shorter side of 450: 1200 becomes 450 and 1600 becomes 600.
    QTest::newRow("-q and -w") << QStringList{"-q", "80", "-w", "400"} << false << "landscape.jpg" << QSize(400, 300);
    QTest::newRow("-l") << QStringList{"-l", "500"} << true << "portrait.jpg" << QSize(375, 500);
    QTest::newRow("-f") << QStringList{"-f", "webp"} << false << "landscape.webp" << QSize(600, 450);
    QTest::newRow("-q80, written on") << QStringList{"-q80"} << false << "landscape.jpg" << QSize(600, 450);
    // The smaller of the two ratios decides: 300/1600 is less than 300/1200, giving 300 x 225. For
    // the portrait the same box gives 225 x 300.
    QTest::newRow("a square box") << QStringList{"--size", "300x300"} << false << "landscape.jpg" << QSize(300, 225);
    QTest::newRow("a square box, portrait") << QStringList{"--size", "300x300"} << true << "portrait.jpg"
                                            << QSize(225, 300);
    // Here the height decides: 150/1200 is an eighth, so 1600 becomes 200 and much of the box's
    // width stays unused.
    QTest::newRow("a wide box") << QStringList{"--size", "1000x150"} << false << "landscape.jpg" << QSize(200, 150);
    // A box does not enlarge by itself, so the picture keeps its 1600 x 1200. With --enlarge in
    // the next row the ratios are 2 and 2.5, and the smaller gives 3200 x 2400.
    QTest::newRow("a box larger than the picture") << QStringList{"--size", "4000x4000"} << false << "landscape.jpg"
                                                   << QSize(1600, 1200);
    QTest::newRow("a box, enlarging") << QStringList{"--size", "3200x3000", "--enlarge"} << false << "landscape.jpg"
                                      << QSize(3200, 2400);
    QTest::newRow("percent with its sign") << QStringList{"--percent", "25%"} << false << "landscape.jpg"
                                           << QSize(400, 300);
    QTest::newRow("a percentage as the size") << QStringList{"--size", "25%"} << true << "portrait.jpg"
                                              << QSize(300, 400);
}

// The forms other image tools have taught: one-letter options, a box to fit, N%.
void BatchUsageTest::habitualForms()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, portraitSource);
    QFETCH(QString, written);
    QFETCH(QSize, size);
    QTemporaryDir out;
    // The brackets around the choice are needed, because << binds more tightly than the question
    // mark.
    const Run saved = run(arguments << "-o" << out.path() << (portraitSource ? portrait : landscape));
    QCOMPARE(saved.status, 0);
    QCOMPARE(readImage(out.filePath(written)).size(), size);
}

// Under a German desktop the help is German throughout: no line of the English
// help's descriptions is left, Qt's own included.
void BatchUsageTest::germanHelp()
{
    QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
    german.insert("LANGUAGE", "de");
    german.insert("LANG", "de_DE.UTF-8");
    // Either of these, if set by the tester's session, would take precedence over LANG for
    // messages.
    german.remove("LC_ALL");
    german.remove("LC_MESSAGES");
    // Copied after the removals above, so the two runs differ in LANGUAGE and LANG and in nothing
    // else.
    QProcessEnvironment english = german;
    english.insert("LANGUAGE", "en");
    english.insert("LANG", "C.UTF-8");
    const Run deutsch = run({"--help"}, QString(), german), plain = run({"--help"}, QString(), english);
    QCOMPARE(deutsch.status, 0);
    QCOMPARE(plain.status, 0);
    const QString text = deutsch.out.join('\n');
    for (const char *heading : {"Usage:", "Options:", "Arguments:", "FILE|FOLDER", " files ", "<PATTERN>", "<DIR>"})
        QVERIFY2(!text.contains(heading), heading);
    // Captures the description beside an option: the line starts with a dash after any indent, and
    // the first run of two or more spaces ends the option's names. From "  -x, --example <N>  Some
    // words here" it takes "Some words here".
    static const QRegularExpression column("^\\s*-.*?\\s{2,}(.*)$");
    int descriptions = 0;
    for (const QString &line : plain.out) {
        const QRegularExpressionMatch match = column.match(line);
        // A line with no option on it, such as the rest of a wrapped description, is taken whole.
        // Inside the loop this name hides the environment called english.
        const QString english = match.hasMatch() ? match.captured(1).trimmed() : line.trimmed();
        // Fewer than two spaces means fewer than three words, which could be the same in both
        // languages. The usage line is skipped because it is mostly the command itself.
        if (english.count(' ') < 2 || english.contains("fennick-batch ["))
            continue;
        ++descriptions;
        QVERIFY2(!text.contains(english), qPrintable(english));
    }
    // Without a minimum the test would pass with nothing compared, for example if a new help
    // layout made the loop skip every line.
    QVERIFY(descriptions >= 10);
    // An error is German too.
    const Run wrong = run({"PHOTO"}, QString(), german);
    QCOMPARE(wrong.status, 2);
    QVERIFY2(!wrong.err.contains("give the output folder"), qPrintable(wrong.err));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(BatchUsageTest)
#include "tst_batchusage.moc"
