// How the windows show a command: the wait cursor past 100 ms, a progress dialog
// past half a second with Cancel where the work can stop, and input given meanwhile
// dropped, never carried out later.
#include <QtTest>

#include <QCursor>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <thread>

#include "fixtures.h"
#include "longwork.h"
#include "workprogress.h"

// Runs timed work through LongWork with a WorkProgress attached to a plain window, and watches
// what the user would see. run returns only when the work is done, yet timers of the test's thread
// fire in the meantime, so each test sets up its timers before calling run and lets them look at
// the cursor or dialog, or give input. The work itself is a lambda that sleeps on another thread,
// and run hands back its result. What the timers saw is compared after run returns.
class WorkProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void waitCursorOnlyForLongWork_data();
    void waitCursorOnlyForLongWork();
    void dialogOnlyPastHalfASecond_data();
    void dialogOnlyPastHalfASecond();
    void cancelStopsTheWorkAndSaysSo_data();
    void cancelStopsTheWorkAndSaysSo();
    void escLeavesWorkThatCannotStop();
    void inputDuringTheWorkIsDropped();
    void theClickThatBeganACommandLandsAfterIt();

private:
    static void sleepFor(int milliseconds)
    {
        // Blocks only the thread that calls it. The work calls it on its own thread, so the timers
        // that watch the window keep firing.
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

// The cursor is looked at 60 ms into the work, and 60 ms before its end.
void WorkProgressTest::waitCursorOnlyForLongWork_data()
{
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<bool>("cursorAtTheEnd");
    // At 90 ms the looks fall at 60 and 30 ms, both before the cursor is due at 100. At 400 ms
    // they fall at 60 and 340, one on each side of it.
    QTest::newRow("short") << 90 << false;
    QTest::newRow("long") << 400 << true;
}

void WorkProgressTest::waitCursorOnlyForLongWork()
{
    QFETCH(int, milliseconds);
    QFETCH(bool, cursorAtTheEnd);
    QWidget window;
    LongWork work;
    WorkProgress shown(work, &window);
    const auto waitCursorShown = [] {
        // overrideCursor returns null while no override is set, so the pointer is tested before
        // its shape.
        return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    // early starts as true so that a look that never takes place fails the test.
    bool early = true, late = false;
    QTimer::singleShot(60, [&] { early = waitCursorShown(); });
    QTimer::singleShot(milliseconds - 60, [&] { late = waitCursorShown(); });
    work.run({}, [milliseconds](const LongWork::Progress &) { sleepFor(milliseconds); });
    QVERIFY(!early);
    QCOMPARE(late, cursorAtTheEnd);
    // The cursor must be taken back by the time run returns, with no further events handled.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void WorkProgressTest::dialogOnlyPastHalfASecond_data()
{
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<bool>("dialogShown");
    QTest::newRow("short") << 200 << false;
    QTest::newRow("long") << 1200 << true;
}

void WorkProgressTest::dialogOnlyPastHalfASecond()
{
    QFETCH(int, milliseconds);
    QFETCH(bool, dialogShown);
    QWidget window;
    window.show();
    LongWork work;
    WorkProgress shown(work, &window);
    // Stays empty unless some look, every 20 ms, finds the dialog visible. A dialog that exists
    // but is still hidden does not count, and 200 and 1200 ms lie well to either side of the half
    // second.
    QString seen;
    QTimer look;
    connect(&look, &QTimer::timeout, [&] {
        auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("commandProgress"));
        if (dialog && dialog->isVisible())
            seen = dialog->labelText();
    });
    look.start(20);
    work.run({"Saving a.jpg..."}, [milliseconds](const LongWork::Progress &) { sleepFor(milliseconds); });
    QCOMPARE(seen, dialogShown ? QString("Saving a.jpg...") : QString());
    // The dialog must be gone as an object, not just hidden, once the command has ended.
    QVERIFY(!window.findChild<QProgressDialog *>(QStringLiteral("commandProgress")));
}

enum class CancelBy { Button, EscOnTheDialog, EscOnTheWindow };
Q_DECLARE_METATYPE(CancelBy)

void WorkProgressTest::cancelStopsTheWorkAndSaysSo_data()
{
    QTest::addColumn<CancelBy>("cancelBy");
    QTest::newRow("Cancel") << CancelBy::Button;
    QTest::newRow("Esc, the dialog focused") << CancelBy::EscOnTheDialog;
    QTest::newRow("Esc, the window focused") << CancelBy::EscOnTheWindow;
}

void WorkProgressTest::cancelStopsTheWorkAndSaysSo()
{
    QFETCH(CancelBy, cancelBy);
    QWidget window;
    window.show();
    LongWork work;
    WorkProgress shown(work, &window);
    QString stopping;
    QTimer cancel;
    connect(&cancel, &QTimer::timeout, [&] {
        auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("commandProgress"));
        // Until the dialog shows, each tick leaves the timer running to try again. Once it shows,
        // the timer is stopped first, so that the command is cancelled only once.
        if (!dialog || !dialog->isVisible())
            return;
        cancel.stop();
        switch (cancelBy) {
        case CancelBy::Button:
            dialog->findChild<QPushButton *>()->click();
            break;
        case CancelBy::EscOnTheDialog:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case CancelBy::EscOnTheWindow:
            // The key goes to the window behind the dialog, and must still cancel the command.
            QTest::keyClick(&window, Qt::Key_Escape);
            break;
        }
        // Read at once after the cancel, while the work may still be running: the dialog has to
        // stay up and show the stopping text until the work has really ended.
        stopping = dialog->labelText();
        QVERIFY(dialog->isVisible());
    });
    cancel.start(20);
    LongWork::Command command("Searching...", LongWork::Command::CanStop);
    command.stoppingText = "Stopping soon...";
    const bool stopped = work.run(command, [](const LongWork::Progress &progress) {
        // The work notices a stop only by asking, here about every 5 ms. If no stop arrives, the
        // loop gives up after some 20 seconds and returns false, so the test fails instead of
        // hanging.
        for (int waited = 0; waited < 20000 && !progress.stopRequested(); waited += 5)
            sleepFor(5);
        return progress.stopRequested();
    });
    QVERIFY(stopped);
    QCOMPARE(stopping, QString("Stopping soon..."));
}

// Esc neither stops work that cannot stop nor hides what it shows.
void WorkProgressTest::escLeavesWorkThatCannotStop()
{
    QWidget window;
    window.show();
    LongWork work;
    WorkProgress shown(work, &window);
    bool shownAfterEsc = false;
    QTimer esc;
    connect(&esc, &QTimer::timeout, [&] {
        auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("commandProgress"));
        if (!dialog || !dialog->isVisible())
            return;
        esc.stop();
        QTest::keyClick(dialog, Qt::Key_Escape);
        shownAfterEsc = dialog->isVisible();
    });
    esc.start(20);
    const bool stopped = work.run({"Writing..."}, [](const LongWork::Progress &progress) {
        // Long enough for the dialog to appear after half a second, with about 300 ms left for the
        // Esc to arrive while the work still runs.
        sleepFor(800);
        return progress.stopRequested();
    });
    QVERIFY(!stopped);
    QVERIFY(shownAfterEsc);
}

