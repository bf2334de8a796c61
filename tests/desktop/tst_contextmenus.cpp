// The file managers' right-click menus: each file read by its format's rules, and its
// command run, as the file manager runs it, through the real program in a real X server.
#include <QtTest>

#include <QImage>
#include <QXmlStreamReader>

// Checks the files that put a "Make Smaller" command into four file managers, first as text and
// then by running them. The static tests parse each file and compare its keys, or have the shell
// check the script. commandsOpenTheFilesGiven() takes the command from the same files, fills in
// the chosen pictures, starts the program and looks for its window by title. It all rests on
// initTestCase(), which links the program under its plain name, prepares the environment and draws
// the two pictures.
class ContextMenusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dolphinServiceMenu();
    void nemoAction();
    void thunarAction();
    void nautilusScript();
    void commandsOpenTheFilesGiven_data();
    void commandsOpenTheFilesGiven();

private:
    QString menuFile(const char *name) const;
    // Holds the linked program in bin, the pictures in photos and a settings folder for each run.
    QTemporaryDir dir;
    // The system's environment with bin first on the PATH; each run takes a copy and adds its own
    // settings folder.
    QProcessEnvironment environment;
};

// A key file ("[Group]" lines, then "Key=Value" lines), as the desktop-style formats have it.
using KeyFile = QMap<QString, QMap<QString, QString>>;

// A file that cannot be opened gives an empty map, so the caller's comparisons fail on missing
// values. Nothing is trimmed, and a key given twice in a group keeps its last value.
static KeyFile readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    KeyFile groups;
    QString group;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Only the first "=" divides a line: "Exec=a=b" gives the key Exec and the value a=b. A
        // key before any group lands under an empty group name.
        if (line.startsWith('[') && line.endsWith(']'))
            group = line.mid(1, line.size() - 2);
        else
            groups[group].insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return groups;
}

// The types a file manager offers the menu for: every type the program opens, and folders.
static QStringList expectedMimeTypes()
{
    const KeyFile entry = readKeyFile(QStringLiteral(FENNICK_MENUS "/../fennick.desktop"));
    // The list may end in a semicolon, so empty parts are dropped. The order counts: the menus
    // must name the same types in the same order, with the folder type last.
    QStringList types = entry.value("Desktop Entry").value("MimeType").split(';', Qt::SkipEmptyParts);
    types << "inode/directory";
    return types;
}

// Runs a tool to its end, for at most 20 seconds, and returns its output and error text as one
// trimmed string. The status, if asked for, is the exit code, or -1 after a crash.
static QString run(const QString &program, const QStringList &arguments, int *status = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(20000);
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll()).trimmed();
}

QString ContextMenusTest::menuFile(const char *name) const
{
    return QStringLiteral(FENNICK_MENUS "/") + QString::fromLatin1(name);
}

void ContextMenusTest::initTestCase()
{
    QVERIFY(dir.isValid());
    const QString fennick = qEnvironmentVariable("FENNICK_PROGRAM");
    // The path should be absolute, since a relative link target is looked up from the link's own
    // folder.
    QVERIFY2(QFileInfo(fennick).isExecutable(), "FENNICK_PROGRAM names the program to start");
    // The menus call the program by its name, as installed on the PATH.
    QVERIFY(QDir(dir.path()).mkpath("bin"));
    QVERIFY(QFile::link(fennick, dir.filePath("bin/fennick")));
    environment = QProcessEnvironment::systemEnvironment();
    // In front of the old PATH, so that the linked program wins over an installed one.
    environment.insert("PATH", dir.filePath("bin") + ':' + environment.value("PATH"));
    QVERIFY(QDir(dir.path()).mkpath("photos"));
    // The space in the first name shows whether a command keeps a file name together as one
    // argument.
    for (const char *name : {"photos/first photo.png", "photos/second.png"}) {
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(dir.filePath(name)));
    }
}

