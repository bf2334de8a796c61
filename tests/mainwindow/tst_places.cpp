// What the window remembers between runs: recent files, the Open dialog's folder,
// its size and place, and Show File Size.
#include <QtTest>

#include <QMenu>
#include <QSettings>

#include "fixtures.h"
#include "readouts.h"
#include "recentfiles.h"

// Drives a window through its menus, dialogs and check box, then builds another with
// Settings::Kept to see what came back. A window built without that argument has to start with
// nothing remembered, or the expected lists and folders would depend on which test ran before.
// Where the first window sits in an inner block, it is destroyed before the next is built, so
// whatever it stores on the way out is there to be read. Functions ending in _data supply the rows
// for the test of the same name.
class PlacesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recentFileList_data();
    void recentFileList();
    void openRecentMenu();
    void goneRecentFileDropped();
    void clearMenu();
    void openDialogFolderAndFilters();
    void geometryRestored();
    void geometryRefused_data();
    void geometryRefused();
    void showFileSizeKept();

private:
    // Shared by all the tests, so files outlive the test that made them. "kept.jpg" is used twice
    // with different sizes, which works because each test writes its pictures before opening them.
    QTemporaryDir dir;
};

// The file names of File, Open Recent's entries, top to bottom.
static QStringList recentEntries(WindowUnderTest &w)
{
    QStringList names;
    for (QAction *action : w.control<QMenu>("menu_OpenRecent")->actions()) {
        // The menu also holds a separator and the clearing action; skipping both lets an empty
        // result mean that no file is listed.
        if (!action->isSeparator() && action->objectName() != "action_ClearRecent")
            names << QFileInfo(action->data().toString()).fileName();
    }
    return names;
}

// Matches on the bare file name and gives null when nothing matches. Callers trigger the result
// unchecked, so the name must be in the menu at that point.
static QAction *recentEntry(WindowUnderTest &w, const QString &name)
{
    for (QAction *action : w.control<QMenu>("menu_OpenRecent")->actions()) {
        if (QFileInfo(action->data().toString()).fileName() == name)
            return action;
    }
    return nullptr;
}

void PlacesTest::initTestCase()
{
    // A failure here makes Qt Test skip every test function, rather than letting each fail on a
    // file it cannot write.
    QVERIFY(dir.isValid());
}

void PlacesTest::recentFileList_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("first") << QStringList() << "a" << QStringList{"a"};
    QTest::newRow("newest on top") << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"};
    QTest::newRow("opened again moves up, once") << QStringList{"a", "b", "c"} << "c" << QStringList{"c", "a", "b"};
    // Eleven names compete for ten places, so "10", the oldest, drops off the end.
    QTest::newRow("ten at most") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << "11"
                                 << QStringList{"11", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
}

void PlacesTest::recentFileList()
{
    QFETCH(QStringList, before);
    QFETCH(QString, opened);
    QFETCH(QStringList, after);
    QCOMPARE(withRecentFile(before, opened), after);
}

// Twelve opens leave the last ten, newest first, in this window and the next; a
// failed open adds nothing, and an entry opens its file.
void PlacesTest::openRecentMenu()
{
    QStringList expected;
    {
        WindowUnderTest w;
        QCOMPARE(recentEntries(w), QStringList());
        QVERIFY(!w.control<QAction>("action_ClearRecent")->isEnabled());
        for (int i = 1; i <= 12; ++i) {
            const QString name = QString("recent%1.jpg").arg(i);
            // Widths run from 41 to 52, so the size readout alone tells which file is showing.
            w.open(fixtures::jpegIn(dir, name, QSize(40 + i, 30)));
            expected.prepend(name);
        }
        const QString text = dir.filePath("notes.txt");
        QVERIFY(fixtures::writeFile(text, "not a picture"));
        w.open(text);
        // The list now runs from recent12 down to recent3, so recent5 is still there to be
        // triggered below.
        expected = expected.mid(0, 10);
        QCOMPARE(recentEntries(w), expected);
        QCOMPARE(w.control<QMenu>("menu_OpenRecent")->actions().first()->text(), QString("&1 recent12.jpg"));
    }
    WindowUnderTest w(WindowUnderTest::Settings::Kept);
    QCOMPARE(recentEntries(w), expected);
    // Eighth in the list before the click; opening it must move it to the top without leaving a
    // second entry.
    recentEntry(w, "recent5.jpg")->trigger();
    QCOMPARE(w.status(), QString("Size:  45 X 30"));
    expected.removeAll("recent5.jpg");
    expected.prepend("recent5.jpg");
    QCOMPARE(recentEntries(w), expected);
}

void PlacesTest::goneRecentFileDropped()
{
    WindowUnderTest w;
    const QString kept = fixtures::jpegIn(dir, "kept.jpg", QSize(60, 40));
    const QString gone = fixtures::jpegIn(dir, "gone.jpg", QSize(80, 60));
    w.open(kept);
    w.open(gone);
    // Puts kept.jpg back on show with gone.jpg second in the menu, so the final size check proves
    // that the failed load left the picture alone.
    w.open(kept);
    QVERIFY(QFile::remove(gone));
    recentEntry(w, "gone.jpg")->trigger();
    QCOMPARE(w.dialogs.messages, QStringList{"Fennick|Cannot load " + gone + ": the file is gone."});
    // Retries while events are processed, so the entry may vanish after trigger() has returned.
    QTRY_COMPARE(recentEntries(w), QStringList{"kept.jpg"});
    QCOMPARE(w.labelSize(), QSize(60, 40));
}

