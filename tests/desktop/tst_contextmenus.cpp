// The file managers' right-click menus: each file read by its format's rules, and its
// command run, as the file manager runs it, through the real program in a real X server.
#include <QtTest>

#include <QImage>
#include <QXmlStreamReader>

#include "presets.h"

// Parses the menu files for Dolphin, Nemo and Thunar into maps of strings and compares them with
// lists built from the program's own desktop entry and its usable shipped presets; the Nautilus
// scripts get a syntax check. The last test then takes commands out of the same files, puts file
// names in place of %F, starts the program and waits for a window with the right title.
// initTestCase must succeed first: it fills the temporary folder and the environment that the
// started commands share. The static readers keep no state, so the format tests depend on the
// files alone.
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
    // The command of the entry for preset (the plain entry for none) in menu.
    QStringList commandOf(const QString &menu, const QString &preset) const;
    // Holds the link to the program, the pictures, the scripts copied under preset names and the
    // settings folder of each run. It is deleted with the test object.
    QTemporaryDir dir;
    // The system's environment with the folder of the link put first in PATH. Tests copy it and
    // change the copy, so one run's settings do not reach the next.
    QProcessEnvironment environment;
};

// A key file ("[Group]" lines, then "Key=Value" lines), as the desktop-style formats have it.
using KeyFile = QMap<QString, QMap<QString, QString>>;

// A file that cannot be opened gives an empty map, so callers see missing values and not an error.
// Lines are not trimmed, a repeated key keeps its last value, and a key before the first header
// lands in a group with an empty name.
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
        // "[Nemo Action]" has 13 characters, so mid(1, 11) leaves "Nemo Action". A translated key
        // such as "Name[de]=..." does not start with a bracket and stays a key. The split is at
        // the first equals sign: "Exec=a --b=c" gives the key "Exec" and the value "a --b=c".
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
    // FENNICK_MENUS must be a string literal, since it is joined to the one after it when
    // compiled. The program's own entry lies one folder above the menus.
    const KeyFile entry = readKeyFile(QStringLiteral(FENNICK_MENUS "/../fennick.desktop"));
    // The tests compare this as a list, so a menu must name the same types in the same order, with
    // the folder type last. Skipping empty parts allows for a closing semicolon: "a;b;" gives two
    // types, not three.
    QStringList types = entry.value("Desktop Entry").value("MimeType").split(';', Qt::SkipEmptyParts);
    types << "inode/directory";
    return types;
}

// The shipped presets that this version can use: each has an entry in every menu.
static QStringList menuPresets()
{
    QStringList names;
    // The order of the shipped presets is kept, and the menus must follow it, because the tests
    // compare whole lists. An entry for a preset that is not usable fails them as surely as a
    // missing one.
    for (const Preset &preset : shippedPresets())
        if (preset.usable())
            names << preset.shippedName;
    return names;
}

// The command an entry runs for preset: "fennick --preset NAME %F", or "fennick %F".
static QStringList expectedCommand(const QString &preset)
{
    // The preset is a single word here, so a name with a space has to be quoted in the menu:
    // fennick --preset "Web page" %F splits into four words, but without the quotes into five.
    return preset.isEmpty() ? QStringList{"fennick", "%F"} : QStringList{"fennick", "--preset", preset, "%F"};
}

// Thunar's actions, each as its fields.
static QList<QMap<QString, QString>> thunarActions(const QString &path, QString *error)
{
    // The error is set only once the root element has been accepted. If the file does not open or
    // has another root, the list is empty and the caller's error string stays as it was.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<QMap<QString, QString>> actions;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("actions"))
        return {};
    // readNextStartElement returns false at the end tag of the element it is in, so the outer loop
    // steps over the actions and the inner one over the fields of one action.
    while (xml.readNextStartElement()) {
        QMap<QString, QString> fields;
        // readElementText stops on the field's own end tag, which has the same name, so it does
        // not matter which of the two arguments is evaluated first. An empty element is still
        // inserted, with empty text, so its presence can be tested.
        while (xml.readNextStartElement())
            fields.insert(xml.name().toString(), xml.readElementText());
        actions << fields;
    }
    *error = xml.hasError() ? xml.errorString() : QString();
    return actions;
}

