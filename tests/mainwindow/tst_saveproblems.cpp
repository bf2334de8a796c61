// Both saves in a real window when they cannot or should not write: cancelled, a failing
// destination, an unreadable source, nothing to save, another type's name.
#include <QtTest>

#include "outputcommandsfixture.h"

// Puts the window's saves through cases where writing fails, is called off or needs a question
// first, and checks that the user is told and that files and label stay as they should. Where Save
// and Save Current Size must behave alike, addBothSaves supplies one row for each and the test
// body runs once per row. Messages gather in w.dialogs over a whole test, so a later check counts
// the earlier ones too. Cases that must stop before the save dialog trigger the controls directly
// instead of going through saveAs.
class SaveProblemsTest : public OutputCommandsFixture
{
    Q_OBJECT

private slots:
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void failingDestinationReported_data();
    void failingDestinationReported();
    void unreadableSourceReported();
    void nothingToSaveAtWidth0();
    void otherImageTypeNameAsked_data();
    void otherImageTypeNameAsked();
};

// Shared by the tests that run for both saves. The column holds the command name that saveAs
// takes; as a QByteArray it owns the characters, so constData() stays valid through the test.
static void addBothSaves()
{
    QTest::addColumn<QByteArray>("action");
    QTest::newRow("Save (600 X 450)") << QByteArray("save");
    QTest::newRow("Save Current Size") << QByteArray("current");
}

void SaveProblemsTest::cancelChangesNothing_data()
{
    addBothSaves();
}

// A cancelled save must leave the label as it was, or the next Save Current Size writes the wrong width.
void SaveProblemsTest::cancelChangesNothing()
{
    QFETCH(QByteArray, action);
    WindowUnderTest w;
    w.open(jpeg("cancel.jpg", QSize(1600, 1200)));
    w.control<QSpinBox>("spinBoxWidth")->setValue(400);
    const QString status = w.status();
    // An empty path stands for a cancelled dialog, which is also how QFileDialog reports one.
    saveAs(w, action.constData(), QString());
    QCOMPARE(w.labelSize(), QSize(400, 300));
    QCOMPARE(w.pixmapSize(), QSize(400, 300));
    QCOMPARE(w.status(), status);
    QVERIFY(w.dialogs.messages.isEmpty());

    const QString out = savePath("after-cancel.jpg");
    // This is Save Current Size in both rows: it must write 400 X 300, not a size left over from
    // the cancelled save.
    saveAs(w, "current", out);
    QCOMPARE(fixtures::imageSizeOf(out), QSize(400, 300));
}

void SaveProblemsTest::failingDestinationReported_data()
{
    addBothSaves();
}

void SaveProblemsTest::failingDestinationReported()
{
    QFETCH(QByteArray, action);
    WindowUnderTest w;
    w.open(jpeg("failing.jpg", QSize(1600, 1200)));

    const QString missingFolder = savePath("no/such/folder/out.jpg");
    saveAs(w, action.constData(), missingFolder);
    QCOMPARE(w.dialogs.messages, QStringList{"Fennick|Cannot save " + missingFolder + ": the folder does not exist."});

    const QString existing = savePath("precious.jpg");
    // The old content is not a picture at all, just 3000 equal bytes, so any change to the file
    // shows in the comparison below.
    const QByteArray original(3000, 'p');
    QVERIFY(fixtures::writeFile(existing, original));
    {
        // Writing beyond 512 bytes fails while this object lives, so the save breaks off for lack
        // of room. The block ends the limit before the results are checked.
        fixtures::FileSizeLimit diskFull(512);
        saveAs(w, action.constData(), existing);
    }
    // The first message is the one about the missing folder, so two in all means one for this
    // failure.
    QCOMPARE(w.dialogs.messages.size(), 2);
    QCOMPARE(w.dialogs.messages.last(), "Fennick|Cannot save " + existing + ": the file is too large for this disk.");
    // A failed save over an existing file must leave its old bytes, neither cut short nor replaced
    // by part of a JPEG.
    QCOMPARE(fixtures::fileBytes(existing), original);
    QCOMPARE(w.status(), "Not saved: " + existing + ": the file is too large for this disk");
    // Save (600 X 450) takes the label to 600 X 450 when it succeeds; after a failure it stays at
    // the size that was open.
    QCOMPARE(w.labelSize(), QSize(1600, 1200));
}

