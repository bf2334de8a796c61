// Files the window is given from outside: paths on the command line, and files
// dropped on it from a file manager.
#include <QtTest>

#include <QMimeData>
#include <QtWidgets>

#include "fixtures.h"
#include "heldcommands.h"
#include "longwork.h"

class GivenFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLineOpensOneFile();
    void commandLineBadPath_data();
    void commandLineBadPath();
    void commandLineSavesSeveralFilesOrAFolder_data();
    void commandLineSavesSeveralFilesOrAFolder();
    void dropReturnsBeforeTheOpen();
    void dropWaitsForACommandStartedMeanwhile();
    void dropOpensOneLocalFile();
    void dropOfUnreadableFileReported();
    void dropOfSeveralFilesSavesThemAll();
    void dropRefused_data();
    void dropRefused();

private:
    QTemporaryDir dir;
};

// sendEvent() calls the window's handler directly and returns after it, so the accepted flag holds
// the window's decision. The event does not take over the data, which stays the caller's.
static bool dragAccepted(nuvex &window, QMimeData *data)
{
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    return enter.isAccepted();
}

// The drop returns to the file manager at once; what it brought runs once the event
// loop turns, handed over here.
static void drop(nuvex &window, QMimeData *data)
{
    QDropEvent dropped(QPointF(400, 300), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
    // Delivers only the queued calls addressed to the window, not other events. Without it the
    // checks after drop() would run before the open.
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
}

// When the Save Many dialog shows, saves what it lists into folder; listed
// receives how many files that was.
static void answerBatchDialog(QTimer &answer, const QString &folder, int *listed)
{
    // The caller is blocked while the dialog is open, so the timer looks for it from within. It
    // keeps references to the caller's timer and counter, and both must live until the dialog is
    // answered.
    QObject::connect(&answer, &QTimer::timeout, [&answer, folder, listed] {
        QWidget *dialog = QApplication::activeModalWidget();
        // Nothing modal is shown yet, or it is another dialog: the next tick looks again.
        if (!dialog || dialog->objectName() != "batchDialog")
            return;
        // Stopped before the click, so that no further tick can handle the dialog again while the
        // saving runs.
        answer.stop();
        *listed = dialog->findChild<QListWidget *>("fileList")->count();
        dialog->findChild<QLineEdit *>("outputFolder")->setText(folder);
        dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Save)->click();
    });
    answer.start(10);
}

void GivenFilesTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

void GivenFilesTest::commandLineOpensOneFile()
{
    const QString path = fixtures::jpegIn(dir, "argument.jpg", QSize(640, 480));
    WindowUnderTest w;
    // A relative path, as typed in a terminal, is taken from the working directory.
    w.window().openPaths({QDir::current().relativeFilePath(path)});
    QCOMPARE(w.status(), QString("Size:  640 X 480"));
    QCOMPARE(w.window().windowTitle(), QString("argument.jpg - Fennick - Built for the residents of Quillbay, Keldora"));
    QVERIFY(w.dialogs.messages.isEmpty());
    // A path that is given must not bring up the file dialog.
    QVERIFY(w.dialogs.openQuestions.isEmpty());
}

void GivenFilesTest::commandLineBadPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Empty bytes mean that no file is written. The other row has a picture's extension but not
    // its content, so the name alone must not be enough.
    QTest::newRow("missing") << "missing.jpg" << QByteArray();
    QTest::newRow("not a picture") << "notes.jpg" << QByteArray("shopping list");
}

void GivenFilesTest::commandLineBadPath()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath(name);
    if (!bytes.isEmpty())
        QVERIFY(fixtures::writeFile(path, bytes));
    WindowUnderTest w;
    w.window().openPaths({path});
    QCOMPARE(w.dialogs.messages.size(), 1);
    // Only the start is compared, because the reason that follows the path is not the same for a
    // missing file and an unreadable one.
    QVERIFY2(w.dialogs.messages.first().startsWith("Fennick|Cannot load " + path), qPrintable(w.dialogs.messages.first()));
    QCOMPARE(w.window().windowTitle(), QString("Fennick - Built for the residents of Quillbay, Keldora"));
    QVERIFY(!w.control<QAction>("action_Save")->isEnabled());
}