static QString run(const QString &program, const QStringList &arguments, int *status = nullptr)
{
    QProcess process;
    // Shells and validators may write complaints to standard error; merging the channels lets a
    // caller take empty output as no complaint.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(20000);
    // An exit code is not negative, so -1 marks a crash apart from a program that ended by itself
    // with a failure code.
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
    QVERIFY2(QFileInfo(fennick).isExecutable(), "FENNICK_PROGRAM names the program to start");
    // The menus call the program by its name, as installed on the PATH.
    QVERIFY(QDir(dir.path()).mkpath("bin"));
    // The link stores its target as given, so FENNICK_PROGRAM has to be an absolute path: a
    // relative one would be looked up from the bin folder.
    QVERIFY(QFile::link(fennick, dir.filePath("bin/fennick")));
    environment = QProcessEnvironment::systemEnvironment();
    // The link's folder comes first, so a copy of the program installed on the system is not
    // started in its place.
    environment.insert("PATH", dir.filePath("bin") + ':' + environment.value("PATH"));
    QVERIFY(QDir(dir.path()).mkpath("photos"));
    // The space shows whether a name survives as one argument, and the leading dashes whether a
    // file name is mistaken for an option.
    for (const char *name : {"photos/first photo.png", "photos/second.png", "photos/--help.png"}) {
        // This size is where the names of the saved copies come from: "second.png" at 320 by 240
        // is expected back as "second-320x240" with some extension. Change it and the rows that
        // list written files must change too.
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
    QCOMPARE(entry.value("X-KDE-Submenu"), "Make Smaller with Fennick");
    QCOMPARE(entry.value("X-KDE-Submenu[de]"), "Mit Fennick verkleinern");
    const QStringList actions = entry.value("Actions").split(';', Qt::SkipEmptyParts);
    // This also guards the call of first() below: a failed comparison leaves the function, so the
    // list has at least one action from here on.
    QCOMPARE(actions.size(), 1 + menuPresets().size());
    const auto plain = menu.value("Desktop Action " + actions.first());
    QCOMPARE(plain.value("Name"), "Open or Save Many");
    QCOMPARE(plain.value("Name[de]"), "Öffnen oder mehrere speichern");
    QCOMPARE(plain.value("Icon"), "fennick");
    QCOMPARE(plain.value("Exec"), "fennick %F");
    QStringList named;
    // The expected command is built from the action's own name, so label and command must agree;
    // the comparison after the loop then checks that the names are the right presets in the right
    // order.
    for (const QString &name : actions.mid(1)) {
        const auto action = menu.value("Desktop Action " + name);
        named << action.value("Name");
        QVERIFY(!action.value("Name[de]").isEmpty());
        QCOMPARE(action.value("Icon"), "fennick");
        QCOMPARE(QProcess::splitCommand(action.value("Exec")), expectedCommand(action.value("Name")));
    }
    QCOMPARE(named, menuPresets());

    int status = 0;
    const QString complaints = run("desktop-file-validate", {path}, &status);
    QStringList unexpected;
    for (const QString &line : complaints.split('\n', Qt::SkipEmptyParts)) {
        if (!line.contains("but the type is \"Service\" while this key is only valid for type \"Application\""))
            unexpected << line;
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join('\n')));
    // The expected complaints can make the validator exit with a failure code, so the code itself
    // is not compared and only a crash counts.
    QVERIFY(status != -1);
}

