// Habits of a desktop program: paths from the command line, the file in the title,
// shortcuts, dropping a file, the icon, the empty view's hint, names for assistive
// technology and Tab order, and whether shrinking pays.
#include <QtTest>

#include <QAccessible>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QtWidgets>

#include "fixtures.h"
#include "encoding.h"
#include "readouts.h"

class DesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardShortcuts();
    void commandLineOpensOneFile();
    void commandLineBadPath_data();
    void commandLineBadPath();
    void commandLineSavesSeveralFilesOrAFolder_data();
    void commandLineSavesSeveralFilesOrAFolder();
    void titleFollowsOpen();
    void shortcutsTriggerTheirCommands_data();
    void shortcutsTriggerTheirCommands();
    void sizeToWorkareaFitsANewFile();
    void aWidthTheUserGivesEndsSizeToWorkarea_data();
    void aWidthTheUserGivesEndsSizeToWorkarea();
    void aTypedWidthAppliesBeforeTheShortcut();
    void emptyViewHint();
    void accessibleNames_data();
    void accessibleNames();
    void tabFollowsThePanel();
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

// When the Save Many dialog shows, saves what it lists into folder; listed
// receives how many files that was.
static void answerBatchDialog(QTimer &answer, const QString &folder, int *listed)
{
    QObject::connect(&answer, &QTimer::timeout, [&answer, folder, listed] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != "batchDialog")
            return;
        answer.stop();
        *listed = dialog->findChild<QListWidget *>("fileList")->count();
        dialog->findChild<QLineEdit *>("outputFolder")->setText(folder);
        dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Save)->click();
    });
    answer.start(10);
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

void DesktopTest::commandLineOpensOneFile()
{
    const QString path = fixtures::jpegIn(dir, "argument.jpg", QSize(640, 480));
    WindowUnderTest w;
    // A relative path, as typed in a terminal, is taken from the working directory.
    w.window().openPaths({QDir::current().relativeFilePath(path)});
    QCOMPARE(w.status(), QString("Size:  640 X 480"));
    QCOMPARE(w.window().windowTitle(), QString("argument.jpg - Fennick - Built for the residents of Quillbay, Keldora"));
    QVERIFY(w.dialogs.messages.isEmpty());
    QVERIFY(w.dialogs.openQuestions.isEmpty());
}

void DesktopTest::commandLineBadPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("missing") << "missing.jpg" << QByteArray();
    QTest::newRow("not a picture") << "notes.jpg" << QByteArray("shopping list");
}

void DesktopTest::commandLineBadPath()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath(name);
    if (!bytes.isEmpty())
        QVERIFY(fixtures::writeFile(path, bytes));
    WindowUnderTest w;
    w.window().openPaths({path});
    QCOMPARE(w.dialogs.messages.size(), 1);
    QVERIFY2(w.dialogs.messages.first().startsWith("Fennick|Cannot load " + path), qPrintable(w.dialogs.messages.first()));
    QCOMPARE(w.window().windowTitle(), QString("Fennick - Built for the residents of Quillbay, Keldora"));
    QVERIFY(!w.control<QAction>("action_Save")->isEnabled());
}

void DesktopTest::commandLineSavesSeveralFilesOrAFolder_data()
{
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("several files") << false;
    QTest::newRow("a folder") << true;
}

// Both go to the Save Many dialog; a folder gives the pictures in it.
void DesktopTest::commandLineSavesSeveralFilesOrAFolder()
{
    QFETCH(bool, asFolder);
    QTemporaryDir in;
    const QString first = fixtures::jpegIn(in, "first.jpg", QSize(800, 600));
    const QString second = fixtures::jpegIn(in, "second.JPG", QSize(600, 800));
    QVERIFY(fixtures::writeFile(in.filePath("notes.txt"), "not a picture"));
    QTemporaryDir out;
    WindowUnderTest w;
    int listed = 0;
    QTimer answer;
    answerBatchDialog(answer, out.path(), &listed);
    w.window().openPaths(asFolder ? QStringList{in.path()} : QStringList{first, second});
    QCOMPARE(listed, 2);
    QCOMPARE(fixtures::imageSizeOf(out.filePath("first.jpg")), QSize(600, 450));
    QCOMPARE(fixtures::imageSizeOf(out.filePath("second.jpg")), QSize(450, 600));
    QCOMPARE(w.labelSize(), QSize(0, 0));
    QWidget *results = w.window().findChild<QWidget *>("batchResults");
    QVERIFY(results);
    results->close();
}

