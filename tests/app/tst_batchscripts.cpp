// fennick-batch as scripts and many machines run it: JSON lines, lists of files, shares, files at once, a dry run.
#include <QtTest>

#include <cstdio>

#include "batchjson.h"
#include "fixtures.h"
#include "imageengine.h"

// Runs the fennick-batch program as a separate process on pictures made for each test, and checks
// its exit code, both output streams and the files it leaves. Tests pass their arguments through
// run(), which parses the JSON lines into a Run, except for the test of lost output, which starts
// its own process. Results are mostly checked by comparison: a run in shares, resumed, dry or with
// two jobs against a plain one, with filesIn() and lastingPart() giving the parts that must agree.
// jsonString() alone is also called directly, in this process. The shared folder and landscape
// picture are made once by initTestCase(), before the tests that read them.
class BatchScriptsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the others, and calls a slot ending in _data before the
    // test it is named for, to fill that test's rows.
    void initTestCase();
    void jsonLines_data();
    void jsonLines();
    void schemaIsTheReadmes();
    void reasonStaysInGerman();
    void jsonString_data();
    void jsonString();
    void filesFrom_data();
    void filesFrom();
    void nameOfAnyBytesListed();
    void wrongUsage_data();
    void wrongUsage();
    void sharesWriteOneRun();
    void rerunWithSkipResumes();
    void dryRunWritesNothing();
    void jobsGiveTheSameFiles();
    void lostJsonLinesFailTheRun();

private:
    // What one run left behind. The json list is filled only when --json was among the arguments;
    // out keeps the raw bytes, so that names that are no valid UTF-8 can be checked exactly.
    struct Run
    {
        // Stays -1 when the program timed out or crashed, or when a line of its output was no JSON
        // object, so that no test expecting 0, 1 or 2 can pass by accident.
        int status = -1;
        QList<QJsonObject> json; // standard output's lines, each parsed
        QByteArray out;
        QString err;
    };
    // An empty folder means the test's own working directory, and an empty input gives the program
    // a standard input that ends at once.
    Run run(const QStringList &arguments, const QString &folder = QString(), const QByteArray &input = QByteArray(),
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    // A folder of photos whose names clash without --keep-subfolders, one that is no
    // picture, and one that its new file is no smaller than, made at top.
    void makeClashingFolder(const QString &top);
    // Shared by all tests and deleted with this object. Tests that write here use fixed names, so
    // one row may overwrite the picture of an earlier one.
    QTemporaryDir dir;
    // The path of a 1600 x 1200 JPEG that many tests read. No test may change it, as later ones
    // rely on its size and bytes.
    QString landscape;
};

namespace {

// Each file of folder by name, with its bytes.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    // A QMap keeps its names sorted, so two folders compare equal whatever order their files were
    // written in. Hidden files are listed too, so that a leftover temporary file shows as a
    // difference. Subfolders are not looked into, and a folder that does not exist gives an empty
    // map.
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, fixtures::fileBytes(QDir(folder).filePath(name)));
    return files;
}

// The keys of object, and of the objects in it as "key.inner".
QStringList keysOf(const QJsonObject &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys << it.key();
        // toObject() gives an empty object for a number, a string or null, which ends the
        // recursion. So "before" with "bytes" in it gives "before" and "before.bytes", while a
        // null "after" gives "after" alone.
        for (const QString &inner : keysOf(it.value().toObject()))
            keys << it.key() + '.' + inner;
    }
    keys.sort();
    return keys;
}

// A file's object less what differs from run to run.
QJsonObject lastingPart(QJsonObject file)
{
    // The object was passed by value, so the caller's own line keeps its time.
    file.remove("milliseconds");
    return file;
}

} // namespace