// Nemo's actions: a "[Nemo Action]" group whose Selection and Mimetypes say when it shows.
void ContextMenusTest::nemoAction()
{
    // Nemo's actions make no submenu: the plain entry, then one for each preset.
    QStringList files{"fennick-make-smaller.nemo_action"};
    // The order matches that of the shipped presets, as the names are compared as a list at the
    // end. A new usable preset needs its own file and its part of the file name here.
    for (const char *file : {"email", "web-page", "chat", "archive"})
        files << QStringLiteral("fennick-preset-%1.nemo_action").arg(file);
    QStringList named;
    for (const QString &name : files) {
        const KeyFile menu = readKeyFile(menuFile(qPrintable(name)));
        // Exactly one group is allowed; a key placed before the header would add a group with an
        // empty name and fail here.
        QCOMPARE(menu.keys(), QStringList{"Nemo Action"});
        const auto action = menu.value("Nemo Action");
        const bool plain = named.isEmpty() && name == files.first();
        // "Make Smaller with Fennick: E-mail" gives "E-mail"; the plain entry's name has no
        // separator and gives an empty string.
        const QString preset = action.value("Name").section(": ", 1);
        if (plain) {
            QCOMPARE(action.value("Name"), "Make Smaller with Fennick");
            QCOMPARE(action.value("Name[de]"), "Mit Fennick verkleinern");
        } else {
            QVERIFY2(action.value("Name").startsWith("Make Smaller with Fennick: "), qPrintable(action.value("Name")));
            QVERIFY(action.value("Name[de]").startsWith("Mit Fennick verkleinern: "));
            named << preset;
        }
        QCOMPARE(action.value("Active"), "true");
        QVERIFY(!action.value("Comment").isEmpty());
        QCOMPARE(action.value("Icon-Name"), "fennick");
        QCOMPARE(QProcess::splitCommand(action.value("Exec")), expectedCommand(plain ? QString() : preset));
        QVERIFY(QStringList({"s", "m", "any", "notnone"}).contains(action.value("Selection").toLower()));
        QCOMPARE(action.value("Mimetypes").split(';', Qt::SkipEmptyParts), expectedMimeTypes());
        // The language is cut off first, so "Name[de]" is looked up as "Name". A misspelt key
        // fails and is named in the message.
        for (const QString &key : action.keys()) {
            const QString plainKey = key.section('[', 0, 0);
            QVERIFY2(QStringList({"Active", "Name", "Comment", "Exec", "Icon-Name", "Selection", "Mimetypes"})
                         .contains(plainKey),
                     qPrintable(key));
        }
    }
    QCOMPARE(named, menuPresets());
}

