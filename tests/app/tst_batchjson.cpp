// fennick-batch's JSON lines: their fields, the README's schema, their strings, and a run
// that fails when they are lost.
#include <QtTest>

#include "batchscriptsfixture.h"

// Checks fennick-batch from outside by running it on small image folders, parsing what it prints
// and comparing that with the files it left on disk. Qt Test calls each _data slot first and then
// its partner once per row, so a row's columns are the only thing passed between them. The slots
// share the inherited directory, landscape picture and run(), while each makes its own temporary
// output folder, so results of one row cannot clash with the next. The escaping of file names is
// tested by calling the function directly, and the full-disk case starts its own process.
class BatchJsonTest : public BatchScriptsFixture
{
    Q_OBJECT

private slots:
    void jsonLines_data();
    void jsonLines();
    void schemaIsTheReadmes();
    void reasonStaysInGerman();
    void jsonString_data();
    void jsonString();
    void lostJsonLinesFailTheRun();
};

// The keys of object, and of the objects in it as "key.inner".
static QStringList keysOf(const QJsonObject &object)
{
    // toObject() gives an empty object for anything that is not one, which ends the recursion:
    // {"after":{"bytes":1}} gives after and after.bytes, but {"after":null} gives after alone.
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys << it.key();
        for (const QString &inner : keysOf(it.value().toObject()))
            keys << it.key() + '.' + inner;
    }
    // Callers compare these lists with ==, so the order has to be fixed.
    keys.sort();
    return keys;
}

void BatchJsonTest::jsonLines_data()
{
    // The values in each row must follow this column order and these types.
    QTest::addColumn<QString>("file");      // in dir, made by the row
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");    // empty for null
    QTest::addColumn<QString>("output");    // the name in the output folder; empty for null
    QTest::addColumn<QSize>("written");     // empty for "after": null
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("quality");       // -1 for null
    // Without options the 1600 by 1200 picture comes out at 600 by 450.
    QTest::newRow("saved") << "landscape.jpg" << QStringList() << "saved" << "" << "landscape.jpg" << QSize(600, 450)
                           << "jpeg" << 85;
    QTest::newRow("saved as WebP") << "landscape.jpg" << QStringList{"--format", "webp", "--quality", "70", "--quality-as-is"} << "saved"
                                   << "" << "landscape.webp" << QSize(600, 450) << "webp" << 70;
    // The picture is made at quality 50, so encoding it at 100 does not shrink it and the original
    // is copied. Nothing was encoded, hence a null quality, but format and size are still given.
    QTest::newRow("copied") << "small.jpg" << QStringList{"--quality", "100"} << "copied" << "not-smaller"
                            << "small.jpg" << QSize(200, 150) << "jpeg" << -1;
    // The output names the file in the way although nothing was written, so "after" is null while
    // "output" is not.
    QTest::newRow("skipped as taken") << "landscape.jpg" << QStringList{"--on-clash", "skip"} << "skipped"
                                      << "name-taken" << "landscape.jpg" << QSize() << "" << -1;
    // Same reason as the copied row, but here no name is taken or made, so "output" is null too.
    QTest::newRow("skipped as larger") << "small.jpg" << QStringList{"--quality", "100", "--if-larger", "skip"}
                                       << "skipped" << "not-smaller" << "" << QSize() << "" << -1;
    QTest::newRow("not an image") << "text.jpg" << QStringList() << "failed" << "not-an-image" << "" << QSize() << ""
                                  << -1;
    QTest::newRow("damaged") << "cut.jpg" << QStringList() << "failed" << "damaged" << "" << QSize() << "" << -1;
    QTest::newRow("does not fit") << "landscape.jpg" << QStringList{"--under-kb", "1"} << "failed" << "does-not-fit"
                                  << "" << QSize() << "" << -1;
}

