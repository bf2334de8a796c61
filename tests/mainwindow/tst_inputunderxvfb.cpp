// Under a real X server: a click and a key press sent through the window system
// while Save Under Size runs are dropped, not held and carried out once it ends;
// the click that ends typing in the width box is not; the window system's close, given
// while the progress dialog shows, stops the command at once.
#include <QtTest>

#include <QProgressDialog>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "fixtures.h"

class InputUnderXvfbTest : public QObject
{
    Q_OBJECT

private slots:
    void windowSystemInputIsNotReplayed();
    void theClickThatEndsTypingStillActs();
    void theWindowSystemsCloseStopsTheCommand();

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

// What a window manager sends when the window's close button is pressed.
static void askToClose(QWidget &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return found;
    };
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

// A dialog that blocked the window would let the window system's close be ignored
// until the search ended.
void InputUnderXvfbTest::theWindowSystemsCloseStopsTheCommand()
{
    const QString source = fixtures::noisyJpegIn(dir, "closed.jpg", QSize(6000, 4000));
    WindowUnderTest w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window()));
    w.open(source);
    const QString out = dir.filePath("closed-out.jpg");
    w.dialogs.integerAnswers << 1;
    w.dialogs.saveAnswers << out;

    QElapsedTimer sinceClose;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, &w.window(), [&] {
        auto *progress = w.window().findChild<QProgressDialog *>("commandProgress");
        if (!progress || !progress->isVisible())
            return;
        poll.stop();
        sinceClose.start();
        askToClose(w.window());
    });
    poll.start();
    w.control<QAction>("action_SaveUnderSize")->trigger();
    QVERIFY(sinceClose.isValid());
    QVERIFY2(sinceClose.elapsed() < 2000, qPrintable(QString("%1 ms after the close").arg(sinceClose.elapsed())));
    QVERIFY(!w.window().isVisible());
    QVERIFY(!QFile::exists(out));
}

QTEST_MAIN(InputUnderXvfbTest)
#include "tst_inputunderxvfb.moc"
