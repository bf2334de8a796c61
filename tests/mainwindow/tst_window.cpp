// The main window after construction, and the wiring of every control to its command.
#include <QtTest>

#include <QScrollArea>

#include "about.h"
#include "fixtures.h"
#include "nuvex.h"

// Checks the state of a newly built main window, then operates its controls one by one and looks
// for the effect of the command behind each. Every test builds its own nuvex window, after init
// has cleared the stored settings; cleanup then waits until no window is left on screen. The tests
// that open a picture share one 800 X 400 JPEG, made once before the first test, and its 2:1 shape
// gives the expected sizes. File dialogs are answered by ScriptedDialogs, while the About box
// really opens and is closed by a timer.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startingValues();
    void imageControlsDisabled();
    void readyUntilShown();
    void labelLivesInScrollArea();
    void eachControlReachesItsCommand_data();
    void eachControlReachesItsCommand();
    void exitClosesTheWindow();

private:
    QTemporaryDir dir;
};

// Finds a control by object name and by type: a control whose name fits but whose class is not T
// counts as missing. The assertion stops at the name at fault instead of at a null pointer later
// on.
template <typename T>
static T *control(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

void WindowTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(fixtures::writeJpeg(dir.filePath("wide.jpg"), QSize(800, 400)));
}

// Each window starts as on a first run: the Open dialog in the working directory.
void WindowTest::init()
{
    fixtures::forgetSettings();
}

void WindowTest::cleanup()
{
    const auto visible = [](QWidget *w) { return w->isVisible(); };
    // Hiding and closing may need the event loop, so the check is repeated until it holds or Qt
    // Test's time limit runs out. A window still visible could take the focus or be the active one
    // in the next test.
    QTRY_VERIFY(std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(), visible));
}

void WindowTest::startingValues()
{
    nuvex window;
    auto quality = control<QSpinBox>(window, "spinBox1");
    QCOMPARE(quality->value(), 85);
    QCOMPARE(quality->minimum(), 0);
    QCOMPARE(quality->maximum(), 100);
    auto width = control<QSpinBox>(window, "spinBoxWidth");
    QCOMPARE(width->value(), 0);
    QCOMPARE(width->minimum(), 0);
    QCOMPARE(width->maximum(), 65500);
    QCOMPARE(window.objectName(), QString("nuvexClass"));
    // The form's size where the screen holds it; the offscreen screen may be smaller.
    const QRect available = window.screen()->availableGeometry();
    // The exact size is asked for only where the screen leaves some room around 950 X 650. On an
    // 800 X 600 screen it is enough that the window fits.
    if (available.width() >= 1000 && available.height() >= 720)
        QCOMPARE(window.size(), QSize(950, 650));
    else
        QVERIFY(window.width() <= available.width() && window.height() <= available.height());
}

void WindowTest::imageControlsDisabled()
{
    nuvex window;
    // What must be disabled while no picture is open. Anything else found in the panel is expected
    // to be enabled.
    const QStringList disabled = {"tabpushButton1", "tabpushButton2", "checkBox1", "spinBox1",
                                  "labelQuality", "groupBoxProportion", "labelWidth", "spinBoxWidth",
                                  "checkBoxShowCompression", "labelTest", "pushButtonRevert", "labelFormat",
                                  "comboBoxFormat", "labelShape", "comboBoxShape"};
    QList<QWidget *> panel = control<QWidget>(window, "layoutWidget")->findChildren<QWidget *>();
    panel.removeIf([](QWidget *w) { return w->objectName().startsWith("qt_"); }); // the spin boxes' editors
    // The Format box's own list and its frame, made once the box is filled.
    panel.removeIf([](QWidget *w) {
        // The walk starts at the parent, so the combo boxes themselves stay in the list and just
        // the widgets inside them are dropped.
        for (QWidget *up = w->parentWidget(); up; up = up->parentWidget())
            if (qobject_cast<QComboBox *>(up))
                return true;
        return false;
    });
    // The loop below looks only at widgets that exist. The count makes the test fail as well when
    // a control is added to the panel without being listed, or a listed one is gone.
    QCOMPARE(panel.size(), disabled.size());
    for (QWidget *widget : panel)
        QCOMPARE(widget->isEnabled(), !disabled.contains(widget->objectName()));

    QVERIFY(!control<QAction>(window, "action_Save")->isEnabled());
    for (const char *always : {"action_Open", "action_Exit", "action_About"})
        QVERIFY(control<QAction>(window, always)->isEnabled());
    for (const char *turn : {"action_RotateRight", "action_RotateLeft", "action_FlipHorizontal", "action_FlipVertical"})
        QVERIFY(!control<QAction>(window, turn)->isEnabled());
}

void WindowTest::readyUntilShown()
{
    nuvex window;
    auto status = control<QStatusBar>(window, "statusbar");
    QCOMPARE(status->currentMessage(), QString("Ready"));
    window.show();
    // Read straight after show(), with no event loop in between, so the message must be cleared
    // while the window is being shown.
    QCOMPARE(status->currentMessage(), QString());
    window.close();
}