void PlacesTest::clearMenu()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "clear.jpg", QSize(60, 40)));
    QCOMPARE(recentEntries(w), QStringList{"clear.jpg"});
    w.control<QAction>("action_ClearRecent")->trigger();
    QTRY_COMPARE(recentEntries(w), QStringList());
    QVERIFY(!w.control<QAction>("action_ClearRecent")->isEnabled());
    // The first window is still alive here, so the cleared list must be stored without waiting for
    // it to close.
    WindowUnderTest next(WindowUnderTest::Settings::Kept);
    QCOMPARE(recentEntries(next), QStringList());
}

// The first Open starts in the working directory; later ones, in this window and
// the next, in the folder last opened from. Images first, every format read.
void PlacesTest::openDialogFolderAndFilters()
{
    QVERIFY(QDir(dir.path()).mkpath("holiday"));
    const QString photo = fixtures::jpegIn(dir, "holiday/beach.jpg", QSize(60, 40));
    {
        WindowUnderTest w;
        w.open(photo);
        QCOMPARE(w.dialogs.openQuestions, QStringList{"Open File|" + QDir::currentPath()});
        const QString filter = w.dialogs.openFilters.first();
        QVERIFY2(filter.startsWith("Images (*.jpg *.jpeg "), qPrintable(filter));
        QVERIFY(filter.endsWith(");;All Files (*)"));
        // Only the part before the first ";;" is searched, so the All Files pattern cannot satisfy
        // the checks.
        const QString images = filter.section(";;", 0, 0);
        for (const char *suffix : {"png", "gif", "webp", "tif", "tiff", "heic", "heif", "avif", "jxl", "bmp"})
            QVERIFY2(images.contains(QString(" *.%1").arg(suffix)), suffix);
        QVERIFY(!images.contains("*.svg"));
        // An empty name opens no file, but the question is still recorded, which shows the folder
        // the dialog would start in.
        w.open(QString());
        QCOMPARE(w.dialogs.openQuestions.last(), "Open File|" + dir.filePath("holiday"));
    }
    WindowUnderTest next(WindowUnderTest::Settings::Kept);
    next.open(QString());
    QCOMPARE(next.dialogs.openQuestions, QStringList{"Open File|" + dir.filePath("holiday")});
    // A folder that is gone: the working directory again.
    QVERIFY(QDir(dir.filePath("holiday")).removeRecursively());
    // The same window asks again, so the folder's existence has to be checked at each open and not
    // just at startup.
    next.open(QString());
    QCOMPARE(next.dialogs.openQuestions.last(), "Open File|" + QDir::currentPath());
}

void PlacesTest::geometryRestored()
{
    const QRect placed(40, 70, 600, 420);
    {
        WindowUnderTest w;
        w.window().setGeometry(placed);
        // Makes sure the window took this geometry, so that a mismatch later points to saving or
        // restoring.
        QCOMPARE(w.window().geometry(), placed);
        w.window().close();
    }
    WindowUnderTest w(WindowUnderTest::Settings::Kept);
    QCOMPARE(w.window().geometry(), placed);
    QVERIFY(w.control<QDockWidget>("dockWidget")->isVisible());
    QCOMPARE(w.window().dockWidgetArea(w.control<QDockWidget>("dockWidget")), Qt::LeftDockWidgetArea);
}

void PlacesTest::geometryRefused_data()
{
    QTest::addColumn<QRect>("remembered");
    QTest::newRow("off the screen") << QRect(5000, 4000, 600, 420);
    // Half of the 600 pixel width would still show, yet a partly visible place is refused too.
    QTest::newRow("partly off") << QRect(-300, 70, 600, 420);
    QTest::newRow("larger than the screen") << QRect(0, 0, 5000, 4000);
    // geometry() leaves out the frame, so a top of 0 would push the title bar above the screen.
    QTest::newRow("under the title bar's room") << QRect(40, 0, 600, 420);
}

// A place that no longer fits (a screen unplugged, a smaller one) is dropped: the
// window comes up as on a first run.
void PlacesTest::geometryRefused()
{
    QFETCH(QRect, remembered);
    QRect firstRun;
    {
        WindowUnderTest w;
        // Measured rather than written as numbers, because the first size and place can depend on
        // the screen.
        firstRun = w.window().geometry();
    }
    // Written after the first window is gone, so nothing it stores while closing can replace this
    // value.
    QSettings().setValue("window/geometry", remembered);
    WindowUnderTest w(WindowUnderTest::Settings::Kept);
    QCOMPARE(w.window().geometry(), firstRun);
}

void PlacesTest::showFileSizeKept()
{
    {
        WindowUnderTest w;
        w.open(fixtures::jpegIn(dir, "estimate.jpg", QSize(320, 240)));
        w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    }
    WindowUnderTest w(WindowUnderTest::Settings::Kept);
    auto showFileSize = w.control<QCheckBox>("checkBoxShowCompression");
    QVERIFY(showFileSize->isChecked());
    // With no picture open the tick is restored but cannot be changed, and the size label stays
    // empty.
    QVERIFY(!showFileSize->isEnabled());
    QCOMPARE(w.control<QLabel>("labelTest")->text(), QString());
    const QString path = fixtures::jpegIn(dir, "kept.jpg", QSize(320, 240));
    w.open(path);
    // The box is not clicked in this window, so the estimate has to start from the restored tick
    // alone.
    QCOMPARE(w.settledFileSize(), fileSizeText(fixtures::savedBytesAtWidth(path, 320, 85)));
    showFileSize->setChecked(false);
    WindowUnderTest next(WindowUnderTest::Settings::Kept);
    QVERIFY(!next.control<QCheckBox>("checkBoxShowCompression")->isChecked());
}

QTEST_MAIN(PlacesTest)
#include "tst_places.moc"