// Every line parses; each field of a saved, copied, skipped and failed file says what
// became of it; the totals are the sums of the files; the lines for people go to
// standard error, or nowhere with --quiet.
void BatchJsonTest::jsonLines()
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
    // landscape.jpg has no branch below because the fixture already provides it.
    const QString source = dir.filePath(file);
    if (file == "small.jpg")
        QVERIFY(fixtures::writeJpeg(source, QSize(200, 150), 50));
    else if (file == "text.jpg")
        QVERIFY(fixtures::writeFile(source, "not a picture"));
    else if (file == "cut.jpg")
        QVERIFY(fixtures::writeFile(source, fixtures::fileBytes(landscape).left(3000)));
    // Occupies the output name before the run, so that the program meets a clash.
    if (reason == "name-taken")
        QVERIFY(fixtures::writeFile(out.filePath(output), "someone else's"));

    // A second file saved beside it, so that the totals add something up.
    const QString other = fixtures::jpegIn(dir, "other.jpg", QSize(900, 600));
    // The row's file goes first, so its line is the first of three: two files, then the totals.
    const Run saved = run(QStringList{"--json"} + options + QStringList{"-o", out.path(), source, other});
    // A skipped file counts against the exit status just as a failed one does.
    QCOMPARE(saved.status, status == "saved" || status == "copied" ? 0 : 1);
    QCOMPARE(saved.json.size(), 3);
    const QJsonObject line = saved.json.first();
    QCOMPARE(line["type"].toString(), QString("file"));
    QCOMPARE(line["source"].toString(), source);
    QCOMPARE(line["status"].toString(), status);
    QCOMPARE(line["reason"].toString(), reason);
    // toString() turns null into an empty string, so the comparison above cannot tell null from
    // "". This one can, and it also fails for a missing key, which is undefined rather than null.
    QCOMPARE(line["reason"].isNull(), reason.isEmpty());
    QCOMPARE(line["message"].isNull(), reason.isEmpty());
    QCOMPARE(line["output"].toString(), output.isEmpty() ? QString() : out.filePath(output));
    QCOMPARE(line["output"].isNull(), output.isEmpty());
    const QJsonObject before = line["before"].toObject();
    QCOMPARE(before["bytes"].toInteger(), QFileInfo(source).size());
    // The damaged file keeps its first 3000 bytes, from which its dimensions are still expected;
    // only the text file has none.
    const bool read = reason != "not-an-image";
    QCOMPARE(before["width"].isNull(), !read);
    if (file == "landscape.jpg")
        QCOMPARE(QSize(before["width"].toInt(), before["height"].toInt()), QSize(1600, 1200));
    QCOMPARE(line["after"].isNull(), written.isEmpty());
    if (!written.isEmpty()) {
        const QJsonObject after = line["after"].toObject();
        QCOMPARE(QSize(after["width"].toInt(), after["height"].toInt()), written);
        // Size and dimensions are also taken from the file on disk, so a line that merely agrees
        // with itself does not pass.
        QCOMPARE(after["bytes"].toInteger(), QFileInfo(out.filePath(output)).size());
        QCOMPARE(ImageFile(out.filePath(output)).uprightSize(), written);
    }
    QCOMPARE(line["format"].toString(), format);
    QCOMPARE(line["quality"].isNull(), quality < 0);
    if (quality >= 0)
        QCOMPARE(line["quality"].toInt(), quality);
    // The default of -1 makes a missing or non-numeric field fail.
    QVERIFY(line["milliseconds"].toInteger(-1) >= 0);

    const QJsonObject totals = saved.json.last();
    QCOMPARE(totals["type"].toString(), QString("totals"));
    QCOMPARE(totals["files"].toInt(), 2);
    // Only files with an "after" count, on both sides. In the row skipped as taken, the bytes of
    // landscape.jpg are left out of the "before" total as well, so the two sums stay comparable.
    qint64 before_ = 0, after_ = 0;
    QMap<QString, int> statuses;
    for (const QJsonObject &each : saved.json.mid(0, 2)) {
        ++statuses[each["status"].toString()];
        if (!each["after"].isNull()) {
            before_ += each["before"].toObject()["bytes"].toInteger();
            after_ += each["after"].toObject()["bytes"].toInteger();
        }
    }
    for (const char *word : {"saved", "copied", "skipped", "failed"})
        QCOMPARE(totals[word].toInt(), statuses.value(word));
    QCOMPARE(totals["before"].toObject()["bytes"].toInteger(), before_);
    QCOMPARE(totals["after"].toObject()["bytes"].toInteger(), after_);
    // Defaults to true so that a missing field fails.
    QCOMPARE(totals["dryRun"].toBool(true), false);
    QVERIFY2(saved.err.startsWith(source), qPrintable(saved.err));

    // The first run may have left this file, and the second must not find its name taken. Where it
    // was never written, remove() just returns false.
    QFile::remove(out.filePath("other.jpg"));
    const Run quiet = run(QStringList{"--json", "--quiet", "--on-clash", "replace"} + options
                          + QStringList{"-o", out.path(), source, other});
    // Quiet silences standard error alone; the JSON lines stay complete.
    QCOMPARE(quiet.json.size(), 3);
    QCOMPARE(quiet.err, QString());
}

// The README's example lines hold every field the program writes, and no other.
void BatchJsonTest::schemaIsTheReadmes()
{
    QFile readme(QStringLiteral(FENNICK_README));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    QMap<QString, QStringList> documented; // of each type, the keys of all its lines
    // Only lines that begin with exactly this text count as examples, so an indented or
    // differently spaced one is passed over.
    for (const QByteArray &line : readme.readAll().split('\n'))
        if (line.startsWith("{\"type\":")) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            QVERIFY2(!object.isEmpty(), line.constData());
            // A reference into the map, empty at first sight of a type. Keys are merged over all
            // its lines because one example may have a null "after" and so lack the inner keys
            // that another shows.
            QStringList &keys = documented[object["type"].toString()];
            keys += keysOf(object);
            keys.sort();
            keys.removeDuplicates();
        }
    // QMap returns its keys in ascending order. This also fails if the README has no examples, or
    // one of another type.
    QCOMPARE(documented.keys(), (QStringList{"file", "totals"}));
    QTemporaryDir out;
    // A saved file is used because its "before" and "after" are both objects, so their inner keys
    // are compared too.
    const Run saved = run({"--json", "-o", out.path(), landscape});
    QCOMPARE(saved.json.size(), 2);
    QCOMPARE(keysOf(saved.json.first()), documented["file"]);
    QCOMPARE(keysOf(saved.json.last()), documented["totals"]);
}