// Starts the program, feeds it all of input, waits up to a minute and collects what it wrote. It
// returns a value, so it cannot use QVERIFY; trouble is told by a status of -1 and a warning, and
// the caller's check of the status or of the number of lines fails the test.
BatchScriptsTest::Run BatchScriptsTest::run(const QStringList &arguments, const QString &folder, const QByteArray &input,
                                             const QProcessEnvironment &environment)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FENNICK_BATCH), arguments);
    process.write(input);
    // The channel closes once the input is written. Without this a program reading its list from
    // standard input would wait for more until the time ran out.
    process.closeWriteChannel();
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        return result;
    }
    // After a crash exitCode() means nothing, so it is not passed on.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = QString::fromUtf8(process.readAllStandardError());
    if (arguments.contains("--json")) {
        for (const QByteArray &line : result.out.split('\n')) {
            // The newline after the last line leaves an empty piece at the end of the split.
            if (line.isEmpty())
                continue;
            QJsonParseError error;
            const QJsonDocument parsed = QJsonDocument::fromJson(line, &error);
            if (error.error != QJsonParseError::NoError || !parsed.isObject()) {
                qWarning() << "not a JSON object:" << line << error.errorString();
                result.status = -1;
            }
            // A line that did not parse is added as an empty object, so the count of lines still
            // matches the output.
            result.json << parsed.object();
        }
    }
    return result;
}

// Makes 13 files: three named a.jpg, two named broken.jpg, tiny.jpg, and b.jpg to h.jpg. Only
// x/broken.jpg cannot be read, so a whole run writes 12 files and exits 1. A failed QVERIFY
// returns from this function only, so callers must check currentTestFailed() before going on.
void BatchScriptsTest::makeClashingFolder(const QString &top)
{
    for (const char *folder : {"x", "y", "z"}) {
        QVERIFY2(QDir().mkpath(top + '/' + folder), folder);
        // The folder's letter is added to the width, 920, 921 and 922 for x, y and z, so the three
        // pictures differ and a mix-up of "a.jpg" and "a (2).jpg" shows in the bytes.
        QVERIFY(fixtures::writeJpeg(top + '/' + folder + "/a.jpg", QSize(800 + folder[0], 600)));
    }
    QVERIFY(fixtures::writeFile(top + "/x/broken.jpg", "not a picture"));
    // A good picture with the same name as the bad one, so that the tests cover a clash in which
    // one of the two files fails.
    QVERIFY(fixtures::writeFile(top + "/y/broken.jpg", fixtures::jpegBytes(fixtures::noise(QSize(500, 400)))));
    QVERIFY(fixtures::writeJpeg(top + "/tiny.jpg", QSize(120, 90), 40));
    // Widths run from 738 for b to 744 for h, so no two of these pictures are the same.
    for (const char *name : {"b", "c", "d", "e", "f", "g", "h"})
        QVERIFY(fixtures::writeJpeg(top + '/' + name + ".jpg", QSize(640 + name[0], 480)));
}

void BatchScriptsTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
    landscape = fixtures::jpegIn(dir, "landscape.jpg", QSize(1600, 1200));
}

void BatchScriptsTest::jsonLines_data()
{
    QTest::addColumn<QString>("file");      // in dir, made by the row
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");    // empty for null
    QTest::addColumn<QString>("output");    // the name in the output folder; empty for null
    QTest::addColumn<QSize>("written");     // empty for "after": null
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("quality");       // -1 for null
    // The default run shrinks 1600 x 1200 to 600 x 450, three eighths of each side, keeping its
    // shape.
    QTest::newRow("saved") << "landscape.jpg" << QStringList() << "saved" << "" << "landscape.jpg" << QSize(600, 450)
                           << "jpeg" << 85;
    QTest::newRow("saved as WebP") << "landscape.jpg" << QStringList{"--format", "webp", "--quality", "70", "--quality-as-is"} << "saved"
                                   << "" << "landscape.webp" << QSize(600, 450) << "webp" << 70;
    // A copied file has a format but no quality, and its line carries a reason although the run
    // counts it as a success.
    QTest::newRow("copied") << "small.jpg" << QStringList{"--quality", "100"} << "copied" << "not-smaller"
                            << "small.jpg" << QSize(200, 150) << "jpeg" << -1;
    // The line still names the output that was taken, but since nothing was written "after" and
    // the format are null.
    QTest::newRow("skipped as taken") << "landscape.jpg" << QStringList{"--on-clash", "skip"} << "skipped"
                                      << "name-taken" << "landscape.jpg" << QSize() << "" << -1;
    QTest::newRow("skipped as larger") << "small.jpg" << QStringList{"--quality", "100", "--if-larger", "skip"}
                                       << "skipped" << "not-smaller" << "" << QSize() << "" << -1;
    QTest::newRow("not an image") << "text.jpg" << QStringList() << "failed" << "not-an-image" << "" << QSize() << ""
                                  << -1;
    // The file is the first 3000 bytes of the landscape picture: enough to tell its width and
    // height, too few to decode it.
    QTest::newRow("damaged") << "cut.jpg" << QStringList() << "failed" << "damaged" << "" << QSize() << "" << -1;
    QTest::newRow("does not fit") << "landscape.jpg" << QStringList{"--under-kb", "1"} << "failed" << "does-not-fit"
                                  << "" << QSize() << "" << -1;
}

