// Kept dates: every command's output dated as its original was last modified, or as
// now where the user chose so.
#include <QtTest>

#include "batchsave.h"
#include "fixtures.h"
#include "imagedocument.h"
#include "imageengine.h"

class KeptDatesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void outputsTakeTheOriginalsDate_data();
    void outputsTakeTheOriginalsDate();

private:
    QTemporaryDir dir;
};

enum class Command { SaveShorterSide450, SaveCurrentSize, SaveUnderSize, SaveMany, BatchCommand };
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(OnClash)

// Old enough to tell from any moment of the test, with milliseconds that a copy
// rounded to seconds would lose.
static const QDateTime originalDate = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);

void KeptDatesTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
}

// onClash is read for Save Many alone; the other rows fill it in because the table has the column.
// The three document saves are tried with dates kept, the four labels in the loop with both
// settings, which makes 11 rows.
void KeptDatesTest::outputsTakeTheOriginalsDate_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<OnClash>("onClash");
    QTest::addColumn<bool>("keepDates");
    QTest::newRow("Save (600 X 450)") << Command::SaveShorterSide450 << OnClash::Replace << true;
    QTest::newRow("Save Current Size") << Command::SaveCurrentSize << OnClash::Replace << true;
    QTest::newRow("Save Under Size") << Command::SaveUnderSize << OnClash::Replace << true;
    for (const bool keep : {true, false}) {
        const char *date = keep ? "the original's" : "now";
        QTest::addRow("Save Many, a new name, %s", date) << Command::SaveMany << OnClash::AddNumber << keep;
        QTest::addRow("Save Many, a numbered name, %s", date) << Command::SaveMany << OnClash::AddNumber << keep;
        QTest::addRow("Save Many, replacing, %s", date) << Command::SaveMany << OnClash::Replace << keep;
        QTest::addRow("fennick-batch, %s", date) << Command::BatchCommand << OnClash::Skip << keep;
    }
}

void KeptDatesTest::outputsTakeTheOriginalsDate()
{
    QFETCH(Command, command);
    QFETCH(OnClash, onClash);
    QFETCH(bool, keepDates);
    // The X's are replaced with random characters, so each row works in a fresh folder and no
    // earlier output can take its names.
    QTemporaryDir here(dir.filePath("XXXXXX"));
    const QString original = fixtures::noisyJpegIn(here, "photo.jpg", QSize(800, 600));
    {
        // ReadWrite opens the file without emptying it, and setFileTime needs it open. The block
        // closes it before anything else reads it, and the date is set after the content because a
        // later write would move it.
        QFile file(original);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(originalDate, QFileDevice::FileModificationTime));
    }
    QVERIFY(QDir(here.path()).mkdir("out"));
    const QString output = here.filePath("out/photo.jpg");
    // A file already under the name: replaced, or passed by for a numbered name.
    const bool nameTaken = QByteArray(QTest::currentDataTag()).contains("numbered")
                           || QByteArray(QTest::currentDataTag()).contains("replacing");
    if (nameTaken)
        QVERIFY(QFile::copy(original, output));
    const QString written = QByteArray(QTest::currentDataTag()).contains("numbered")
                                ? here.filePath("out/photo (2).jpg") : output;

    // One second of slack allows for a file system that stamps coarsely: a file written at
    // 12:00:00.4 may be dated 12:00:00, before the moment the save began.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    switch (command) {
    case Command::SaveShorterSide450:
    case Command::SaveCurrentSize:
    case Command::SaveUnderSize: {
        ImageDocument document;
        QVERIFY(document.open(original).failure.isEmpty());
        SaveResult saved;
        if (command == Command::SaveShorterSide450)
            saved = document.saveShorterSide450(output);
        else if (command == Command::SaveCurrentSize)
            saved = document.saveAtWidth(output, 400, 80);
        else
            saved = document.saveUnderSize(output, 400, 200000).saved;
        QCOMPARE(saved.outcome, SaveResult::Outcome::Saved);
        break;
    }
    case Command::SaveMany: {
        BatchOptions options;
        options.onClash = onClash;
        options.keepDates = keepDates;
        options.outputFolder = here.filePath("out");
        const std::atomic<bool> cancel{false};
        const BatchResult result = saveMany(batchSources({original}), options, cancel);
        QCOMPARE(result.savedCount(), 1);
        // The date is read from the expected path below, so the save must first be shown to have
        // gone there. In the numbered row, "photo.jpg" exists as well.
        QCOMPARE(result.files.first().output, written);
        break;
    }
    case Command::BatchCommand: {
        QStringList arguments{"-o", here.filePath("out"), original};
        // Keeping the date is what the command does unless told otherwise, so the option is added
        // for "now" alone.
        if (!keepDates)
            arguments.prepend("--date-now");
        QProcess batch;
        batch.start(QStringLiteral(FENNICK_BATCH), arguments);
        QVERIFY(batch.waitForFinished(60000));
        QCOMPARE(batch.exitCode(), 0);
        break;
    }
    }
    // Both sides are taken in UTC, and a kept date must match to the millisecond.
    const QDateTime dated = QFileInfo(written).lastModified().toUTC();
    if (keepDates)
        QCOMPARE(dated, originalDate);
    else
        QVERIFY2(dated >= before && dated <= QDateTime::currentDateTimeUtc(), qPrintable(dated.toString(Qt::ISODateWithMs)));
    // The original keeps its own date.
    QCOMPARE(QFileInfo(original).lastModified().toUTC(), originalDate);
}

QTEST_MAIN(KeptDatesTest)
#include "tst_keptdates.moc"
