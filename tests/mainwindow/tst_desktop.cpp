// Habits of a desktop program: the file in the title, shortcuts, the icon, the empty
// view's hint, names for assistive technology and Tab order, and whether shrinking
// pays.
#include <QtTest>

#include <QAccessible>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QtWidgets>

#include "fixtures.h"
#include "encoding.h"
#include "readouts.h"

// Drives the real main window with key presses, control changes and opened files, and compares
// what it then shows with expected values. Each test builds its own WindowUnderTest, so the only
// thing tests share is the temporary directory holding their pictures and text files. Tests with a
// _data partner run once for each row of that table, again with a new window. Questions the
// program asks are read back from the lists in w.dialogs, and effects that may come only after the
// event loop has run are awaited with the QTRY macros.
class DesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardShortcuts();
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
    void estimateTellsWhetherShrinkingPays_data();
    void estimateTellsWhetherShrinkingPays();

private:
    // Removed with the test object. Each test uses file names of its own, while the rows of one
    // test reuse theirs.
    QTemporaryDir dir;
};

void DesktopTest::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, so none tries to write into a
    // missing directory.
    QVERIFY(dir.isValid());
}

void DesktopTest::standardShortcuts()
{
    WindowUnderTest w;
    QCOMPARE(w.control<QAction>("action_Open")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(w.control<QAction>("action_Save")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The keys for Quit depend on the platform, and there may be several or none, so the whole
    // list is compared.
    QCOMPARE(w.control<QAction>("action_Exit")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    QCOMPARE(w.control<QAction>("action_Open")->text(), QString("&Open..."));
}

// The open file's name before the form's title; a failed Open leaves the title as it was.
void DesktopTest::titleFollowsOpen()
{
    // tst_form.cpp checks the same literal, so a new title has to be changed in both.
    const QString formTitle = "Fennick - Built for the residents of Quillbay, Keldora";
    WindowUnderTest w;
    QCOMPARE(w.window().windowTitle(), formTitle);
    const QString text = dir.filePath("title.txt");
    QVERIFY(fixtures::writeFile(text, "not a picture"));
    w.open(text);
    QCOMPARE(w.window().windowTitle(), formTitle);
    w.open(fixtures::jpegIn(dir, "first title.jpg", QSize(60, 40)));
    QCOMPARE(w.window().windowTitle(), "first title.jpg - " + formTitle);
    // This time a picture is already open, so falling back to the form's title would be as wrong
    // as showing title.txt.
    w.open(text);
    QCOMPARE(w.window().windowTitle(), "first title.jpg - " + formTitle);
    // Shows that the name is put before the form's title and not before the current one, which
    // would give "second.png - first title.jpg - ...".
    w.open(fixtures::jpegIn(dir, "second.png", QSize(60, 40)));
    QCOMPARE(w.window().windowTitle(), "second.png - " + formTitle);
}

// What a shortcut must bring about. The switch in shortcutsTriggerTheirCommands has a case for
// each value; a new value without one would leave its rows with no effect checked.
enum class Effect { Fitted, Original, Workarea, SaveCurrent, SaveMany, SaveUnderSize, SaveLosslessly, WidthFocused, Compare };
// Makes the enum known to Qt's metatype system, which the test table's columns and QFETCH go
// through.
Q_DECLARE_METATYPE(Effect)

// Each from the window, and from the width box, where Ctrl+L and typing leave the
// focus and whose text field has keys of its own.
void DesktopTest::shortcutsTriggerTheirCommands_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("shownBy");
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<bool>("fromWidthBox");
    // The third entry is the object that shows the keys: an action, or a widget such as
    // spinBoxWidth that names them in its tooltip.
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
    // Each of the nine entries gives two rows, for example "Compare" and "Compare, from the width
    // box", making eighteen.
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
    // An action is asked for its shortcut directly. A widget has none to ask for, so its tooltip
    // is searched for the keys as the platform spells them.
    if (auto *action = qobject_cast<QAction *>(shown))
        QCOMPARE(action->shortcut(), keys);
    else
        QVERIFY2(qobject_cast<QWidget *>(shown)->toolTip().contains(keys.toString(QKeySequence::NativeText)),
                 qPrintable(qobject_cast<QWidget *>(shown)->toolTip()));

    const QString path = fixtures::jpegIn(dir, "keys.jpg", QSize(2000, 1500));
    w.open(path);
    // The picture opens at its full 2000 pixels, where Back to Original would pass without doing
    // anything, so it is first made narrower.
    if (effect == Effect::Original)
        w.control<QSpinBox>("spinBoxWidth")->setValue(500);
    // Typed keys reach shortcuts and the focus widget as they would for a user only while the
    // window is active.
    w.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window()));
    bool batchDialogShown = false;
    QTimer closeBatchDialog;
    // A modal dialog with its own event loop keeps keySequence from returning until it closes. The
    // timer also fires inside such a loop, so it can note the dialog and close it. Checking the
    // object name leaves other modal dialogs alone.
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
        // Asks Qt which widget has the focus instead of assuming the box or its text field, so the
        // keys go where a keyboard would send them.
        typedInto = QApplication::focusWidget();
    }
    QTest::keySequence(typedInto, keys);
    switch (effect) {
    case Effect::Fitted:
        // Being narrower than the 2000 pixels it opened with shows that the command ran; the next
        // check shows that the result really fits.
        QTRY_VERIFY(w.labelSize().width() < 2000);
        QVERIFY(w.labelSize().width() <= w.workArea().width());
        break;
    case Effect::Original:
        // Back from the 500 pixels set above to the full size, in both directions.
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
        // The name proposed for keys.jpg gets "-lossless" before its suffix, which tells this
        // question from the one Save Current Size asks.
        QVERIFY(w.dialogs.saveQuestions.first().contains("keys-lossless.jpg"));
        break;
    case Effect::SaveMany:
        QTRY_VERIFY(batchDialogShown);
        break;
    case Effect::SaveUnderSize:
        QTRY_COMPARE(w.dialogs.otherQuestions.size(), 1);
        // The recorded text begins with the question's title and a bar, so the prefix shows which
        // command asked.
        QVERIFY(w.dialogs.otherQuestions.first().startsWith("Save Under Size|"));
        break;
    case Effect::Compare:
        // The search is inside the awaited expression, so it is repeated on each try until the
        // command has created the window and shown it.
        QTRY_VERIFY(w.window().findChild<QWidget *>("compareWindow")
                    && w.window().findChild<QWidget *>("compareWindow")->isVisible());
        w.window().findChild<QWidget *>("compareWindow")->close();
        break;
    case Effect::WidthFocused:
        QTRY_VERIFY(w.control<QWidget>("spinBoxWidth")->hasFocus());
        // In the row that starts in the width box the focus is there before the keys are typed, so
        // the selected text is a further sign. With all of "2000" selected, typing replaces the
        // old width.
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
    // Far wider than before.jpg, so it has to be shrunk on opening, with nobody touching the
    // checkbox again.
    const QString after = fixtures::jpegIn(dir, "after.jpg", QSize(3000, 1000));
    w.open(after);
    const QSize opened = w.labelSize();
    QVERIFY2(opened.width() < 3000 && opened.width() <= w.workArea().width(), qPrintable(QString::number(opened.width())));
    QCOMPARE(w.status(), QString("Size:  %1 X %2").arg(opened.width()).arg(opened.height()));
    // The expected size is worked out from the file at the fitted width and quality 85. Nothing
    // here sets the quality, so 85 must be what the window itself uses after opening.
    QCOMPARE(w.settledFileSize(), fileSizeText(fixtures::savedBytesAtWidth(after, opened.width(), 85)));
    // Fit to Window fits no further.
    w.control<QPushButton>("tabpushButton1")->click();
    QCOMPARE(w.labelSize(), opened);
    // Unlike a width the user gives, Fit to Window leaves the checkbox on.
    QVERIFY(w.control<QCheckBox>("checkBox1")->isChecked());

    const QString sameWidth = dir.filePath("same width.jpg");
    // The same dimensions as after.jpg but stored at quality 40, so the fitted width is equal and
    // the contents differ. QSpinBox emits no valueChanged for an equal value, so an estimate
    // renewed only by that signal would still be the last file's.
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
    // Read before any key is typed, as the arrow row expects exactly one more than this. Being
    // below 2000 leaves room for that step.
    const int fitted = w.widthBox();
    QVERIFY(fitted < 2000);
    auto *widthBox = w.control<QSpinBox>("spinBoxWidth");
    widthBox->setFocus(Qt::ShortcutFocusReason);
    // Without the selection the digits would be added to the fitted width instead of replacing it.
    widthBox->selectAll();
    QWidget *field = QApplication::focusWidget();
    // One press of the arrow key moves the box by one, so a fitted width of 640 would become 641.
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
    // The menu's action and the checkbox show the same setting, so both must go off together.
    QVERIFY(!w.control<QAction>("action_SizeToWorkarea")->isChecked());
    // If the fit were still in force, the larger window would refit the picture and change the
    // width. The resize has to be processed before the width is read.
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
    // The height follows the proportions: 1500 * 800 / 2000 = 600. The name proposed and the
    // picture shown must both have taken the typed width by the time the question is asked.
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
    // The label covers the whole view and the alignment flags checked next centre its text, so
    // both are needed. Geometry is relative to the parent, so the comparison relies on label and
    // viewport having the same one.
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
    // Left empty where accessibleNames is not to compare a description.
    QTest::addColumn<QString>("description");
    QTest::newRow("width box") << "spinBoxWidth" << "Width" << "Width in pixels";
    QTest::newRow("quality box") << "spinBox1" << "Quality" << "Quality of the format chosen, 0 to 100";
    // The form's caption is ":Quality", as tst_form.cpp checks; the name read out must come
    // without the colon.
    QTest::newRow("quality caption") << "labelQuality" << "Quality" << "";
    QTest::newRow("file size") << "labelTest" << "File size"
                               << "The size of the JPEG file Save Current Size would write now";
    QTest::newRow("picture") << "label" << "Picture" << "The open picture at the size it is shown";
    QTest::newRow("fit") << "tabpushButton1" << "Fit to Window" << "";
    QTest::newRow("revert") << "pushButtonRevert" << "Back to Original" << "";
    // The second line is the open picture's size, so this row depends on the 60 by 40 picture
    // accessibleNames opens.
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
    // The interface belongs to Qt's accessibility cache, so it is not deleted here.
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
    // Seven Tabs after the starting control give the eight names compared below. A control added
    // to the panel changes both this count and that list.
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
    // Asks for a pixmap because an icon made from a file that cannot be read is not null itself,
    // yet yields no picture.
    QVERIFY(!w.window().windowIcon().pixmap(32, 32).isNull());
}