// Under a German desktop the message is German, its reason the same word.
void BatchJsonTest::reasonStaysInGerman()
{
    QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
    german.insert("LANGUAGE", "de");
    german.insert("LANG", "de_DE.UTF-8");
    // Both of these outrank LANG for messages, so a value from the tester's own session would
    // override the language set here.
    german.remove("LC_ALL");
    german.remove("LC_MESSAGES");
    const QString text = dir.filePath("words.jpg");
    QVERIFY(fixtures::writeFile(text, "not a picture"));
    QTemporaryDir out;
    const QStringList arguments = {"--json", "--quiet", "-o", out.path(), text};
    // Copied after the removals, so the two environments differ only in LANGUAGE and LANG.
    QProcessEnvironment english = german;
    english.insert("LANGUAGE", "en");
    english.insert("LANG", "C.UTF-8");
    const Run deutsch = run(arguments, QString(), QByteArray(), german),
              plain = run(arguments, QString(), QByteArray(), english);
    QCOMPARE(deutsch.json.size(), 2);
    QCOMPARE(plain.json.size(), 2);
    QCOMPARE(deutsch.json.first()["reason"].toString(), QString("not-an-image"));
    QCOMPARE(plain.json.first()["reason"].toString(), QString("not-an-image"));
    // Checked first, since an empty message would also differ from the English one.
    QVERIFY(!deutsch.json.first()["message"].toString().isEmpty());
    QVERIFY2(deutsch.json.first()["message"] != plain.json.first()["message"],
             qPrintable(deutsch.json.first()["message"].toString()));
}

void BatchJsonTest::jsonString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("plain") << QByteArray("photos/a b.jpg") << QByteArray("\"photos/a b.jpg\"");
    QTest::newRow("quote and backslash") << QByteArray("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
    // Newline and tab get their short escapes, other controls four hex digits. 0x7f is escaped
    // too, though JSON would allow it as it is.
    QTest::newRow("controls") << QByteArray("a\nb\tc\x1b\x7f") << QByteArray("\"a\\nb\\tc\\u001b\\u007f\"");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7")
                           << QByteArray("\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7\"");
    // A byte that is not part of valid UTF-8 becomes the lone low surrogate 0xdc00 plus the byte:
    // 0xe9 gives dce9. Valid text never holds a lone surrogate, so a reader can take 0xdc00 off
    // again.
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.jpg") << QByteArray("\"caf\\udce9.jpg\"");
    // The third byte of the sequence is missing, so the two present are escaped one by one.
    QTest::newRow("cut short") << QByteArray("a\xe2\x82") << QByteArray("\"a\\udce2\\udc82\"");
    // A lax decoder would read these two bytes as a slash, 0x2f.
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QByteArray("\"\\udcc0\\udcaf\"");
    // These bytes would decode to U+D800. Passed through, they would put a real surrogate among
    // the escaped ones.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\"\\udced\\udca0\\udc80\"");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QByteArray("\"\\udcf4\\udc90\\udc80\\udc80\"");
}

// Names of any bytes are written as JSON strings that give those bytes back.
void BatchJsonTest::jsonString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, json);
    // The leading colons are needed, as the slot of the same name hides the free function here.
    QCOMPARE(::jsonString(bytes), json);
    QJsonParseError error;
    // Wrapped in an array because QJsonDocument traditionally accepts only an array or object at
    // the top level.
    QJsonDocument::fromJson("[" + json + "]", &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

// A full disk under the JSON lines leaves a script without the run's results.
void BatchJsonTest::lostJsonLinesFailTheRun()
{
    // Every write to this Linux device fails as if the disk were full.
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("no /dev/full here");
    QTemporaryDir parent;
    QProcess process;
    // Must be set before start(). Standard error is not redirected and can still be read below.
    process.setStandardOutputFile("/dev/full");
    process.start(QStringLiteral(FENNICK_BATCH), {"--json", "-o", parent.filePath("out"), landscape});
    QVERIFY(process.waitForFinished(60000));
    // The exit code means something only after a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    // The picture itself was saved, so the exit code of 1 comes from the lost lines and not from a
    // failed file.
    QVERIFY(QFileInfo::exists(parent.filePath("out/landscape.jpg")));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains("fennick-batch: the JSON lines could not be written: "), qPrintable(err));
}

// Supplies main(). The moc file has to be included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(BatchJsonTest)
#include "tst_batchjson.moc"