// Every line parses; each field of a saved, copied, skipped and failed file says what
// became of it; the totals are the sums of the files; the lines for people go to
// standard error, or nowhere with --quiet.
void BatchScriptsTest::jsonLines()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    QFETCH(QString, output);
    QFETCH(QSize, written);
    QFETCH(QString, format);
    QFETCH(int, quality);
    QTemporaryDir out;
    const QString source = dir.filePath(file);
    if (file == "small.jpg")
        QVERIFY(fixtures::writeJpeg(source, QSize(200, 150), 50));
    else if (file == "text.jpg")
        QVERIFY(fixtures::writeFile(source, "not a picture"));
    else if (file == "cut.jpg")
        QVERIFY(fixtures::writeFile(source, fixtures::fileBytes(landscape).left(3000)));
    // Someone else's file takes the name before the run, which is what makes --on-clash skip
    // apply.
    if (reason == "name-taken")
        QVERIFY(fixtures::writeFile(out.filePath(output), "someone else's"));

    // A second file saved beside it, so that the totals add something up.
    const QString other = fixtures::jpegIn(dir, "other.jpg", QSize(900, 600));
    const Run saved = run(QStringList{"--json"} + options + QStringList{"-o", out.path(), source, other});
    // One skipped or failed file is enough for exit code 1, even when the other file was saved.
    QCOMPARE(saved.status, status == "saved" || status == "copied" ? 0 : 1);
    QCOMPARE(saved.json.size(), 3);
    const QJsonObject line = saved.json.first();
    QCOMPARE(line["type"].toString(), QString("file"));
    QCOMPARE(line["source"].toString(), source);
    QCOMPARE(line["status"].toString(), status);
    QCOMPARE(line["reason"].toString(), reason);
    // toString() gives an empty string for null as well as for "", so null has to be checked on
    // its own.
    QCOMPARE(line["reason"].isNull(), reason.isEmpty());
    QCOMPARE(line["message"].isNull(), reason.isEmpty());
    QCOMPARE(line["output"].toString(), output.isEmpty() ? QString() : out.filePath(output));
    QCOMPARE(line["output"].isNull(), output.isEmpty());
    const QJsonObject before = line["before"].toObject();
    QCOMPARE(before["bytes"].toInteger(), QFileInfo(source).size());
    // Only a file that is no image lacks a width; a damaged one, or one that does not fit, still
    // tells its size.
    const bool read = reason != "not-an-image";
    QCOMPARE(before["width"].isNull(), !read);
    if (file == "landscape.jpg")
        QCOMPARE(QSize(before["width"].toInt(), before["height"].toInt()), QSize(1600, 1200));
    QCOMPARE(line["after"].isNull(), written.isEmpty());
    if (!written.isEmpty()) {
        const QJsonObject after = line["after"].toObject();
        QCOMPARE(QSize(after["width"].toInt(), after["height"].toInt()), written);
        QCOMPARE(after["bytes"].toInteger(), QFileInfo(out.filePath(output)).size());
        // The size is read back from the written file, so that a line repeating the wanted size
        // over a wrong picture fails.
        QCOMPARE(ImageFile(out.filePath(output)).uprightSize(), written);
    }
    QCOMPARE(line["format"].toString(), format);
    QCOMPARE(line["quality"].isNull(), quality < 0);
    if (quality >= 0)
        QCOMPARE(line["quality"].toInt(), quality);
    // A missing or non-numeric field gives -1 and fails, while a quick file's 0 passes.
    QVERIFY(line["milliseconds"].toInteger(-1) >= 0);

    const QJsonObject totals = saved.json.last();
    QCOMPARE(totals["type"].toString(), QString("totals"));
    QCOMPARE(totals["files"].toInt(), 2);
    // The expected totals are summed from the lines and not fixed, as the row's options act on
    // other.jpg too: under --under-kb 1, for one, it may fail as well.
    qint64 before_ = 0, after_ = 0;
    QMap<QString, int> statuses;
    for (const QJsonObject &each : saved.json.mid(0, 2)) {
        ++statuses[each["status"].toString()];
        // The totals of bytes count only files with an "after". When landscape.jpg is skipped, its
        // bytes are in neither sum, so before and after stay comparable.
        if (!each["after"].isNull()) {
            before_ += each["before"].toObject()["bytes"].toInteger();
            after_ += each["after"].toObject()["bytes"].toInteger();
        }
    }
    for (const char *word : {"saved", "copied", "skipped", "failed"})
        QCOMPARE(totals[word].toInt(), statuses.value(word));
    QCOMPARE(totals["before"].toObject()["bytes"].toInteger(), before_);
    QCOMPARE(totals["after"].toObject()["bytes"].toInteger(), after_);
    // A missing field would read as true and fail here.
    QCOMPARE(totals["dryRun"].toBool(true), false);
    QVERIFY2(saved.err.startsWith(source), qPrintable(saved.err));

    QFile::remove(out.filePath("other.jpg"));
    // The second run goes to the same folder, where names are now taken, and is checked only for
    // its three lines and its silence on standard error.
    const Run quiet = run(QStringList{"--json", "--quiet", "--on-clash", "replace"} + options
                          + QStringList{"-o", out.path(), source, other});
    QCOMPARE(quiet.json.size(), 3);
    QCOMPARE(quiet.err, QString());
}

