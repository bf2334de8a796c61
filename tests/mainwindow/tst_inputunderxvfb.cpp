// Under a real X server: a click and a key press sent through the window system
// while Save Under Size runs are dropped, not held and carried out once it ends.
#include <QtTest>

#include <QAbstractNativeEventFilter>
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

// Counts the key and button presses the X server delivers, before Qt handles them.
class PressesSeen : public QAbstractNativeEventFilter
{
public:
    int presses = 0;
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        constexpr quint8 keyPress = 2, buttonPress = 4;
        if (type == "xcb_generic_event_t") {
            const quint8 kind = *static_cast<const quint8 *>(message) & 0x7f;
            presses += kind == keyPress || kind == buttonPress;
        }
        return false;
    }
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

    PressesSeen seen;
    QCoreApplication::instance()->installNativeEventFilter(&seen);
    bool arrivedDuringTheCommand = false;
    QTimer::singleShot(0, &w.window(), [&] {
        xdotool({"mousemove", QString::number(target.x()), QString::number(target.y()), "click", "1"});
        xdotool({"key", "ctrl+s"});
    });
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (seen.presses >= 2 && w.window().findChild<QProgressDialog *>("commandProgress")) {
            arrivedDuringTheCommand = true;
            watch.stop();
        }
    });
    watch.start(5);
    const QString out = dir.filePath("noisy-out.jpg");
    w.dialogs.integerAnswers << 5000;
    w.dialogs.saveAnswers << out;
    w.control<QAction>("action_SaveUnderSize")->trigger();
    watch.stop();
    QVERIFY2(arrivedDuringTheCommand, qPrintable(QString::number(seen.presses)));
    const QString saved = w.status();
    QVERIFY2(saved.startsWith("Saved: " + out), qPrintable(saved));
    // Whatever the window system still held would be handed over now.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(w.dialogs.saveQuestions.size(), 1);
    QVERIFY(w.dialogs.messages.isEmpty());
    QCOMPARE(w.widthBox(), width);
    QCOMPARE(w.status(), saved);
    QCoreApplication::instance()->removeNativeEventFilter(&seen);
}

QTEST_MAIN(InputUnderXvfbTest)
#include "tst_inputunderxvfb.moc"
