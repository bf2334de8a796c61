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
    QImage noisy(3000, 2000, QImage::Format_RGB32);
    quint32 seed = 5;
    for (int y = 0; y < noisy.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noisy.scanLine(y));
        for (int x = 0; x < noisy.width(); ++x)
            line[x] = 0xff000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
    }
    const QString source = dir.filePath("noisy.jpg");
    QVERIFY(fixtures::writeFile(source, fixtures::jpegBytes(noisy, 95)));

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
    // Whatever the window system still held would be handed over now.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(w.dialogs.saveQuestions.size(), 1);
    QVERIFY(w.dialogs.messages.isEmpty());
    QCOMPARE(w.widthBox(), width);
    QCOMPARE(w.status(), saved);
}

QTEST_MAIN(InputUnderXvfbTest)
#include "tst_inputunderxvfb.moc"
