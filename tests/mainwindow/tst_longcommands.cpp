// Long commands in a real window: input given meanwhile is dropped, never run later;
// past half a second a progress dialog says what is being tried, and its Cancel
// writes nothing; closing the window stops the command at once.
#include <QtTest>

#include <QClipboard>
#include <QProgressDialog>

#include <atomic>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "heldcommands.h"
#include "longwork.h"

class LongCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inputDuringWorkIsDropped();
    void cancelInTheSearchWritesNothing_data();
    void cancelInTheSearchWritesNothing();
    void closingTheWindowStopsTheCommand();
    void closingTheWindowStopsEveryCommand_data();
    void closingTheWindowStopsEveryCommand();
    void theClickThatEndsTypingLandsWhateverItsTiming_data();
    void theClickThatEndsTypingLandsWhateverItsTiming();

private:
    QTemporaryDir dir;
};

void LongCommandsTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

static QProgressDialog *commandProgress(WindowUnderTest &w)
{
    return w.window().findChild<QProgressDialog *>("commandProgress");
}

// Clicks on Fit to Window, Ctrl+S and a step of the width box, given while Save
// Under Size searches: none of them runs, then or after.
void LongCommandsTest::inputDuringWorkIsDropped()
{
    const QString source = fixtures::noisyJpegIn(dir, "input.jpg", QSize(3000, 2000));
    WindowUnderTest w;
    w.open(source);
    const int width = w.widthBox();
    const QString out = dir.filePath("input-out.jpg");
    w.dialogs.integerAnswers << 5000;
    w.dialogs.saveAnswers << out;

    bool givenDuringTheCommand = false;
    QTimer::singleShot(0, &w.window(), [&] {
        givenDuringTheCommand = commandProgress(w) != nullptr;
        auto *fit = w.control<QPushButton>("tabpushButton1");
        fixtures::postClick(fit);
        QTest::mouseClick(fit, Qt::LeftButton);
        QTest::keyClick(&w.window(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(w.control<QSpinBox>("spinBoxWidth"), Qt::Key_Up);
    });
    w.control<QAction>("action_SaveUnderSize")->trigger();
    QVERIFY(givenDuringTheCommand);
    QVERIFY(QFile::exists(out));
    const QString saved = w.status();
    QVERIFY2(saved.startsWith("Saved: " + out), qPrintable(saved));
    w.expectNothingReplayed(width, saved);
}

// Cancel's button, and Esc where the focus is.
void LongCommandsTest::cancelInTheSearchWritesNothing_data()
{
    QTest::addColumn<QString>("cancelBy");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Esc on the progress dialog") << "Esc";
}

// A 24-megapixel search at 1 KB takes seconds: the dialog shows what it tries,
// and Cancel or Esc leaves no file.
void LongCommandsTest::cancelInTheSearchWritesNothing()
{
    QFETCH(QString, cancelBy);
    const QString source = fixtures::noisyJpegIn(dir, "cancel.jpg", QSize(6000, 4000));
    WindowUnderTest w;
    w.open(source);
    const QString status = w.status();
    const QString out = dir.filePath("cancel-out.jpg");
    w.dialogs.integerAnswers << 1;
    w.dialogs.saveAnswers << out;

    QString tried;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        QProgressDialog *progress = commandProgress(w);
        if (!progress || !progress->isVisible() || !progress->labelText().startsWith("Trying"))
            return;
        tried = progress->labelText();
        // Above the window without blocking it: the window can still be closed.
        QCOMPARE(progress->parentWidget(), &w.window());
        QCOMPARE(progress->windowModality(), Qt::NonModal);
        poll.stop();
        if (cancelBy == "Cancel")
            progress->findChild<QPushButton *>()->click();
        else
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : progress, Qt::Key_Escape);
    });
    poll.start(20);
    w.control<QAction>("action_SaveUnderSize")->trigger();
    poll.stop();
    QVERIFY2(QRegularExpression("^Trying (quality|width) \\d+\\.\\.\\.$").match(tried).hasMatch(), qPrintable(tried));
    QVERIFY(!QFile::exists(out));
    QVERIFY(QDir(dir.path()).entryList({"cancel-out*"}, QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(w.dialogs.messages.isEmpty());
    QCOMPARE(w.status(), status);
    QTRY_VERIFY(!commandProgress(w));
}

// The window closes while Save Under Size searches, which takes seconds: the search
// stops through its flag within moments, and writes nothing.
void LongCommandsTest::closingTheWindowStopsTheCommand()
{
    const QString source = fixtures::noisyJpegIn(dir, "closing.jpg", QSize(6000, 4000));
    WindowUnderTest w;
    w.open(source);
    const QString out = dir.filePath("closing-out.jpg");
    w.dialogs.integerAnswers << 1;
    w.dialogs.saveAnswers << out;
    QElapsedTimer sinceClose;
    QTimer::singleShot(100, &w.window(), [&] {
        sinceClose.start();
        w.window().close();
    });
    w.control<QAction>("action_SaveUnderSize")->trigger();
    QVERIFY(sinceClose.isValid());
    QVERIFY2(sinceClose.elapsed() < 2000, qPrintable(QString("%1 ms after the close").arg(sinceClose.elapsed())));
    QVERIFY(!QFile::exists(out));
    QVERIFY(QDir(dir.path()).entryList({"closing-out*"}, QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(w.dialogs.messages.isEmpty());
}

void LongCommandsTest::closingTheWindowStopsEveryCommand_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Save (600 X 450)") << "action_Save";
    QTest::newRow("Copy") << "action_Copy";
    QTest::newRow("Save Losslessly") << "actionSaveLosslessly";
}

// Each command's work starts only once the window has closed: it stops as it
// starts, and nothing is written, copied or said.
void LongCommandsTest::closingTheWindowStopsEveryCommand()
{
    QFETCH(QString, action);
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "closed.jpg", QSize(1600, 1200)));
    const QString out = dir.filePath("closed-" + action + ".jpg");
    w.dialogs.saveAnswers << out;
    QGuiApplication::clipboard()->clear();
    auto *work = w.window().findChild<LongWork *>("longWork");
    QVERIFY(work);
    std::atomic<bool> closed{false};
    const HeldCommands held(*work, [&closed] {
        for (int waited = 0; waited < 20000 && !closed; waited += 5)
            QThread::msleep(5);
    });
    QTimer::singleShot(0, &w.window(), [&] {
        w.window().close();
        closed = true;
    });
    w.control<QAction>(qPrintable(action))->trigger();
    QVERIFY(closed);
    QVERIFY(!QFile::exists(out));
    QVERIFY2(w.dialogs.messages.isEmpty(), qPrintable(w.dialogs.messages.join('\n')));
    QVERIFY2(!w.status().startsWith("Saved") && !w.status().startsWith("Copied"), qPrintable(w.status()));
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(!copied || !copied->hasImage());
}