// The README's example lines hold every field the program writes, and no other.
void BatchScriptsTest::schemaIsTheReadmes()
{
    QFile readme(QStringLiteral(FENNICK_README));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    QMap<QString, QStringList> documented; // of each type, the keys of all its lines
    for (const QByteArray &line : readme.readAll().split('\n'))
        if (line.startsWith("{\"type\":")) {
            // A line that does not parse gives an empty object, which the next check reports
            // together with the line.
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            QVERIFY2(!object.isEmpty(), line.constData());
            // Keys are joined over all example lines of a type, because a line with a null "after"
            // shows none of the inner keys.
            QStringList &keys = documented[object["type"].toString()];
            keys += keysOf(object);
            keys.sort();
            keys.removeDuplicates();
        }
    // QMap gives its keys sorted, so the order of the lines in the README does not matter.
    QCOMPARE(documented.keys(), (QStringList{"file", "totals"}));
    QTemporaryDir out;
    const Run saved = run({"--json", "-o", out.path(), landscape});
    QCOMPARE(saved.json.size(), 2);
    // A saved file is the one to compare, as it has both "before" and "after" as objects and so
    // shows every inner key.
    QCOMPARE(keysOf(saved.json.first()), documented["file"]);
    QCOMPARE(keysOf(saved.json.last()), documented["totals"]);
}

// Under a German desktop the message is German, its reason the same word.
void BatchScriptsTest::reasonStaysInGerman()
{
    QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
    german.insert("LANGUAGE", "de");
    german.insert("LANG", "de_DE.UTF-8");
    // LC_ALL and LC_MESSAGES outrank LANG, so one set on the machine running the tests would undo
    // the choice of language. The English environment is copied from this one and lacks them too.
    german.remove("LC_ALL");
    german.remove("LC_MESSAGES");
    const QString text = dir.filePath("words.jpg");
    QVERIFY(fixtures::writeFile(text, "not a picture"));
    QTemporaryDir out;
    const QStringList arguments = {"--json", "--quiet", "-o", out.path(), text};
    QProcessEnvironment english = german;
    english.insert("LANGUAGE", "en");
    english.insert("LANG", "C.UTF-8");
    const Run deutsch = run(arguments, QString(), QByteArray(), german),
              plain = run(arguments, QString(), QByteArray(), english);
    QCOMPARE(deutsch.json.size(), 2);
    QCOMPARE(plain.json.size(), 2);
    QCOMPARE(deutsch.json.first()["reason"].toString(), QString("not-an-image"));
    QCOMPARE(plain.json.first()["reason"].toString(), QString("not-an-image"));
    QVERIFY(!deutsch.json.first()["message"].toString().isEmpty());
    // The two would be equal if the German text were not found, so this also checks that the
    // translation is loaded.
    QVERIFY2(deutsch.json.first()["message"] != plain.json.first()["message"],
             qPrintable(deutsch.json.first()["message"].toString()));
}

