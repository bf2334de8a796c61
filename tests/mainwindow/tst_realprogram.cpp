// Starts the built program in a real X server with a photo, as a file manager's Open
// With would, opens Save Many, and closes it from its File menu.
#include <QtTest>

#include <QScreen>

class RealProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensItsArgumentAndExitsCleanly();

private:
    QString fennick;
    QTemporaryDir dir;
};

// The file opened from the command line is named before the program's own title.
static const QString windowTitle = QStringLiteral("red.png - Fennick - Built for the residents of Quillbay, Keldora");

static QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void RealProgramTest::initTestCase()
{
    fennick = qEnvironmentVariable("FENNICK_PROGRAM");
    QVERIFY2(!fennick.isEmpty(), "FENNICK_PROGRAM names the program to start");
    QVERIFY(QFileInfo(fennick).isExecutable());
    QVERIFY(dir.isValid());
    QVERIFY(!QStandardPaths::findExecutable("xdotool").isEmpty());
    QVERIFY(!QStandardPaths::findExecutable("xprop").isEmpty());
}

// Where a window of the X server lies, as xdotool reports it.
static QRect windowGeometry(const QString &windowId)
{
    const QString geometry = run("xdotool", {"getwindowgeometry", "--shell", windowId});
    const auto value = [&](const char *key) {
        return geometry.section(QString::fromLatin1(key) + '=', 1).section('\n', 0, 0).toInt();
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

void RealProgramTest::opensItsArgumentAndExitsCleanly()
{
    // A large, pure red picture: once the program has opened it, the screen shows it.
    const QString argument = dir.filePath("red.png");
    QImage red(1200, 900, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    QVERIFY(red.save(argument));

    QProcess program;
    program.start(fennick, {argument});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    QString windowId;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(windowId = run("xdotool", {"search", "--onlyvisible", "--name", "^" + windowTitle + "$"})).isEmpty(),
        20000);
    windowId = windowId.section('\n', 0, 0);
    QCOMPARE(run("xprop", {"-id", windowId, "_NET_WM_NAME"}), "_NET_WM_NAME(UTF8_STRING) = \"" + windowTitle + "\"");

    // The whole window, status bar included, lies on the small screen it runs on.
    const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(screenArea.size(), QSize(1024, 600));
    QVERIFY2(screenArea.contains(windowGeometry(windowId)), qPrintable(windowId));
    // The picture reaches the screen once the program has opened it and drawn a frame.
    int redPixels = 0;
    QSet<QRgb> colours;
    const auto lookAtTheScreen = [&] {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        redPixels = 0;
        colours.clear();
        for (int y = 0; y < screen.height(); y += 4) {
            for (int x = 0; x < screen.width(); x += 4) {
                redPixels += screen.pixel(x, y) == qRgb(255, 0, 0);
                colours.insert(screen.pixel(x, y));
            }
        }
        return redPixels > 1000;
    };
    QTRY_VERIFY_WITH_TIMEOUT(lookAtTheScreen(), 20000);
    QVERIFY2(colours.size() > 3, "the screenshot shows no window");

    // File, Exit through the keyboard, as a user without a mouse would: E once the
    // menu has opened, a window of its own.
    run("xdotool", {"windowfocus", "--sync", windowId});
    const QString pid = QString::number(program.processId());
    const auto windowsShown = [&] {
        return run("xdotool", {"search", "--onlyvisible", "--pid", pid}).split('\n', Qt::SkipEmptyParts).size();
    };
    const int shownWithoutMenu = windowsShown();
    // File, Save Many: the dialog, Save and Cancel at its foot, lies on the screen too;
    // Esc closes it.
    QString saveMany;
    for (int attempt = 0; attempt < 5 && saveMany.isEmpty(); ++attempt) {
        run("xdotool", {"key", "--clearmodifiers", "alt+f"});
        if (!QTest::qWaitFor([&] { return windowsShown() > shownWithoutMenu; }, 2000))
            continue;
        run("xdotool", {"key", "m"});
        // A menu that missed the key is tried again; the check below says if none opened it.
        (void)QTest::qWaitFor(
            [&] {
                saveMany = run("xdotool", {"search", "--onlyvisible", "--name", "^Save Many$"}).section('\n', 0, 0);
                return !saveMany.isEmpty();
            },
            5000);
    }
    QVERIFY(!saveMany.isEmpty());
    QVERIFY2(screenArea.contains(windowGeometry(saveMany)), qPrintable(saveMany));
    run("xdotool", {"windowfocus", "--sync", saveMany});
    run("xdotool", {"key", "Escape"});
    QTRY_COMPARE_WITH_TIMEOUT(windowsShown(), shownWithoutMenu, 5000);
    run("xdotool", {"windowfocus", "--sync", windowId});
    for (int attempt = 0; attempt < 5 && program.state() != QProcess::NotRunning; ++attempt) {
        run("xdotool", {"key", "--clearmodifiers", "alt+f"});
        if (!QTest::qWaitFor([&] { return windowsShown() > shownWithoutMenu; }, 2000))
            continue;
        run("xdotool", {"key", "e"});
        program.waitForFinished(2000);
    }
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(RealProgramTest)
#include "tst_realprogram.moc"