// KDE's service menu: a desktop-style file of type Service with one action. Its
// validator knows no Service type, so only the two complaints about that are expected.
void ContextMenusTest::dolphinServiceMenu()
{
    const QString path = menuFile("fennick-make-smaller.desktop");
    const KeyFile menu = readKeyFile(path);
    const auto entry = menu.value("Desktop Entry");
    QCOMPARE(entry.value("Type"), "Service");
    QVERIFY(entry.value("X-KDE-ServiceTypes").split(',').contains("KonqPopupMenu/Plugin"));
    QCOMPARE(entry.value("MimeType").split(';', Qt::SkipEmptyParts), expectedMimeTypes());
    const QStringList actions = entry.value("Actions").split(';', Qt::SkipEmptyParts);
    QCOMPARE(actions.size(), 1);
    // The Actions key names the group to read: an action called x is described under "Desktop
    // Action x".
    const auto action = menu.value("Desktop Action " + actions.first());
    QCOMPARE(action.value("Name"), "Make Smaller with Fennick");
    QCOMPARE(action.value("Name[de]"), "Mit Fennick verkleinern");
    QCOMPARE(action.value("Icon"), "fennick");
    QCOMPARE(action.value("Exec"), "fennick %F");

    int status = 0;
    const QString complaints = run("desktop-file-validate", {path}, &status);
    QStringList unexpected;
    for (const QString &line : complaints.split('\n', Qt::SkipEmptyParts)) {
        if (!line.contains("but the type is \"Service\" while this key is only valid for type \"Application\""))
            unexpected << line;
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join('\n')));
    // The validator's exit code reflects the expected complaints too, so a crash is all that can
    // be ruled out by it.
    QVERIFY(status != -1);
}

// Nemo's actions: a "[Nemo Action]" group whose Selection and Mimetypes say when it shows.
void ContextMenusTest::nemoAction()
{
    const KeyFile menu = readKeyFile(menuFile("fennick-make-smaller.nemo_action"));
    // Also fails on keys placed before the first group, which would appear here under an empty
    // name.
    QCOMPARE(menu.keys(), QStringList{"Nemo Action"});
    const auto action = menu.value("Nemo Action");
    QCOMPARE(action.value("Active"), "true");
    QCOMPARE(action.value("Name"), "Make Smaller with Fennick");
    QCOMPARE(action.value("Name[de]"), "Mit Fennick verkleinern");
    QVERIFY(!action.value("Comment").isEmpty());
    QCOMPARE(action.value("Icon-Name"), "fennick");
    QCOMPARE(action.value("Exec"), "fennick %F");
    QVERIFY(QStringList({"s", "m", "any", "notnone"}).contains(action.value("Selection").toLower()));
    QCOMPARE(action.value("Mimetypes").split(';', Qt::SkipEmptyParts), expectedMimeTypes());
    for (const QString &key : action.keys()) {
        // Cuts off the language, so "Name[de]" is looked up as "Name" and translations need no
        // entries of their own.
        const QString plainKey = key.section('[', 0, 0);
        QVERIFY2(QStringList({"Active", "Name", "Comment", "Exec", "Icon-Name", "Selection", "Mimetypes"})
                     .contains(plainKey),
                 qPrintable(key));
    }
}

// Thunar's custom actions, as its uca.xml holds them.
void ContextMenusTest::thunarAction()
{
    QFile file(menuFile("thunar-action.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // The first call enters the root element and the second its first action; the loop then walks
    // that action's children.
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name().toString(), QString("actions"));
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name().toString(), QString("action"));
    QMap<QString, QString> fields;
    // readElementText() moves on to the child's end tag, which leaves the reader ready for the
    // next sibling. The loop ends at the action's end tag, but also on an error, hence the check
    // after it.
    while (xml.readNextStartElement())
        fields.insert(xml.name().toString(), xml.readElementText());
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(fields.value("name"), "Make Smaller with Fennick");
    QCOMPARE(fields.value("icon"), "fennick");
    QCOMPARE(fields.value("command"), "fennick %F");
    QCOMPARE(fields.value("patterns"), "*");
    QVERIFY(!fields.value("unique-id").isEmpty());
    QVERIFY(!fields.value("description").isEmpty());
    // Being there is what counts for these two: an empty element still gets its key in the map.
    QVERIFY(fields.contains("image-files"));
    QVERIFY(fields.contains("directories"));
    for (const QString &name : fields.keys()) {
        QVERIFY2(QStringList({"icon", "name", "submenu", "unique-id", "command", "description", "range", "patterns",
                              "directories", "audio-files", "image-files", "other-files", "text-files",
                              "video-files", "startup-notify"})
                     .contains(name),
                 qPrintable(name));
    }
}

void ContextMenusTest::nautilusScript()
{
    const QString script = menuFile("nautilus-make-smaller.sh");
    // Nautilus lists only scripts that are executable.
    QVERIFY(QFileInfo(script).isExecutable());
    int status = 0;
    // With -n the shell reads the script without running it, so correct syntax gives no output and
    // status 0.
    QCOMPARE(run("sh", {"-n", script}, &status), QString());
    QCOMPARE(status, 0);
}

