// Under a real X server: a click and a key press sent through the window system
// while Save Under Size runs are dropped, not held and carried out once it ends;
// the click that ends typing in the width box is not.
#include <QtTest>

#include <QProgressDialog>

#include "fixtures.h"

class InputUnderXvfbTest : public QObject
{
    Q_OBJECT

private slots:
    void windowSystemInputIsNotReplayed();
    void theClickThatEndsTypingStillActs();

private:
    QTemporaryDir dir;
};

static void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

void InputUnderXvfbTest::windowSystemInputIsNotReplayed()
{
    QVERIFY(!QStandardPaths::findExecutable("xdotool").isEmpty());
    const QString source = fixtures::noisyJpegIn(dir, "noisy.jpg", QSize(3000, 2000));

    WindowUnderTest w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window()));
    w.open(source);
    const int width = w.widthBox();
    xdotool({"windowfocus", "--sync", QString::number(w.window().winId())});
    auto *fit = w.control<QPushButton>("tabpushButton1");
    const QPoint target = fit->mapToGlobal(fit->rect().center());

    // xdotool returns once the X server has taken the input, which it then sends
    // to the window.
    bool sentDuringTheCommand = false;
    QTimer::singleShot(0, &w.window(), [&] {
        xdotool({"mousemove", QString::number(target.x()), QString::number(target.y()), "click", "1"});
        xdotool({"key", "ctrl+s"});
        sentDuringTheCommand = w.window().findChild<QProgressDialog *>("commandProgress") != nullptr;
    });
    const QString out = dir.filePath("noisy-out.jpg");
    w.dialogs.integerAnswers << 5000;
    w.dialogs.saveAnswers << out;
    w.control<QAction>("action_SaveUnderSize")->trigger();
    QVERIFY(sentDuringTheCommand);
    const QString saved = w.status();
    QVERIFY2(saved.startsWith("Saved: " + out), qPrintable(saved));
    // Whatever the window system still held is handed over here.
    w.expectNothingReplayed(width, saved);
}

// A width typed without Enter, then one click on Save Current Size: the width
// applies first, and the same click opens the save dialog.
void InputUnderXvfbTest::theClickThatEndsTypingStillActs()
{
    const QString source = fixtures::noisyJpegIn(dir, "typed.jpg", QSize(6000, 4000));
    WindowUnderTest w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window()));
    w.open(source);
    xdotool({"windowfocus", "--sync", QString::number(w.window().winId())});
    auto *save = w.control<QPushButton>("tabpushButton2");
    const QPoint target = save->mapToGlobal(save->rect().center());
    xdotool({"key", "ctrl+l"});
    xdotool({"type", "800"});
    // The press and the release both wait in the window system's queue while the
    // width's command runs.
    xdotool({"mousemove", QString::number(target.x()), QString::number(target.y()), "click", "1"});
    QTRY_COMPARE(w.dialogs.saveQuestions.size(), 1);
    QCOMPARE(w.widthBox(), 800);
    QVERIFY2(w.dialogs.saveQuestions.first().contains("typed-800x533"), qPrintable(w.dialogs.saveQuestions.first()));
}

QTEST_MAIN(InputUnderXvfbTest)
#include "tst_inputunderxvfb.moc"