// When the release comes after the press: posted with it, handed over at the first
// turn of the event loop after the press, as when the window system has both queued;
// or 0, 50 or 200 ms later. Both go through the window, as the window system's do.
void LongCommandsTest::theClickThatEndsTypingLandsWhateverItsTiming_data()
{
    QTest::addColumn<int>("releaseAfterMs");
    QTest::newRow("posted together") << -1;
    QTest::newRow("0 ms apart") << 0;
    QTest::newRow("50 ms apart") << 50;
    QTest::newRow("200 ms apart") << 200;
}

// A width typed without Enter, then a click on Save Current Size, which takes the
// focus from the width box, with two other threads keeping the processor busy: the
// width's command runs inside the press (and the file size's after it), the release
// arrives meanwhile or after, and the click still opens the save dialog, at the width
// typed. The width's command waits for the release: it surely arrives during it.
void LongCommandsTest::theClickThatEndsTypingLandsWhateverItsTiming()
{
    QFETCH(int, releaseAfterMs);
    std::atomic<bool> busy{true};
    std::vector<std::thread> load;
    for (int i = 0; i < 2; ++i) {
        load.emplace_back([&busy] {
            while (busy.load())
                ;
        });
    }
    const auto stopLoad = qScopeGuard([&] {
        busy = false;
        for (std::thread &thread : load)
            thread.join();
    });

    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "clicked.jpg", QSize(2000, 1500)));
    QVERIFY(QTest::qWaitForWindowExposed(&w.window()));
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    // The file size counted once keeps the decode, from which the next is counted in
    // a command of its own.
    QVERIFY(!w.settledFileSize().isEmpty());
    auto *widthBox = w.control<QSpinBox>("spinBoxWidth");
    widthBox->setFocus(Qt::ShortcutFocusReason);
    widthBox->selectAll();
    QTest::keyClicks(widthBox, "800");

    auto *save = w.control<QPushButton>("tabpushButton2");
    QWindow *window = w.window().windowHandle();
    const QPoint target = save->mapTo(&w.window(), save->rect().center());
    std::atomic<bool> released{false};
    const HeldCommands untilReleased(*w.window().findChild<LongWork *>("longWork"), [&released] {
        QElapsedTimer waited;
        waited.start();
        while (!released.load() && waited.elapsed() < 5000)
            std::this_thread::yield();
    });
    const auto release = [&] {
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, target);
        released = true;
    };
    if (releaseAfterMs < 0)
        QMetaObject::invokeMethod(&w.window(), release, Qt::QueuedConnection);
    else
        QTimer::singleShot(releaseAfterMs, &w.window(), release);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, target);
    QTRY_VERIFY(released.load());
    QTRY_COMPARE(w.dialogs.saveQuestions.size(), 1);
    QCOMPARE(w.widthBox(), 800);
    QVERIFY2(w.dialogs.saveQuestions.first().contains("clicked-800x600"), qPrintable(w.dialogs.saveQuestions.first()));
}

QTEST_MAIN(LongCommandsTest)
#include "tst_longcommands.moc"