void GivenFilesTest::commandLineSavesSeveralFilesOrAFolder_data()
{
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("several files") << false;
    QTest::newRow("a folder") << true;
}

// Both go to the Save Many dialog; a folder gives the pictures in it.
void GivenFilesTest::commandLineSavesSeveralFilesOrAFolder()
{
    QFETCH(bool, asFolder);
    // A folder of its own: the shared one holds pictures from other tests, which the folder row
    // would list too.
    QTemporaryDir in;
    const QString first = fixtures::jpegIn(in, "first.jpg", QSize(800, 600));
    // The capital extension checks that a folder's pictures are found in either case. The saved
    // copy is looked for as second.jpg.
    const QString second = fixtures::jpegIn(in, "second.JPG", QSize(600, 800));
    QVERIFY(fixtures::writeFile(in.filePath("notes.txt"), "not a picture"));
    QTemporaryDir out;
    WindowUnderTest w;
    // Stays 0 if the dialog never shows, which the check after openPaths() then reports.
    int listed = 0;
    QTimer answer;
    answerBatchDialog(answer, out.path(), &listed);
    w.window().openPaths(asFolder ? QStringList{in.path()} : QStringList{first, second});
    QCOMPARE(listed, 2);
    // Both are scaled by 0.75, which brings the shorter side to 450: 800x600 gives 600x450 and
    // 600x800 gives 450x600.
    QCOMPARE(fixtures::imageSizeOf(out.filePath("first.jpg")), QSize(600, 450));
    QCOMPARE(fixtures::imageSizeOf(out.filePath("second.jpg")), QSize(450, 600));
    // The batch works beside the view, so the window still shows no picture.
    QCOMPARE(w.labelSize(), QSize(0, 0));
    QWidget *results = w.window().findChild<QWidget *>("batchResults");
    QVERIFY(results);
    results->close();
}

// The file manager the drag came from waits for the drop to return: the open starts
// only after, and nothing of it has run by then, not even its dialogs' questions.
void GivenFilesTest::dropReturnsBeforeTheOpen()
{
    const QString path = fixtures::jpegIn(dir, "returns.jpg", QSize(640, 480));
    WindowUnderTest w;
    auto *work = w.window().findChild<LongWork *>(QStringLiteral("longWork"));
    QVERIFY(work);
    // Atomic, so that the callback may set it from another thread than the one that reads it here.
    std::atomic<bool> openRan{false};
    const HeldCommands watched(*work, [&] { openRan = true; });
    const QString before = w.status();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QVERIFY(dragAccepted(w.window(), &data));
    // Sent by hand and not through drop(), which would run the queued open at once and leave no
    // moment to look in between.
    QDropEvent dropped(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.window(), &dropped);
    QVERIFY(dropped.isAccepted());
    QVERIFY(!openRan);
    QCOMPARE(w.status(), before);
    // Waiting turns the event loop, and with it the queued open runs.
    QTRY_COMPARE(w.status(), QString("Size:  640 X 480"));
    // Also proves that the callback works; without this the earlier check for false would mean
    // nothing.
    QVERIFY(openRan);
}

// A command may start between the drop and its open (a refit, a key already
// waiting): the open runs once that command has ended, never inside it, as the
// document has one user at a time.
void GivenFilesTest::dropWaitsForACommandStartedMeanwhile()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "shown-first.jpg", QSize(800, 600)));
    const QString dropped = fixtures::jpegIn(dir, "dropped-meanwhile.jpg", QSize(640, 480));
    auto *work = w.window().findChild<LongWork *>(QStringLiteral("longWork"));
    QVERIFY(work);
    QStringList order;
    connect(work, &LongWork::commandStarted, [&] { order << "started"; });
    connect(work, &LongWork::commandEnded, [&] { order << "ended"; });
    // The first command's work lasts until its loop has handed over what the drop
    // left, which was posted before anything the work posts.
    std::atomic<int> commands{0};
    QSemaphore handedOver;
    const HeldCommands held(*work, [&] {
        if (commands++ != 0)
            return;
        QMetaObject::invokeMethod(work, [&handedOver] { handedOver.release(); }, Qt::QueuedConnection);
        handedOver.tryAcquire(1, 20000);
    });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    QVERIFY(dragAccepted(w.window(), &data));
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.window(), &drop);
    w.control<QPushButton>("tabpushButton1")->click();
    QTRY_COMPARE(w.status(), QString("Size:  640 X 480"));
    QCOMPARE(order.mid(0, 4), (QStringList{"started", "ended", "started", "ended"}));
}