// Thunar's custom actions, as its uca.xml holds them.
void ContextMenusTest::thunarAction()
{
    QString error;
    const QList<QMap<QString, QString>> actions = thunarActions(menuFile("thunar-action.xml"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A file that could not be opened, or whose root is not "actions", passes the error check
    // above with an empty list and is caught by this count.
    QCOMPARE(actions.size(), 1 + menuPresets().size());
    QStringList named;
    QSet<QString> ids;
    for (const auto &fields : actions) {
        // The list of names is still empty when the second action is read, as the plain one adds
        // nothing to it. The set of ids already holds one by then, so only the first action counts
        // as plain.
        const bool plain = named.isEmpty() && ids.isEmpty();
        if (plain)
            QCOMPARE(fields.value("name"), "Open or Save Many");
        else
            named << fields.value("name");
        QCOMPARE(fields.value("submenu"), "Make Smaller with Fennick");
        QCOMPARE(fields.value("icon"), "fennick");
        QCOMPARE(QProcess::splitCommand(fields.value("command")), expectedCommand(plain ? QString() : fields.value("name")));
        QCOMPARE(fields.value("patterns"), "*");
        QVERIFY(!fields.value("unique-id").isEmpty());
        ids.insert(fields.value("unique-id"));
        QVERIFY(!fields.value("description").isEmpty());
        // Presence is what matters for these two; their text is not looked at.
        QVERIFY(fields.contains("image-files"));
        QVERIFY(fields.contains("directories"));
        for (const QString &name : fields.keys()) {
            QVERIFY2(QStringList({"icon", "name", "submenu", "unique-id", "command", "description", "range",
                                  "patterns", "directories", "audio-files", "image-files", "other-files",
                                  "text-files", "video-files", "startup-notify"})
                         .contains(name),
                     qPrintable(name));
        }
    }
    // A repeated id is stored once in the set: three actions with the ids a, b and a would give 2
    // against 3.
    QCOMPARE(ids.size(), actions.size());
    QCOMPARE(named, menuPresets());
}

// With -n the shell reads the script without running its commands, so a syntax error shows up as
// output and a failure code. The scripts must be executable because they are started directly, not
// through a shell named by the caller.
void ContextMenusTest::nautilusScript()
{
    for (const char *name : {"nautilus-make-smaller.sh", "nautilus-make-smaller-preset.sh"}) {
        const QString script = menuFile(name);
        QVERIFY(QFileInfo(script).isExecutable());
        int status = 0;
        QCOMPARE(run("sh", {"-n", script}, &status), QString());
        QCOMPARE(status, 0);
    }
}

// The plain entry is found by its exact command, a preset's entry by its name. A Nemo file holds
// one command, so preset plays no part there. No match gives an empty list, which the caller
// rejects by counting %F before it takes the first word.
QStringList ContextMenusTest::commandOf(const QString &menu, const QString &preset) const
{
    const QString path = menuFile(qPrintable(menu));
    if (menu.endsWith(".desktop")) {
        const KeyFile file = readKeyFile(path);
        for (const QString &action : file.value("Desktop Entry").value("Actions").split(';', Qt::SkipEmptyParts)) {
            const auto fields = file.value("Desktop Action " + action);
            if (preset.isEmpty() ? fields.value("Exec") == "fennick %F" : fields.value("Name") == preset)
                return QProcess::splitCommand(fields.value("Exec"));
        }
    } else if (menu.endsWith(".nemo_action")) {
        return QProcess::splitCommand(readKeyFile(path).value("Nemo Action").value("Exec"));
    } else if (menu.endsWith(".xml")) {
        QString error;
        for (const auto &fields : thunarActions(path, &error))
            if (preset.isEmpty() ? fields.value("command") == "fennick %F" : fields.value("name") == preset)
                return QProcess::splitCommand(fields.value("command"));
    }
    return {};
}

void ContextMenusTest::commandsOpenTheFilesGiven_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("preset");
    // Beside the originals, less the extension: a copy of an original no larger keeps its own.
    QTest::addColumn<QStringList>("written");
    // The titles are regular expressions for xdotool, hence the escaped dot. This one leaves the
    // end open, while the title for several files must match in full.
    const QString one = QStringLiteral("^first photo\\.png - Fennick");
    const QString many = QStringLiteral("^Save Many$");
    const QString plain;
    const QStringList nothing;
    QTest::newRow("Dolphin, one file") << "fennick-make-smaller.desktop" << QStringList{"first photo.png"} << one
                                       << plain << nothing;
    QTest::newRow("Dolphin, two files") << "fennick-make-smaller.desktop"
                                        << QStringList{"first photo.png", "second.png"} << many << plain << nothing;
    QTest::newRow("Nemo, one file") << "fennick-make-smaller.nemo_action" << QStringList{"first photo.png"} << one
                                    << plain << nothing;
    // The dot stands for the photos folder itself, which reaches the program as a path ending in
    // "photos/.". It holds several pictures, so the window for many files is expected.
    QTest::newRow("Nemo, a folder") << "fennick-make-smaller.nemo_action" << QStringList{"."} << many << plain
                                    << nothing;
    QTest::newRow("Thunar, one file") << "thunar-action.xml" << QStringList{"first photo.png"} << one << plain
                                      << nothing;
    QTest::newRow("Nautilus, one file") << "nautilus-make-smaller.sh" << QStringList{"first photo.png"} << one
                                        << plain << nothing;
    QTest::newRow("Nautilus, two files") << "nautilus-make-smaller.sh"
                                         << QStringList{"first photo.png", "second.png"} << many << plain << nothing;
    // A preset saves each file beside its original, then shows the results.
    const QString results = QStringLiteral("^Saved with the preset ");
    QTest::newRow("Dolphin, E-mail") << "fennick-make-smaller.desktop" << QStringList{"first photo.png", "second.png"}
                                     << results + "E-mail$" << "E-mail"
                                     << QStringList{"first photo-320x240", "second-320x240"};
    QTest::newRow("Nemo, Web page") << "fennick-preset-web-page.nemo_action" << QStringList{"second.png"}
                                    << results + "Web page$" << "Web page" << QStringList{"second-320x240"};
    QTest::newRow("Thunar, Chat") << "thunar-action.xml" << QStringList{"first photo.png"} << results + "Chat$"
                                  << "Chat" << QStringList{"first photo-320x240"};
    QTest::newRow("Nautilus, Web page") << "nautilus-make-smaller-preset.sh" << QStringList{"first photo.png"}
                                        << results + "Web page$" << "Web page"
                                        << QStringList{"first photo-320x240"};
    // Nautilus gives the names as they are in the folder shown: one that reads as an
    // option is still a file.
    QTest::newRow("Nautilus, a name like an option") << "nautilus-make-smaller.sh" << QStringList{"--help.png"}
                                                     << "^--help\\.png - Fennick" << plain << nothing;
    QTest::newRow("Nautilus, Chat, a name like an option")
        << "nautilus-make-smaller-preset.sh" << QStringList{"--help.png"} << results + "Chat$" << "Chat"
        << QStringList{"--help-320x240"};
}

// The file managers give each chosen file as one argument, in place of %F; Nautilus
// gives them to its script, started in the folder shown.
void ContextMenusTest::commandsOpenTheFilesGiven()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, chosen);
    QFETCH(QString, windowName);
    QFETCH(QString, preset);
    QFETCH(QStringList, written);
    const QDir photos(dir.filePath("photos"));
    // Several rows write the same name, such as "first photo-320x240", so a copy left by an
    // earlier row would pass for this row's result. The pattern needs the size in the name and so
    // spares the originals.
    for (const QString &name : written)
        for (const QString &earlier : photos.entryList({name + ".*"}))
            QFile::remove(photos.filePath(earlier));
    QString program;
    QStringList arguments;
    if (menu.endsWith(".sh")) {
        // Nautilus names its Scripts menu's entries after the scripts, as installed.
        program = menuFile(qPrintable(menu));
        if (!preset.isEmpty()) {
            program = dir.filePath(preset);
            // QFile::copy does not overwrite, so an earlier copy under this preset's name has to
            // go first.
            QFile::remove(program);
            QVERIFY(QFile::copy(menuFile(qPrintable(menu)), program));
            QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeUser));
        }
        // Bare names are enough for a script, since the working folder set below is the one that
        // holds the pictures.
        arguments = chosen;
    } else {
        const QStringList command = commandOf(menu, preset);
        QCOMPARE(command.count("%F"), 1);
        // QProcess looks up a bare program name in the PATH of the test itself, not in the one
        // given to the child, so the link is found here by its folder.
        program = QStandardPaths::findExecutable(command.first(), {dir.filePath("bin")});
        // For two files, the words --preset, E-mail, %F become four arguments: --preset, E-mail
        // and the two full paths. No shell is involved, so a space in a path needs no quoting.
        for (const QString &word : command.mid(1)) {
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
    // The folder is named after the row, so row names must stay distinct for the settings to stay
    // apart.
    ownSettings.insert("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config-%1").arg(QTest::currentDataTag())));
    QProcess fennick;
    fennick.setProcessEnvironment(ownSettings);
    fennick.setProcessChannelMode(QProcess::MergedChannels);
    fennick.setWorkingDirectory(photos.path());
    fennick.start(program, arguments);
    QVERIFY2(fennick.waitForStarted(), qPrintable(fennick.errorString()));
    // xdotool prints the ids of matching windows, so output means a match. With --all, both the
    // title and the process id must fit. For a script, that id belongs to the shell that was
    // started, so the script has to replace itself with the program through exec.
    const auto windowShown = [&] {
        return !run("xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(fennick.processId()),
                                "--name", windowName})
                    .isEmpty();
    };
    // The result is kept, not checked at once, so that the program's state and output can be
    // collected for the message.
    const bool shown = QTest::qWaitFor(windowShown, 20000);
    // No further wait is needed, as the results window comes after the saving. The extension is
    // left open because a preset may save in another format.
    for (const QString &name : written)
        QVERIFY2(!photos.entryList({name + ".*"}).isEmpty(), qPrintable(name));
    // This has to be read before kill(), after which a program that was still running would look
    // like one that crashed.
    const bool ended = fennick.state() == QProcess::NotRunning;
    const QString howItEnded = !ended ? QStringLiteral("still running")
        : fennick.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                       : QStringLiteral("exited with %1").arg(fennick.exitCode());
    fennick.kill();
    fennick.waitForFinished(5000);
    // The three values are filled in by one call, so a percent sign in the program's output is not
    // taken for another place marker.
    QVERIFY2(shown, qPrintable(QStringLiteral("%1 not shown; the program %2: %3")
                                   .arg(windowName, howItEnded, QString::fromUtf8(fennick.readAll()))));
}

// The test needs an event loop but no window of its own, so it runs without a GUI application; the
// display is used by the started program and xdotool.
QTEST_GUILESS_MAIN(ContextMenusTest)
#include "tst_contextmenus.moc"
