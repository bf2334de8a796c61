// Long commands in a real window: input given meanwhile is dropped, never run later;
// past half a second a progress dialog says what is being tried, and its Cancel
// writes nothing; closing the window stops the command at once.
#include <QtTest>

#include <QProgressDialog>

#include "fixtures.h"

class LongCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inputDuringWorkIsDropped();
    void cancelInTheSearchWritesNothing_data();
    void cancelInTheSearchWritesNothing();
    void closingTheWindowStopsTheCommand();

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

QTEST_MAIN(LongCommandsTest)
#include "tst_longcommands.moc"