void DesktopTest::estimateTellsWhetherShrinkingPays_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("storedQuality");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("grows");
    // At 600 pixels wide the height is 450, a sixteenth of the original's pixels.
    QTest::newRow("large photo shrinks") << QSize(2400, 1800) << 98 << 600 << 85 << false;
    // The width stays 40, so only the rise in quality from 5 to 100 makes the file grow.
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
    // Taken while Show File Size is still off, as the colour to compare with later. Naming the
    // Active group keeps the result independent of whether the window is active.
    const QColor normal = fileSize->palette().color(QPalette::Active, QPalette::WindowText);

    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    const qint64 original = QFileInfo(path).size();
    const qint64 estimate = fixtures::savedBytesAtWidth(path, width, quality);
    // Checks the row itself first: the fixture must really grow or shrink before the window's
    // verdict means anything. An equal size counts as growing.
    QCOMPARE(estimate >= original, grows);
    QCOMPARE(w.settledFileSize(), fileSizeText(estimate));
    QCOMPARE(fileSize->toolTip(), fileSizeComparisonText(original, estimate));
    // The literal word checks the direction without relying on fileSizeComparisonText.
    QVERIFY(fileSize->toolTip().contains(grows ? "larger" : "smaller"));
    const QColor shown = fileSize->palette().color(QPalette::Active, QPalette::WindowText);
    QCOMPARE(shown != normal, grows);
    // Any clearly red shade will do, so the exact colour can change without breaking the test.
    if (grows)
        QVERIFY2(shown.red() > 150 && shown.green() < 80, qPrintable(shown.name()));

    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(false);
    // Switching the display off must take back both the tooltip and the warning colour.
    QCOMPARE(fileSize->toolTip(), QString());
    QCOMPARE(fileSize->palette().color(QPalette::Active, QPalette::WindowText), normal);
}

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