// A click posted while the work runs, as the window system delivers one: the button
// never hears of it.
void WorkProgressTest::inputDuringTheWorkIsDropped()
{
    QWidget window;
    auto *button = new QPushButton("Go", &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LongWork work;
    WorkProgress shown(work, &window);
    QSignalSpy clicked(button, &QPushButton::clicked);
    work.run({}, [button](const LongWork::Progress &) {
        // Posted from the work itself, so the click is certain to arrive during the command. The
        // sleep then keeps the command running while the click is handled.
        fixtures::postClick(button);
        sleepFor(100);
    });
    // Gives a click that was only held back the chance to arrive. Without this, the count could be
    // 0 merely because the event was still waiting.
    QCoreApplication::processEvents();
    QCOMPARE(clicked.size(), 0);
    // Shows that the button works again after the command, and that the spy would have counted a
    // click.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
}

// The press that ends an edit begins the edit's command; its release arrives while
// the command runs. The click still lands, once the command is done.
void WorkProgressTest::theClickThatBeganACommandLandsAfterIt()
{
    QWidget window;
    auto *button = new QPushButton("Save", &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LongWork work;
    WorkProgress shown(work, &window);
    bool commandDone = false;
    bool clickedAfterTheCommand = false;
    connect(button, &QPushButton::pressed, [&] {
        // The timer is set before run, because run holds up this handler until the work ends. The
        // release comes at 20 ms, well inside the 200 ms of work. It is sent to the window's
        // handle, not straight to the button, so it takes the route of real mouse input.
        QTimer::singleShot(20, [&] { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center()); });
        work.run({}, [](const LongWork::Progress &) { sleepFor(200); });
        commandDone = true;
    });
    QSignalSpy clicked(button, &QPushButton::clicked);
    // Notes whether the command was over at the moment of the click. A click let through during
    // run would find commandDone still false.
    connect(button, &QPushButton::clicked, [&] { clickedAfterTheCommand = commandDone; });
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    // The click may come only after the press has been fully handled, so the check keeps running
    // the event loop until it arrives.
    QTRY_COMPARE(clicked.size(), 1);
    QVERIFY(clickedAfterTheCommand);
}

QTEST_MAIN(WorkProgressTest)
#include "tst_workprogress.moc"