// The open file's name before the form's title; a failed Open leaves the title as it was.
void DesktopTest::titleFollowsOpen()
{
    const QString formTitle = "Fennick - Built for the residents of Quillbay, Keldora";
    WindowUnderTest w;
    QCOMPARE(w.window().windowTitle(), formTitle);
    const QString text = dir.filePath("title.txt");
    QVERIFY(fixtures::writeFile(text, "not a picture"));
    w.open(text);
    QCOMPARE(w.window().windowTitle(), formTitle);
    w.open(fixtures::jpegIn(dir, "first title.jpg", QSize(60, 40)));
    QCOMPARE(w.window().windowTitle(), "first title.jpg - " + formTitle);
    w.open(text);
    QCOMPARE(w.window().windowTitle(), "first title.jpg - " + formTitle);
    w.open(fixtures::jpegIn(dir, "second.png", QSize(60, 40)));
    QCOMPARE(w.window().windowTitle(), "second.png - " + formTitle);
}

enum class Effect { Fitted, Original, Workarea, SaveCurrent, SaveMany, SaveUnderSize, SaveLosslessly, WidthFocused, Compare };
Q_DECLARE_METATYPE(Effect)

// Each from the window, and from the width box, where Ctrl+L and typing leave the
// focus and whose text field has keys of its own.
void DesktopTest::shortcutsTriggerTheirCommands_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("shownBy");
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<bool>("fromWidthBox");
    const QList<std::tuple<const char *, QKeySequence, QString, Effect>> shortcuts = {
        {"Fit to Window", QKeySequence("Ctrl+0"), "action_FitToWindow", Effect::Fitted},
        {"Back to Original", QKeySequence("Ctrl+1"), "action_BackToOriginal", Effect::Original},
        {"Size to Workarea", QKeySequence("Ctrl+2"), "action_SizeToWorkarea", Effect::Workarea},
        {"Save Current Size", QKeySequence("Ctrl+Shift+S"), "action_SaveCurrentSize", Effect::SaveCurrent},
        {"Save Many", QKeySequence("Ctrl+M"), "action_SaveMany", Effect::SaveMany},
        {"Save Under Size", QKeySequence("Ctrl+U"), "action_SaveUnderSize", Effect::SaveUnderSize},
        {"Save Losslessly", QKeySequence("Ctrl+Shift+L"), "actionSaveLosslessly", Effect::SaveLosslessly},
        {"Compare", QKeySequence("Ctrl+K"), "action_Compare", Effect::Compare},
        {"width box", QKeySequence("Ctrl+L"), "spinBoxWidth", Effect::WidthFocused},
    };
    for (const auto &[name, keys, shownBy, effect] : shortcuts) {
        QTest::newRow(name) << keys << shownBy << effect << false;
        QTest::addRow("%s, from the width box", name) << keys << shownBy << effect << true;
    }
}

// Each shortcut is typed as a user types it, and is shown in its menu or tooltip.
void DesktopTest::shortcutsTriggerTheirCommands()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, shownBy);
    QFETCH(Effect, effect);
    QFETCH(bool, fromWidthBox);
    WindowUnderTest w;
    QObject *shown = w.window().findChild<QObject *>(shownBy);
    QVERIFY(shown);
    if (auto *action = qobject_cast<QAction *>(shown))
        QCOMPARE(action->shortcut(), keys);
    else
        QVERIFY2(qobject_cast<QWidget *>(shown)->toolTip().contains(keys.toString(QKeySequence::NativeText)),
                 qPrintable(qobject_cast<QWidget *>(shown)->toolTip()));

    const QString path = fixtures::jpegIn(dir, "keys.jpg", QSize(2000, 1500));
    w.open(path);
    if (effect == Effect::Original)
        w.control<QSpinBox>("spinBoxWidth")->setValue(500);
    w.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window()));
    bool batchDialogShown = false;
    QTimer closeBatchDialog;
    QObject::connect(&closeBatchDialog, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog && dialog->objectName() == "batchDialog") {
            batchDialogShown = true;
            dialog->close();
        }
    });
    closeBatchDialog.start(10);
    QWidget *typedInto = &w.window();
    if (fromWidthBox) {
        auto *widthBox = w.control<QSpinBox>("spinBoxWidth");
        widthBox->setFocus(Qt::ShortcutFocusReason);
        QTRY_VERIFY(widthBox->hasFocus());
        typedInto = QApplication::focusWidget();
    }
    QTest::keySequence(typedInto, keys);
    switch (effect) {
    case Effect::Fitted:
        QTRY_VERIFY(w.labelSize().width() < 2000);
        QVERIFY(w.labelSize().width() <= w.workArea().width());
        break;
    case Effect::Original:
        QTRY_COMPARE(w.labelSize(), QSize(2000, 1500));
        break;
    case Effect::Workarea:
        QTRY_VERIFY(w.control<QCheckBox>("checkBox1")->isChecked());
        QVERIFY(w.labelSize().width() < 2000);
        break;
    case Effect::SaveCurrent:
        QTRY_COMPARE(w.dialogs.saveQuestions.size(), 1);
        break;
    case Effect::SaveLosslessly:
        QTRY_COMPARE(w.dialogs.saveQuestions.size(), 1);
        QVERIFY(w.dialogs.saveQuestions.first().contains("keys-lossless.jpg"));
        break;
    case Effect::SaveMany:
        QTRY_VERIFY(batchDialogShown);
        break;
    case Effect::SaveUnderSize:
        QTRY_COMPARE(w.dialogs.otherQuestions.size(), 1);
        QVERIFY(w.dialogs.otherQuestions.first().startsWith("Save Under Size|"));
        break;
    case Effect::Compare:
        QTRY_VERIFY(w.window().findChild<QWidget *>("compareWindow")
                    && w.window().findChild<QWidget *>("compareWindow")->isVisible());
        w.window().findChild<QWidget *>("compareWindow")->close();
        break;
    case Effect::WidthFocused:
        QTRY_VERIFY(w.control<QWidget>("spinBoxWidth")->hasFocus());
        QCOMPARE(w.control<QSpinBox>("spinBoxWidth")->findChild<QLineEdit *>()->selectedText(), QString("2000"));
        break;
    }
}

