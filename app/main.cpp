#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>
#include <QtPlugin>

#include <algorithm>

#include "fennickversion.h"
#include "imageengine.h"
#include "nuvex.h"
#include "presetrun.h"
#include "translation.h"

// A static Qt carries its image plugins inside; a shared one loads them at run time.
#ifdef QT_STATIC
Q_IMPORT_PLUGIN(QJpegPlugin)
Q_IMPORT_PLUGIN(QGifPlugin)
#endif

// Without these every open of a photo and every save would fail later, one by one.
// Asked once the window shows: starting the image engine takes longer than
// showing the window, and it starts on a thread of its own meanwhile.
static bool quitWhenFormatsAreMissing(QApplication &app)
{
    const QStringList missing = missingImageFormats();
    if (missing.isEmpty())
        return false;
    QMessageBox::critical(nullptr, QObject::tr("Fennick"),
                          QObject::tr("Fennick cannot start: it is missing the image format support for %1.")
                              .arg(missing.join(QStringLiteral(", "))));
    app.exit(1);
    return true;
}

static void describeArguments(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QObject::tr("Makes large image files smaller."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QObject::tr("One image to open, or several images or a folder to save together."),
                                 QObject::tr("[files...]"));
    parser.addOption({QStringLiteral("preset"),
                      QObject::tr("Save the files beside each original as the preset NAME says, as fennick-batch "
                                  "--preset does, then show the results."),
                      QObject::tr("NAME")});
}

static void nameTheProgram(QCoreApplication &app)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Fennick"));
    QCoreApplication::setApplicationName(QStringLiteral("Fennick"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FENNICK_VERSION));
    installTranslations(app);
}

// The files a file manager's Open With passes, or a user types after the name; the
// preset the file managers' preset entries name, in preset.
static QStringList pathsToOpen(const QApplication &app, QString *preset)
{
    QCommandLineParser parser;
    describeArguments(parser);
    parser.process(app);
    *preset = parser.value(QStringLiteral("preset"));
    return parser.positionalArguments();
}

// Whether the command line asks only for the help or the version, which need no
// display: over SSH, or before a desktop is running. All of the help (--help-all)
// names the display's own options, and is left to the window's application.
static bool asksHelpOrVersion(int argc, char *argv[])
{
    for (int i = 1; i < argc && qstrcmp(argv[i], "--") != 0; ++i)
        for (const char *option : {"-h", "--help", "-?", "-v", "--version"})
            if (qstrcmp(argv[i], option) == 0)
                return true;
    return false;
}

// The help or the version, as the window's application prints them, without one.
static int answerHelpOrVersion(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    nameTheProgram(app);
    QCommandLineParser parser;
    describeArguments(parser);
    // The display's options (-platform, -display) are no business of this answer.
    parser.parse(app.arguments());
    QTextStream out(stdout);
    // The version first, as the parser's own answer has it.
    if (parser.isSet(QStringLiteral("version")))
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
    else
        out << parser.helpText();
    return 0;
}

// All of the help names the display's options too, and so is printed by the window's
// application; where there is no display, one that draws nowhere prints it, as over
// SSH the help is all that is asked for.
static void drawNowhereForAllTheHelp(int argc, char *argv[])
{
    const bool asked = std::any_of(argv + 1, argv + argc, [](const char *arg) { return qstrcmp(arg, "--help-all") == 0; });
    if (asked && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int main(int argc, char *argv[])
{
    if (asksHelpOrVersion(argc, argv))
        return answerHelpOrVersion(argc, argv);
    drawNowhereForAllTheHelp(argc, argv);
    QApplication app(argc, argv);
    nameTheProgram(app);
    QString preset;
    const QStringList paths = pathsToOpen(app, &preset);
    startImageEngineInBackground();
    if (!preset.isEmpty()) {
        QTimer::singleShot(0, &app, [preset, paths] { saveWithPresetAndShowResults(preset, paths); });
        return app.exec();
    }

    nuvex window(nullptr);
    window.show();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    // Paths open once the window shows, so that a box about one has a window to sit on.
    QTimer::singleShot(0, &app, [&app, &window, paths] {
        if (!quitWhenFormatsAreMissing(app))
            window.openPaths(paths);
    });
    return app.exec();
}