void BatchScriptsTest::jsonString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("plain") << QByteArray("photos/a b.jpg") << QByteArray("\"photos/a b.jpg\"");
    QTest::newRow("quote and backslash") << QByteArray("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
    // JSON requires escapes for characters below 0x20. 0x7f could stand as it is, but is escaped
    // as well.
    QTest::newRow("controls") << QByteArray("a\nb\tc\x1b\x7f") << QByteArray("\"a\\nb\\tc\\u001b\\u007f\"");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7")
                           << QByteArray("\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7\"");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.jpg") << QByteArray("\"caf\\udce9.jpg\"");
    // The first two of the euro sign's three bytes: each is escaped by itself, and none is
    // dropped.
    QTest::newRow("cut short") << QByteArray("a\xe2\x82") << QByteArray("\"a\\udce2\\udc82\"");
    // Two bytes that a lax decoder would read as "/". UTF-8 allows only the shortest form, so both
    // are escaped.
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QByteArray("\"\\udcc0\\udcaf\"");
    // These bytes would decode to U+D800, a surrogate, which UTF-8 does not allow.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\"\\udced\\udca0\\udc80\"");
    // These would decode to U+110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QByteArray("\"\\udcf4\\udc90\\udc80\\udc80\"");
}

// Names of any bytes are written as JSON strings that give those bytes back.
void BatchScriptsTest::jsonString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, json);
    // The :: is needed, since this class's test of the same name hides the function.
    QCOMPARE(::jsonString(bytes), json);
    QJsonParseError error;
    // Wrapped in an array, so that the document has an array at its top and not a bare string.
    QJsonDocument::fromJson("[" + json + "]", &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

void BatchScriptsTest::filesFrom_data()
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
void BatchScriptsTest::filesFrom()
{
    QFETCH(bool, nul);
    QFETCH(bool, fromStandardInput);
    QTemporaryDir in, out;
    // The leading space must survive, so the program may not trim the lines. The third name is
    // never listed itself; its folder is.
    QStringList names = {"with space.jpg", " leading.jpg", "folder/inside.jpg"};
    if (nul)
        names << "two\nlines.jpg";
    for (const QString &name : std::as_const(names)) {
        QVERIFY(QDir(in.path()).mkpath(QFileInfo(name).path()));
        fixtures::jpegIn(in, name, QSize(800, 600));
    }
    // This file lies beside the listed ones and must not turn up in the output.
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
    // One line for each picture and one for the totals.
    QCOMPARE(saved.json.size(), names.size() + 1);
    QStringList written;
    // Outputs take the bare file name, so folder/inside.jpg is expected as inside.jpg.
    for (const QString &name : std::as_const(names))
        written << QFileInfo(name).fileName();
    written.sort();
    QCOMPARE(filesIn(out.path()).keys(), written);
}

// A listed name that is no valid UTF-8 is read by its bytes, and its JSON line gives
// them back.
void BatchScriptsTest::nameOfAnyBytesListed()
{
    QTemporaryDir in, out;
    // 0xE9 followed by "." is no valid UTF-8, so this name is kept as bytes and not put through
    // QString.
    const QByteArray name = QFile::encodeName(in.path()) + "/caf\xe9.jpg";
    QVERIFY(fixtures::writeFile(QFile::decodeName(QFile::encodeName(in.path()) + "/plain.jpg"),
                                fixtures::fileBytes(landscape)));
    // The file is made under a plain name and renamed with the C call, which takes the bytes as
    // they are.
    QVERIFY(::rename(QFile::encodeName(in.filePath("plain.jpg")).constData(), name.constData()) == 0);
    const Run saved = run({"--json", "--files-from", "-", "-0", "-o", out.path()}, QString(), name + '\0');
    QCOMPARE(saved.status, 0);
    // Compared with the raw output, to check the exact escaped bytes and not what the JSON parser
    // makes of them.
    QVERIFY2(saved.out.startsWith("{\"type\":\"file\",\"source\":" + ::jsonString(name) + ','), saved.out.constData());
    QVERIFY(saved.out.contains("caf\\udce9.jpg"));
    QCOMPARE(saved.json.first()["status"].toString(), QString("saved"));
}

void BatchScriptsTest::wrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // K above N, K below 1, no numbers, no slash, no shares at all, a negative K, and an N too
    // large for a 32-bit int.
    for (const char *share : {"4/3", "0/3", "x/y", "3", "1/0", "-1/3", "1/99999999999"})
        QTest::addRow("share %s", share) << QStringList{"--shard", share, "-o", "OUT", "PHOTO"}
                                         << QString("--shard takes K/N, share K of N from 1 to N, not \"%1\"").arg(share);
    for (const char *jobs : {"0", "many", "-2", "99999999999"})
        QTest::addRow("jobs %s", jobs) << QStringList{"--jobs", jobs, "-o", "OUT", "PHOTO"}
                                       << QString("--jobs takes a whole number from 1 up, not \"%1\"").arg(jobs);
    QTest::newRow("NUL without a list") << QStringList{"-0", "-o", "OUT", "PHOTO"}
                                        << "-0 is for the names of a list: give it with --files-from";
    // OUT, PHOTO and MISSING are words that wrongUsage() replaces with paths, which are known only
    // once the test runs.
    QTest::newRow("a list that is not there") << QStringList{"--files-from", "MISSING", "-o", "OUT"}
                                              << "the list MISSING cannot be read: No such file or directory";
}