// Checked, Size to Workarea keeps the picture fitted: also one opened meanwhile,
// whose file size is the fitted picture's, even at the last file's width.
void DesktopTest::sizeToWorkareaFitsANewFile()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "before.jpg", QSize(300, 200)));
    w.control<QCheckBox>("checkBox1")->setChecked(true);
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    const QString after = fixtures::jpegIn(dir, "after.jpg", QSize(3000, 1000));
    w.open(after);
    const QSize opened = w.labelSize();
    QVERIFY2(opened.width() < 3000 && opened.width() <= w.workArea().width(), qPrintable(QString::number(opened.width())));
    QCOMPARE(w.status(), QString("Size:  %1 X %2").arg(opened.width()).arg(opened.height()));
    QCOMPARE(w.settledFileSize(), fileSizeText(fixtures::savedBytesAtWidth(after, opened.width(), 85)));
    // Fit to Window fits no further.
    w.control<QPushButton>("tabpushButton1")->click();
    QCOMPARE(w.labelSize(), opened);
    QVERIFY(w.control<QCheckBox>("checkBox1")->isChecked());

    const QString sameWidth = dir.filePath("same width.jpg");
    QVERIFY(fixtures::writeJpeg(sameWidth, QSize(3000, 1000), 40));
    w.open(sameWidth);
    QCOMPARE(w.labelSize(), opened);
    QCOMPARE(w.settledFileSize(), fileSizeText(fixtures::savedBytesAtWidth(sameWidth, opened.width(), 85)));
}

void DesktopTest::aWidthTheUserGivesEndsSizeToWorkarea_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("typed, then Enter") << true;
    QTest::newRow("stepped with the arrow key") << false;
}

// The width stays what the user gave, also when the window is resized next.
void DesktopTest::aWidthTheUserGivesEndsSizeToWorkarea()
{
    QFETCH(bool, typed);
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "workarea.jpg", QSize(2000, 1500)));
    auto *workarea = w.control<QCheckBox>("checkBox1");
    workarea->setChecked(true);
    const int fitted = w.widthBox();
    QVERIFY(fitted < 2000);
    auto *widthBox = w.control<QSpinBox>("spinBoxWidth");
    widthBox->setFocus(Qt::ShortcutFocusReason);
    widthBox->selectAll();
    QWidget *field = QApplication::focusWidget();
    int expected = fitted + 1;
    if (typed) {
        QTest::keyClicks(field, "500");
        QTest::keyClick(field, Qt::Key_Return);
        expected = 500;
    } else {
        QTest::keyClick(field, Qt::Key_Up);
    }
    QCOMPARE(w.widthBox(), expected);
    QCOMPARE(w.labelSize().width(), expected);
    QVERIFY(!workarea->isChecked());
    QVERIFY(!w.control<QAction>("action_SizeToWorkarea")->isChecked());
    w.window().resize(w.window().size() + QSize(60, 40));
    QApplication::processEvents();
    QCOMPARE(w.widthBox(), expected);
}

