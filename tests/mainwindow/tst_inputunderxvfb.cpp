// Under a real X server: a click and a key press sent through the window system
// while Save Under Size runs are dropped, not held and carried out once it ends.
#include <QtTest>

#include <QProgressDialog>

#include "fixtures.h"

class InputUnderXvfbTest : public QObject
{
    Q_OBJECT

private slots:
    void windowSystemInputIsNotReplayed();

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

QTEST_MAIN(InputUnderXvfbTest)
#include "tst_inputunderxvfb.moc"