// Exits 2 with the reason, writing nothing.
void BatchScriptsTest::wrongUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir parent;
    const QString out = parent.filePath("out"), missing = parent.filePath("missing");
    arguments.replaceInStrings("OUT", out).replaceInStrings("PHOTO", landscape).replaceInStrings("MISSING", missing);
    message.replace("MISSING", missing);
    const Run wrong = run(arguments);
    // 2 stands for wrong usage, apart from the 1 of a run in which a file was not written.
    QCOMPARE(wrong.status, 2);
    QCOMPARE(wrong.out, QByteArray());
    QCOMPARE(wrong.err, "fennick-batch: " + message + ".\nTry \"fennick-batch --help\" for the options.\n");
    QVERIFY(!QFileInfo::exists(out));
}

// Three shares of a folder whose names clash, run last first into one folder, write
// the names and bytes of one run, the " (2)" and " (3)" of the clashes included,
// whatever became of the files before each.
void BatchScriptsTest::sharesWriteOneRun()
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
    // The last share goes first, into a still empty folder. Were names numbered by what already
    // lies there, z/a.jpg could become "a.jpg" instead of "a (3).jpg".
    for (int share = 3; share >= 1; --share) {
        const Run part = run({"--json", "--shard", QString("%1/3").arg(share), "-o", shared, photos});
        QVERIFY2(part.json.size() > 1, "every share has files here");
        for (const QJsonObject &file : part.json.mid(0, part.json.size() - 1)) {
            QVERIFY2(!sources.contains(file["source"].toString()), qPrintable(file["source"].toString()));
            sources << file["source"].toString();
            const QJsonObject &inWhole = *std::find_if(whole.json.begin(), whole.json.end(), [&](const QJsonObject &w) {
                return w["source"] == file["source"];
            });
            // Paths in a line hold the output folder, so it is changed to the whole run's folder
            // before the two are compared as text.
            QCOMPARE(QString(QJsonDocument(lastingPart(file)).toJson(QJsonDocument::Compact)).replace(shared, one),
                     QString(QJsonDocument(lastingPart(inWhole)).toJson(QJsonDocument::Compact)));
        }
    }
    // With no source seen twice, 13 in all means that the shares cover the whole folder exactly
    // once.
    QCOMPARE(sources.size(), 13);
    const QMap<QString, QByteArray> written = filesIn(one);
    // Makes sure the whole run has the clashes and the small picture, without which the equality
    // below would prove little.
    QVERIFY2(written.contains("a (3).jpg") && written.contains("tiny.jpg"), qPrintable(written.keys().join(", ")));
    QCOMPARE(filesIn(shared), written);
}