// A width typed without Enter is the width the save asked for by its shortcut writes.
void DesktopTest::aTypedWidthAppliesBeforeTheShortcut()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "typed.jpg", QSize(2000, 1500)));
    auto *widthBox = w.control<QSpinBox>("spinBoxWidth");
    widthBox->setFocus(Qt::ShortcutFocusReason);
    widthBox->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "800");
    QTest::keySequence(QApplication::focusWidget(), QKeySequence("Ctrl+Shift+S"));
    QTRY_COMPARE(w.dialogs.saveQuestions.size(), 1);
    QVERIFY2(w.dialogs.saveQuestions.first().contains("typed-800x600"), qPrintable(w.dialogs.saveQuestions.first()));
    QCOMPARE(w.labelSize(), QSize(800, 600));
}

void DesktopTest::emptyViewHint()
{
    WindowUnderTest w;
    auto hint = w.control<QLabel>("emptyViewHint");
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QString("Open a photo (Ctrl+O) or drop one here."));
    // Centred in the view, however large the window is.
    w.window().resize(700, 500);
    QApplication::processEvents();
    const QWidget *view = qobject_cast<QScrollArea *>(w.window().centralWidget())->viewport();
    QCOMPARE(hint->geometry(), view->geometry());
    QVERIFY(hint->alignment() & Qt::AlignHCenter && hint->alignment() & Qt::AlignVCenter);
    // A file that cannot be read leaves it; a picture shown makes it go.
    const QString text = dir.filePath("hint.txt");
    QVERIFY(fixtures::writeFile(text, "not a picture"));
    w.open(text);
    QVERIFY(hint->isVisible());
    w.open(fixtures::jpegIn(dir, "hint.jpg", QSize(60, 40)));
    QVERIFY(!hint->isVisible());
}

void DesktopTest::accessibleNames_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("width box") << "spinBoxWidth" << "Width" << "Width in pixels";
    QTest::newRow("quality box") << "spinBox1" << "Quality" << "Quality of the format chosen, 0 to 100";
    QTest::newRow("quality caption") << "labelQuality" << "Quality" << "";
    QTest::newRow("file size") << "labelTest" << "File size"
                               << "The size of the JPEG file Save Current Size would write now";
    QTest::newRow("picture") << "label" << "Picture" << "The open picture at the size it is shown";
    QTest::newRow("fit") << "tabpushButton1" << "Fit to Window" << "";
    QTest::newRow("revert") << "pushButtonRevert" << "Back to Original" << "";
    QTest::newRow("save current") << "tabpushButton2" << "Save Current Size...\n(60 X 40)" << "";
    QTest::newRow("workarea") << "checkBox1" << "Size to Workarea" << "";
    QTest::newRow("show file size") << "checkBoxShowCompression" << "Show File Size" << "";
}

// As a screen reader reads them, through the accessibility interfaces.
void DesktopTest::accessibleNames()
{
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    QFETCH(QString, description);
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "named.jpg", QSize(60, 40)));
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(w.control<QWidget>(qPrintable(objectName)));
    QVERIFY(control);
    QCOMPARE(control->text(QAccessible::Name), name);
    if (!description.isEmpty())
        QCOMPARE(control->text(QAccessible::Description), description);
}

// Tab goes through the panel's controls top to bottom, as they are shown.
void DesktopTest::tabFollowsThePanel()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "tab.jpg", QSize(60, 40)));
    w.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window()));
    w.control<QWidget>("tabpushButton1")->setFocus(Qt::TabFocusReason);
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        // A spin box's editor takes the focus for its box.
        while (focused && focused->objectName().startsWith("qt_"))
            focused = focused->parentWidget();
        order << (focused ? focused->objectName() : QString());
    }
    QCOMPARE(order, (QStringList{"tabpushButton1", "pushButtonRevert", "tabpushButton2", "checkBox1", "spinBoxWidth",
                                 "spinBox1", "comboBoxFormat", "checkBoxShowCompression"}));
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

// Several files dropped at once go to Save Many, listed in its dialog, and are
// saved from there; the window's own picture stays.
void DesktopTest::dropOfSeveralFilesSavesThemAll()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "shown.jpg", QSize(300, 200)));
    const QList<QUrl> urls = {QUrl::fromLocalFile(fixtures::jpegIn(dir, "first.jpg", QSize(800, 600))),
                              QUrl::fromLocalFile(fixtures::jpegIn(dir, "second.jpg", QSize(600, 800)))};
    QTemporaryDir out;
    int listed = 0;
    QTimer answer;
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
    QVERIFY(fileSize->toolTip().contains(grows ? "larger" : "smaller"));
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