void WindowTest::labelLivesInScrollArea()
{
    nuvex window;
    auto scrollArea = qobject_cast<QScrollArea *>(window.centralWidget());
    QVERIFY(scrollArea);
    QCOMPARE(scrollArea->widget(), control<QLabel>(window, "label"));
    // With widgetResizable on, the scroll area would stretch the label to its viewport and
    // override the size the commands give it.
    QVERIFY(!scrollArea->widgetResizable());
    QCOMPARE(scrollArea->backgroundRole(), QPalette::Midlight);
    // Ignored keeps the pixmap's own width from deciding how wide the label may be.
    QCOMPARE(control<QLabel>(window, "label")->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    // QMainWindow removes a replaced central widget with deleteLater(). No event loop runs in this
    // test, so the deletion has to be delivered by hand before looking for the old widget.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window.findChild<QWidget *>("centralwidget"));
}

// One value per data row, acted on in the switch of eachControlReachesItsCommand. A new control
// needs a value, a row and a case; Q_DECLARE_METATYPE lets the value travel through the test data.
enum class Trigger { Open, Save, About, Fit, SaveCurrent, Revert, Workarea, Width, Quality, ShowFileSize };
Q_DECLARE_METATYPE(Trigger)

void WindowTest::eachControlReachesItsCommand_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::newRow("File, Open") << Trigger::Open;
    QTest::newRow("File, Save (600 X 450)") << Trigger::Save;
    QTest::newRow("Help, About") << Trigger::About;
    QTest::newRow("Fit to Window") << Trigger::Fit;
    QTest::newRow("Save Current Size") << Trigger::SaveCurrent;
    QTest::newRow("Back to Original") << Trigger::Revert;
    QTest::newRow("Size to Workarea") << Trigger::Workarea;
    QTest::newRow("width box") << Trigger::Width;
    QTest::newRow("quality box") << Trigger::Quality;
    QTest::newRow("Show File Size") << Trigger::ShowFileSize;
}

// Each control is used as a user would use it, and the command's first visible effect is checked.
void WindowTest::eachControlReachesItsCommand()
{
    QFETCH(Trigger, trigger);
    nuvex window;
    ScriptedDialogs dialogs;
    // Set before the first command, as a real file dialog would wait for a user who is not there.
    window.setUserDialogs(&dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    dialogs.openAnswers << dir.filePath("wide.jpg");
    control<QAction>(window, "action_Open")->trigger();
    // With no stored folder the dialog starts in the working directory, which holds only because
    // init cleared the settings.
    QCOMPARE(dialogs.openQuestions, QStringList{"Open File|" + QDir::currentPath()});

    auto label = control<QLabel>(window, "label");
    auto width = control<QSpinBox>(window, "spinBoxWidth");
    auto fileSize = control<QLabel>(window, "labelTest");
    // The picture opens at its own width, the starting point for all the cases below.
    QCOMPARE(label->width(), 800);

    switch (trigger) {
    case Trigger::Open:
        QCOMPARE(control<QStatusBar>(window, "statusbar")->currentMessage(), QString("Size:  800 X 400"));
        break;
    case Trigger::Save:
        control<QAction>(window, "action_Save")->trigger();
        // A shorter side below 450 is enlarged: 400 becomes 450 and 800 becomes 900, hence the
        // proposed name.
        QCOMPARE(dialogs.saveQuestions, QStringList{"Save the file as...|" + dir.filePath("wide-900x450.jpg")});
        break;
    // About is modal and trigger() does not return until it closes, so the timer has to be running
    // beforehand. It looks every 20 ms for an active About box and clicks its button; seen proves
    // that the box really came up.
    case Trigger::About: {
        bool seen = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto about = qobject_cast<About *>(QApplication::activeModalWidget())) {
                seen = true;
                about->findChild<QPushButton *>("okButton")->click();
            }
        });
        closer.start(20);
        control<QAction>(window, "action_About")->trigger();
        QVERIFY(seen);
        break;
    }
    case Trigger::Fit:
        QTest::mouseClick(control<QPushButton>(window, "tabpushButton1"), Qt::LeftButton);
        QCOMPARE(label->width(), window.centralWidget()->width() - 4);
        break;
    case Trigger::SaveCurrent:
        QTest::mouseClick(control<QPushButton>(window, "tabpushButton2"), Qt::LeftButton);
        QCOMPARE(dialogs.saveQuestions, QStringList{"Save the file as...|" + dir.filePath("wide-800x400.jpg")});
        break;
    case Trigger::Revert:
        // Moves away from 800 first, or Back to Original would have nothing to undo and the check
        // would pass regardless.
        width->setValue(200);
        QTest::mouseClick(control<QPushButton>(window, "pushButtonRevert"), Qt::LeftButton);
        QCOMPARE(label->width(), 800);
        break;
    case Trigger::Workarea:
        QTest::mouseClick(control<QCheckBox>(window, "checkBox1"), Qt::LeftButton);
        QCOMPARE(label->width(), window.centralWidget()->width() - 4);
        break;
    case Trigger::Width:
        // With the old number selected, typing replaces it instead of adding digits to it. Return
        // commits the value, and 300 wide gives 150 high.
        width->selectAll();
        QTest::keyClicks(width, "300");
        QTest::keyClick(width, Qt::Key_Return);
        QCOMPARE(label->size(), QSize(300, 150));
        break;
    case Trigger::Quality: {
        // The estimate has to be on before its text can follow the quality. Going from the
        // starting 85 down to 10 changes the size enough to alter the text, which is read at once
        // without waiting.
        control<QCheckBox>(window, "checkBoxShowCompression")->setChecked(true);
        const QString before = fileSize->text();
        control<QSpinBox>(window, "spinBox1")->setValue(10);
        QVERIFY(fileSize->text() != before);
        break;
    }
    case Trigger::ShowFileSize:
        QTest::mouseClick(control<QCheckBox>(window, "checkBoxShowCompression"), Qt::LeftButton);
        // The size label is disabled in a new window; ticking the box must both enable it and fill
        // it in.
        QVERIFY(fileSize->isEnabled());
        QVERIFY(fileSize->text().startsWith("File Size:  "));
        break;
    }
    window.close();
}

void WindowTest::exitClosesTheWindow()
{
    nuvex window;
    window.show();
    // The window must really be on screen first, otherwise the final check would hold without Exit
    // doing anything.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    control<QAction>(window, "action_Exit")->trigger();
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