// A run cut short (here: a share of it alone), run again whole with --on-clash skip,
// ends as one run does; what the first wrote is skipped as taken.
void BatchScriptsTest::rerunWithSkipResumes()
{
    QTemporaryDir parent;
    const QString photos = parent.filePath("photos");
    makeClashingFolder(photos);
    if (QTest::currentTestFailed())
        return;
    const QString one = parent.filePath("one"), resumed = parent.filePath("resumed");
    QCOMPARE(run({"-o", one, photos}).status, 1);
    const Run first = run({"--json", "--shard", "2/2", "-o", resumed, photos});
    // Skip applies to names taken before this run. The a.jpg files that clash among themselves
    // still get their numbers, or resumed would hold fewer files than one.
    const Run again = run({"--json", "--on-clash", "skip", "-o", resumed, photos});
    QCOMPARE(filesIn(resumed), filesIn(one));
    int skipped = 0;
    for (const QJsonObject &file : again.json)
        skipped += file["reason"] == QString("name-taken");
    // Each file the first run wrote, saved or copied, must be skipped exactly once.
    QCOMPARE(skipped, first.json.last()["saved"].toInt() + first.json.last()["copied"].toInt());
    QVERIFY(skipped > 0);
}

// A dry run makes no folder and writes nothing, and tells the names, sizes and formats
// the run then writes, a number added where a name is taken included.
void BatchScriptsTest::dryRunWritesNothing()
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
    // y/a.jpg is 921 x 600; scaled to a height of 450 its width is 921 * 450 / 600 = 690.75,
    // rounded to 691.
    QVERIFY2(intoNothing.out.contains(" -> " + QFile::encodeName(missing) + "/a (2).jpg (JPEG, 691 X 450, "),
             intoNothing.out.constData());
    QVERIFY2(intoNothing.out.contains("Would save 12 of 13 files to " + QFile::encodeName(missing)
                                      + "; nothing was written."),
             intoNothing.out.constData());

    const QString out = parent.filePath("out");
    QVERIFY(QDir().mkpath(out));
    // A foreign file takes b.jpg, so both runs must turn to "b (2).jpg".
    QVERIFY(fixtures::writeFile(out + "/b.jpg", "someone else's"));
    const QMap<QString, QByteArray> before = filesIn(out);
    // The dry run has to come first, as the real one fills the folder and so changes which names
    // are free.
    const Run dry = run({"--json", "--dry-run", "-o", out, photos});
    QCOMPARE(filesIn(out), before);
    QCOMPARE(dry.json.last()["dryRun"].toBool(), true);
    const Run real = run({"--json", "-o", out, photos});
    QCOMPARE(real.json.size(), dry.json.size());
    // Stops before the totals line, whose dryRun differs between the two.
    for (int line = 0; line + 1 < real.json.size(); ++line)
        QCOMPARE(lastingPart(dry.json.at(line)), lastingPart(real.json.at(line)));
    QVERIFY(filesIn(out).contains("b (2).jpg"));
}

// Two files at once may finish in any order, yet names, numbers and bytes must be those of a run
// that takes them one by one.
void BatchScriptsTest::jobsGiveTheSameFiles()
{
    QTemporaryDir parent;
    const QString photos = parent.filePath("photos");
    makeClashingFolder(photos);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run({"--jobs", "1", "-o", parent.filePath("one"), photos}).status, 1);
    QCOMPARE(run({"--jobs", "2", "-o", parent.filePath("two"), photos}).status, 1);
    QCOMPARE(filesIn(parent.filePath("two")), filesIn(parent.filePath("one")));
    // 13 files less the one that is no picture. Without this count two empty folders would pass as
    // equal.
    QCOMPARE(filesIn(parent.filePath("one")).size(), 12);
}

// A full disk under the JSON lines leaves a script without the run's results.
void BatchScriptsTest::lostJsonLinesFailTheRun()
{
    // Every write to this Linux device fails as if the disk were full.
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("no /dev/full here");
    QTemporaryDir parent;
    QProcess process;
    process.setStandardOutputFile("/dev/full");
    // run() is not used here, since it reads standard output itself and this test sends it to the
    // device.
    process.start(QStringLiteral(FENNICK_BATCH), {"--json", "-o", parent.filePath("out"), landscape});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    // The picture was saved, so the exit code of 1 comes from the lost lines and not from a failed
    // file.
    QVERIFY(QFileInfo::exists(parent.filePath("out/landscape.jpg")));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains("fennick-batch: the JSON lines could not be written: "), qPrintable(err));
}

// Makes the main() that runs the tests. The moc file is included after it because a class with
// Q_OBJECT declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(BatchScriptsTest)
#include "tst_batchscripts.moc"