void GivenFilesTest::dropOpensOneLocalFile()
{
    const QString path = dir.filePath("dropped.jpg");
    QVERIFY(fixtures::writeJpeg(path, QSize(640, 480)));
    WindowUnderTest w;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QVERIFY(dragAccepted(w.window(), &data));
    drop(w.window(), &data);
    QCOMPARE(w.status(), QString("Size:  640 X 480"));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(640 X 480)"));
    QVERIFY(w.control<QAction>("action_Save")->isEnabled());
    QVERIFY(w.dialogs.openQuestions.isEmpty());
}

void GivenFilesTest::dropOfUnreadableFileReported()
{
    const QString path = dir.filePath("notes.txt");
    QVERIFY(fixtures::writeFile(path, "shopping list"));
    WindowUnderTest w;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The drag is accepted whatever the file holds: a text file is found unreadable only when it
    // is opened.
    QVERIFY(dragAccepted(w.window(), &data));
    drop(w.window(), &data);
    QCOMPARE(w.dialogs.messages,
             QStringList{"Fennick|Cannot load " + path + ": it is not an image this program can read."});
    QVERIFY(!w.control<QAction>("action_Save")->isEnabled());
}

// Several files dropped at once go to Save Many, listed in its dialog, and are
// saved from there; the window's own picture stays.
void GivenFilesTest::dropOfSeveralFilesSavesThemAll()
{
    WindowUnderTest w;
    // This picture has a size unlike those dropped, so the check at the end can tell that it
    // stayed.
    w.open(fixtures::jpegIn(dir, "shown.jpg", QSize(300, 200)));
    const QList<QUrl> urls = {QUrl::fromLocalFile(fixtures::jpegIn(dir, "first.jpg", QSize(800, 600))),
                              QUrl::fromLocalFile(fixtures::jpegIn(dir, "second.jpg", QSize(600, 800)))};
    QTemporaryDir out;
    int listed = 0;
    QTimer answer;
    // Started before the drop, since drop() does not return until the dialog has been answered.
    answerBatchDialog(answer, out.path(), &listed);
    QMimeData data;
    data.setUrls(urls);
    QVERIFY(dragAccepted(w.window(), &data));
    drop(w.window(), &data);
    QCOMPARE(listed, 2);
    QCOMPARE(fixtures::imageSizeOf(out.filePath("first.jpg")), QSize(600, 450));
    QCOMPARE(fixtures::imageSizeOf(out.filePath("second.jpg")), QSize(450, 600));
    QCOMPARE(w.labelSize(), QSize(300, 200));
    QWidget *results = w.window().findChild<QWidget *>("batchResults");
    QVERIFY(results);
    QCOMPARE(results->findChild<QLabel *>("savedLabel")->text(), "Saved 2 of 2 files to " + out.path() + ".");
    results->close();
}

// One address that is not a local file is enough to refuse the whole drag, even beside a file that
// is. Plain text is refused although it reads like a path, because it carries no URLs.
void GivenFilesTest::dropRefused_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::newRow("a file and a web address")
        << QList<QUrl>{QUrl::fromLocalFile("/tmp/a.jpg"), QUrl("https://example.org/photo.jpg")} << QString();
    QTest::newRow("web address") << QList<QUrl>{QUrl("https://example.org/photo.jpg")} << QString();
    QTest::newRow("plain text") << QList<QUrl>{} << "/tmp/a.jpg";
}

void GivenFilesTest::dropRefused()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    WindowUnderTest w;
    QMimeData data;
    // Each kind of data is set only when the row has it, so the text row offers no URL list at
    // all, not an empty one.
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    QVERIFY(!dragAccepted(w.window(), &data));
}

QTEST_MAIN(GivenFilesTest)
#include "tst_givenfiles.moc"
