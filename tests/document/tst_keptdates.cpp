// Kept dates: every command's output dated as its original was last modified, or as
// now where the user chose so.
#include <QtTest>

#include "batchsave.h"
#include "fixtures.h"
#include "imagedocument.h"
#include "imageengine.h"

// Runs one save per data row on an original dated 2001, then reads the dates of the file written
// and of the original from disk. The data function picks the command, the clash rule, the date
// choice and the format; the test function builds a fresh folder, dates the original, performs the
// save and compares. Part of the setup comes from the row's name, not its columns, so names and
// code must change together. The original must get its date before the command runs, since that is
// the date the output is checked against.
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

enum class Command { SaveShorterSide450, SaveCurrentSize, SaveUnderSize, SaveLosslessly, SaveMany, BatchCommand };
// QTest columns and QFETCH carry these types through QVariant, which needs them declared as
// metatypes before their first use below.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(OnClash)
Q_DECLARE_METATYPE(OutputFormat)

// Old enough to tell from any moment of the test, with milliseconds that a copy
// rounded to seconds would lose.
static const QDateTime originalDate = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);

// QtTest runs this once before the rows, and runs none of them if a check here fails.
void KeptDatesTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
}

// The test function searches the row names for "numbered" and "replacing" to decide whether a file
// already holds the output name, so rewording a name can change what its row tests.
void KeptDatesTest::outputsTakeTheOriginalsDate_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<OnClash>("onClash");
    QTest::addColumn<bool>("keepDates");
    QTest::addColumn<OutputFormat>("format");
    QTest::newRow("Save (600 X 450)") << Command::SaveShorterSide450 << OnClash::Replace << true << OutputFormat::Jpeg;
    for (const OutputFormat format : outputFormats()) {
        QTest::addRow("Save Current Size, %s", qPrintable(outputFormatKey(format)))
            << Command::SaveCurrentSize << OnClash::Replace << true << format;
        QTest::addRow("Save Under Size, %s", qPrintable(outputFormatKey(format)))
            << Command::SaveUnderSize << OnClash::Replace << true << format;
    }
    for (const OutputFormat format : {OutputFormat::Jpeg, OutputFormat::JpegXl, OutputFormat::Png})
        QTest::addRow("Save Losslessly, %s", qPrintable(outputFormatKey(format)))
            << Command::SaveLosslessly << OnClash::Replace << true << format;
    // Each of the four batch rows comes twice, once per date choice, which makes eight rows.
    for (const bool keep : {true, false}) {
        const char *date = keep ? "the original's" : "now";
        QTest::addRow("Save Many, a new name, %s", date) << Command::SaveMany << OnClash::AddNumber << keep << OutputFormat::Jpeg;
        QTest::addRow("Save Many, a numbered name, %s", date) << Command::SaveMany << OnClash::AddNumber << keep << OutputFormat::Jpeg;
        QTest::addRow("Save Many, replacing, %s", date) << Command::SaveMany << OnClash::Replace << keep << OutputFormat::Jpeg;
        QTest::addRow("fennick-batch, %s", date) << Command::BatchCommand << OnClash::Skip << keep << OutputFormat::Jpeg;
    }
}

void KeptDatesTest::outputsTakeTheOriginalsDate()
{
    QFETCH(Command, command);
    QFETCH(OnClash, onClash);
    QFETCH(bool, keepDates);
    QFETCH(OutputFormat, format);
    // Each row gets a folder of its own, so a file left by one row cannot clash with a name in the
    // next.
    QTemporaryDir here(dir.filePath("XXXXXX"));
    // A PNG written without compression, which a lossless save makes smaller.
    const bool fromPng = command == Command::SaveLosslessly && format == OutputFormat::Png;
    // The PNG is only named here and is written just below; the other rows get a JPEG of 800 by
    // 600.
    const QString original = fromPng ? here.filePath("photo.png") : fixtures::noisyJpegIn(here, "photo.jpg", QSize(800, 600));
    if (fromPng)
        QVERIFY(fixtures::quarteredImage(QSize(400, 300)).save(original, "PNG", 100));
    {
        // The file has to be open for its time to be set, and the block closes it before a command
        // reads it. ReadWrite leaves the content as it is.
        QFile file(original);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(originalDate, QFileDevice::FileModificationTime));
    }
    QVERIFY(QDir(here.path()).mkdir("out"));
    const QString output = here.filePath("out/photo." + outputFormatSuffixes(format).first());
    // A file already under the name: replaced, or passed by for a numbered name.
    const bool nameTaken = QByteArray(QTest::currentDataTag()).contains("numbered")
                           || QByteArray(QTest::currentDataTag()).contains("replacing");
    if (nameTaken)
        QVERIFY(QFile::copy(original, output));
    const QString written = QByteArray(QTest::currentDataTag()).contains("numbered")
                                ? here.filePath("out/photo (2).jpg") : output;

    // A second of slack, because a file system may stamp files from a coarser clock than this one:
    // a start at 5.300 s accepts dates from 4.300 s on.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    switch (command) {
    case Command::SaveShorterSide450:
    case Command::SaveCurrentSize:
    case Command::SaveUnderSize:
    case Command::SaveLosslessly: {
        ImageDocument document;
        QVERIFY(document.open(original).failure.isEmpty());
        SaveResult saved;
        if (command == Command::SaveShorterSide450)
            saved = document.saveShorterSide450(output);
        else if (command == Command::SaveCurrentSize)
            saved = document.saveAtWidth(output, 400, 80, format);
        else if (command == Command::SaveUnderSize)
            saved = document.saveUnderSize(output, 400, 200000, format).saved;
        else
            saved = document.saveLosslessly(output, document.losslessCoding(format == OutputFormat::JpegXl));
        QCOMPARE(saved.outcome, SaveResult::Outcome::Saved);
        break;
    }
    case Command::SaveMany: {
        BatchOptions options;
        options.onClash = onClash;
        options.keepDates = keepDates;
        options.outputFolder = here.filePath("out");
        const std::atomic<bool> cancel{false};
        // The reported path is compared as well: "photo (2).jpg" in the numbered rows, "photo.jpg"
        // in the others.
        const BatchResult result = saveMany(batchSources({original}), options, cancel);
        QCOMPARE(result.savedCount(), 1);
        QCOMPARE(result.files.first().output, written);
        break;
    }
    case Command::BatchCommand: {
        QStringList arguments{"-o", here.filePath("out"), original};
        // Put in front of "-o", so it cannot come between that option and its folder. Without it
        // the command is expected to keep the original's date.
        if (!keepDates)
            arguments.prepend("--date-now");
        QProcess batch;
        batch.start(QStringLiteral(FENNICK_BATCH), arguments);
        QVERIFY(batch.waitForFinished(60000));
        QCOMPARE(batch.exitCode(), 0);
        break;
    }
    }
    // Read afresh from the disk after the save, in UTC as originalDate is. The comparison is
    // exact, so the 789 ms must survive too.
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