// Said before the save dialog, which would lead to nothing.
void SaveProblemsTest::unreadableSourceReported()
{
    WindowUnderTest w;
    const QString source = jpeg("vanishing.jpg", QSize(800, 600));
    w.open(source);
    // Removed after opening, so the window still shows a picture whose file can no longer be read.
    QVERIFY(QFile::remove(source));
    w.control<QAction>("action_Save")->trigger();
    w.control<QPushButton>("tabpushButton2")->click();
    w.control<QAction>("action_SaveUnderSize")->trigger();
    const QString gone = "Fennick|Cannot save " + source + ": the original is gone.";
    // Three commands, three equal messages: none of them falls back on the picture in memory.
    QCOMPARE(w.dialogs.messages, (QStringList{gone, gone, gone}));
    QVERIFY(w.dialogs.saveQuestions.isEmpty());
    QVERIFY(w.dialogs.otherQuestions.isEmpty());
    QCOMPARE(w.labelSize(), QSize(800, 600));
}

void SaveProblemsTest::nothingToSaveAtWidth0()
{
    WindowUnderTest w;
    w.open(jpeg("zero.jpg", QSize(400, 300)));
    w.control<QSpinBox>("spinBoxWidth")->setValue(0);
    QCOMPARE(w.caption(), QString("Save Current Size...\n(0 X 0)"));
    // Neither command may get as far as a dialog, as a picture 0 pixels wide cannot be written.
    w.control<QPushButton>("tabpushButton2")->click();
    w.control<QAction>("action_SaveUnderSize")->trigger();
    const QString nothing = "Fennick|Nothing to save: the width is 0.";
    QCOMPARE(w.dialogs.messages, (QStringList{nothing, nothing}));
    QVERIFY(w.dialogs.saveQuestions.isEmpty());
    QVERIFY(w.dialogs.otherQuestions.isEmpty());
}

void SaveProblemsTest::otherImageTypeNameAsked_data()
{
    QTest::addColumn<QString>("typed");
    // 0 can mean "not asked" because none of the buttons used as answers has that value.
    QTest::addColumn<int>("answer"); // 0: not asked
    // The one file expected in the folder; an empty name means that none is written, as after
    // Cancel.
    QTest::addColumn<QString>("written");
    QTest::newRow("bmp, yes") << "typed.bmp" << int(QMessageBox::Yes) << "typed.jpg";
    QTest::newRow("GIF, yes") << "upper.GIF" << int(QMessageBox::Yes) << "upper.jpg";
    QTest::newRow("heic, no: as typed") << "kept.heic" << int(QMessageBox::No) << "kept.heic";
    QTest::newRow("tif, cancel") << "none.tif" << int(QMessageBox::Cancel) << "";
    QTest::newRow("jpeg") << "fine.jpeg" << 0 << "fine.jpeg";
    QTest::newRow("no extension") << "bare" << 0 << "bare";
    QTest::newRow("not an image type") << "notes.txt" << 0 << "notes.txt";
}

// A name typed with another image type's extension would hold a JPEG under a false
// name: asked about before anything is written.
void SaveProblemsTest::otherImageTypeNameAsked()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, written);
    QTemporaryDir out;
    WindowUnderTest w;
    w.open(jpeg("named.jpg", QSize(800, 600)));
    if (answer)
        w.dialogs.questionAnswers << answer;
    // In the rows without an answer nothing is queued, and a question asked there all the same
    // would show up in the list checked below.
    saveAs(w, "current", out.filePath(typed));
    if (answer) {
        // The question quotes the name as typed and offers the same base name with .jpg:
        // "upper.GIF" leads to "upper.jpg".
        QCOMPARE(w.dialogs.questions,
                 QStringList{"Fennick|" + typed + " will hold a JPEG picture. Save it as "
                             + QFileInfo(typed).completeBaseName() + ".jpg?"});
    } else {
        QVERIFY(w.dialogs.questions.isEmpty());
    }
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    // The whole folder is compared, so Yes must write the .jpg name alone and leave nothing under
    // the typed one.
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty())
        QCOMPARE(fixtures::imageSizeOf(out.filePath(written)), QSize(800, 600));
}

QTEST_MAIN(SaveProblemsTest)
#include "tst_saveproblems.moc"