void ContextMenusTest::commandsOpenTheFilesGiven_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("windowName");
    // These are regular expressions for the window's title. The first has no "$" because the title
    // may go on after the program's name.
    const QString one = QStringLiteral("^first photo\\.png - Fennick");
    const QString many = QStringLiteral("^Save Many$");
    QTest::newRow("Dolphin, one file") << "fennick-make-smaller.desktop" << QStringList{"first photo.png"} << one;
    QTest::newRow("Dolphin, two files") << "fennick-make-smaller.desktop"
                                        << QStringList{"first photo.png", "second.png"} << many;
    QTest::newRow("Nemo, one file") << "fennick-make-smaller.nemo_action" << QStringList{"first photo.png"} << one;
    // "." becomes the photos folder itself, whose two pictures should lead to the window for many.
    QTest::newRow("Nemo, a folder") << "fennick-make-smaller.nemo_action" << QStringList{"."} << many;
    QTest::newRow("Thunar, one file") << "thunar-action.xml" << QStringList{"first photo.png"} << one;
    QTest::newRow("Nautilus, one file") << "nautilus-make-smaller.sh" << QStringList{"first photo.png"} << one;
    QTest::newRow("Nautilus, two files") << "nautilus-make-smaller.sh"
                                         << QStringList{"first photo.png", "second.png"} << many;
}

// The file managers give each chosen file as one argument, in place of %F; Nautilus
// gives them to its script, started in the folder shown.
void ContextMenusTest::commandsOpenTheFilesGiven()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, chosen);
    QFETCH(QString, windowName);
    const QDir photos(dir.filePath("photos"));
    QString program;
    QStringList arguments;
    if (menu.endsWith(".sh")) {
        program = menuFile(qPrintable(menu));
        arguments = chosen;
    } else {
        QFile file(menuFile(qPrintable(menu)));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        // Reads the command from either format: "Exec=fennick %F" and "<command>fennick
        // %F</command>" both give "fennick %F". The multiline option lets "^" match at the start
        // of each line, not only of the file.
        const QRegularExpression commandLine(QStringLiteral("(?:^Exec=|<command>)(fennick [^<\\n]*)"),
                                             QRegularExpression::MultilineOption);
        const QStringList command = commandLine.match(text).captured(1).split(' ');
        // If no command was found the list holds one empty word, and the test stops here before
        // starting anything.
        QCOMPARE(command.count("%F"), 1);
        // Searches bin alone, so the linked program is the one started, whatever else the test's
        // own PATH offers.
        program = QStandardPaths::findExecutable(command.first(), {dir.filePath("bin")});
        for (const QString &word : command.mid(1)) {
            // One placeholder becomes one argument per file, so "first photo.png" is never split
            // at its space.
            if (word == "%F") {
                for (const QString &name : chosen)
                    arguments << photos.absoluteFilePath(name);
            } else {
                arguments << word;
            }
        }
    }
    // Each run remembers in a folder of its own: the run before was killed, maybe
    // while it held the settings' lock, which the next would wait out.
    QProcessEnvironment ownSettings = environment;
    ownSettings.insert("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config-%1").arg(QTest::currentDataTag())));
    QProcess fennick;
    fennick.setProcessEnvironment(ownSettings);
    fennick.setProcessChannelMode(QProcess::MergedChannels);
    // The Nautilus rows pass bare file names, which can only be found from this folder.
    fennick.setWorkingDirectory(photos.path());
    fennick.start(program, arguments);
    QVERIFY2(fennick.waitForStarted(), qPrintable(fennick.errorString()));
    // With --all a window must match every condition: visible, of this process and with this
    // title. For the Nautilus rows the process is the script's own, so the script has to turn into
    // the program, as exec does, instead of starting it as a child.
    const auto windowShown = [&] {
        return !run("xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(fennick.processId()),
                                "--name", windowName})
                    .isEmpty();
    };
    const bool shown = QTest::qWaitFor(windowShown, 20000);
    // Read before kill(), which would otherwise make a running program look as if it had crashed.
    const bool ended = fennick.state() == QProcess::NotRunning;
    const QString howItEnded = !ended ? QStringLiteral("still running")
        : fennick.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                       : QStringLiteral("exited with %1").arg(fennick.exitCode());
    // Stopped before the check, because a failed QVERIFY2 returns at once. Waiting for the end
    // also collects the last output for the message.
    fennick.kill();
    fennick.waitForFinished(5000);
    QVERIFY2(shown, qPrintable(QStringLiteral("%1 not shown; the program %2: %3")
                                   .arg(windowName, howItEnded, QString::fromUtf8(fennick.readAll()))));
}

// The test opens no window itself; only the program it starts and xdotool need the display.
QTEST_GUILESS_MAIN(ContextMenusTest)
#include "tst_contextmenus.moc"
