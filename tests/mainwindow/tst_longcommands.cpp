// Long commands in a real window: input given meanwhile is dropped, never run later;
// past half a second a progress dialog says what is being tried, and its Cancel
// writes nothing; closing the window stops the command at once.
#include <QtTest>

#include <QClipboard>
#include <QProgressDialog>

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

QTEST_MAIN(LongCommandsTest)
#include "tst_longcommands.moc"
