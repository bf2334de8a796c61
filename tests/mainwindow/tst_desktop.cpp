// Habits of a desktop program: shortcuts, dropping a file, the icon, and whether shrinking pays.
#include <QtTest>

#include <QMimeData>

#include "fixtures.h"
#include "jpegencoding.h"
#include "readouts.h"

class DesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardShortcuts();
    void windowIcon();
    void dropOpensOneLocalFile();
    void dropOfUnreadableFileReported();
    void dropOfSeveralFilesSavesThemAll();
    void dropRefused_data();
    void dropRefused();
    void estimateTellsWhetherShrinkingPays_data();
    void estimateTellsWhetherShrinkingPays();

private:
    QTemporaryDir dir;
};

static bool dragAccepted(nuvex &window, QMimeData *data)
{
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    return enter.isAccepted();
}

static void drop(nuvex &window, QMimeData *data)
{
    QDropEvent dropped(QPointF(400, 300), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
}

void DesktopTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

void DesktopTest::standardShortcuts()
{
    WindowUnderTest w;
    QCOMPARE(w.control<QAction>("action_Open")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(w.control<QAction>("action_Save")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(w.control<QAction>("action_Exit")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    QCOMPARE(w.control<QAction>("action_Open")->text(), QString("&Open..."));
}

void DesktopTest::windowIcon()
{
    WindowUnderTest w;
    QVERIFY(!w.window().windowIcon().pixmap(32, 32).isNull());
}

void DesktopTest::dropOpensOneLocalFile()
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

void DesktopTest::dropOfUnreadableFileReported()
{
    const QString path = dir.filePath("notes.txt");
    QVERIFY(fixtures::writeFile(path, "shopping list"));
    WindowUnderTest w;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QVERIFY(dragAccepted(w.window(), &data));
    drop(w.window(), &data);
    QCOMPARE(w.dialogs.messages,
             QStringList{"Fennick|Cannot load " + path + ": it is not an image this program can read."});
    QVERIFY(!w.control<QAction>("action_Save")->isEnabled());
}

// Several files dropped at once are saved as Save Many saves them, asking only for
// the folder; the window's own picture stays.
void DesktopTest::dropOfSeveralFilesSavesThemAll()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "shown.jpg", QSize(300, 200)));
    const QList<QUrl> urls = {QUrl::fromLocalFile(fixtures::jpegIn(dir, "first.jpg", QSize(800, 600))),
                              QUrl::fromLocalFile(fixtures::jpegIn(dir, "second.jpg", QSize(600, 800)))};
    QTemporaryDir out;
    w.dialogs.folderAnswers << out.path();
    QMimeData data;
    data.setUrls(urls);
    QVERIFY(dragAccepted(w.window(), &data));
    drop(w.window(), &data);
    QCOMPARE(w.dialogs.otherQuestions, QStringList{"Save the files to...|" + dir.path()});
    QCOMPARE(w.dialogs.messages, QStringList{"Fennick|Saved 2 of 2 files to " + out.path() + "."});
    QCOMPARE(fixtures::imageSizeOf(out.filePath("first.jpg")), QSize(600, 450));
    QCOMPARE(fixtures::imageSizeOf(out.filePath("second.jpg")), QSize(450, 600));
    QCOMPARE(w.labelSize(), QSize(300, 200));
}

void DesktopTest::dropRefused_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::newRow("a file and a web address")
        << QList<QUrl>{QUrl::fromLocalFile("/tmp/a.jpg"), QUrl("https://example.org/photo.jpg")} << QString();
    QTest::newRow("web address") << QList<QUrl>{QUrl("https://example.org/photo.jpg")} << QString();
    QTest::newRow("plain text") << QList<QUrl>{} << "/tmp/a.jpg";
}

void DesktopTest::dropRefused()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    WindowUnderTest w;
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    QVERIFY(!dragAccepted(w.window(), &data));
}

void DesktopTest::estimateTellsWhetherShrinkingPays_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("storedQuality");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("grows");
    QTest::newRow("large photo shrinks") << QSize(2400, 1800) << 98 << 600 << 85 << false;
    QTest::newRow("tiny compressed JPEG at 100 grows") << QSize(40, 30) << 5 << 40 << 100 << true;
}

void DesktopTest::estimateTellsWhetherShrinkingPays()
{
    QFETCH(QSize, size);
    QFETCH(int, storedQuality);
    QFETCH(int, width);
    QFETCH(int, quality);
    QFETCH(bool, grows);
    const QString path = dir.filePath("compare.jpg");
    QVERIFY(fixtures::writeJpeg(path, size, storedQuality));
    WindowUnderTest w;
    w.open(path);
    w.control<QSpinBox>("spinBoxWidth")->setValue(width);
    w.control<QSpinBox>("spinBox1")->setValue(quality);
    auto fileSize = w.control<QLabel>("labelTest");
    const QColor normal = fileSize->palette().color(QPalette::Active, QPalette::WindowText);

    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    const qint64 original = QFileInfo(path).size();
    const qint64 estimate = fixtures::savedBytesAtWidth(path, width, quality);
    QCOMPARE(estimate >= original, grows);
    QCOMPARE(w.settledFileSize(), fileSizeText(estimate));
    QCOMPARE(fileSize->toolTip(), fileSizeComparisonText(original, estimate));
    QVERIFY(fileSize->toolTip().contains(grows ? "+" : "-"));
    const QColor shown = fileSize->palette().color(QPalette::Active, QPalette::WindowText);
    QCOMPARE(shown != normal, grows);
    if (grows)
        QVERIFY2(shown.red() > 150 && shown.green() < 80, qPrintable(shown.name()));

    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(false);
    QCOMPARE(fileSize->toolTip(), QString());
    QCOMPARE(fileSize->palette().color(QPalette::Active, QPalette::WindowText), normal);
}

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
