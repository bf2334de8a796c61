#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtPlugin>

#include "imageengine.h"
#include "nuvex.h"

// A static Qt carries its image plugins inside; a shared one loads them at run time.
#ifdef QT_STATIC
Q_IMPORT_PLUGIN(QJpegPlugin)
Q_IMPORT_PLUGIN(QGifPlugin)
#endif

// Without these every open of a photo and every save would fail later, one by one.
// Asked once the window shows: starting the image engine takes longer than
// showing the window, and it starts on a thread of its own meanwhile.
static void quitWhenFormatsAreMissing(QApplication &app)
{
    const QStringList missing = missingImageFormats();
    if (missing.isEmpty())
        return;
    QMessageBox::critical(nullptr, QObject::tr("Fennick"),
                          QObject::tr("Fennick cannot start: it is missing the image format support for %1.")
                              .arg(missing.join(QStringLiteral(", "))));
    app.exit(1);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Fennick"));
    QCoreApplication::setApplicationName(QStringLiteral("Fennick"));
    startImageEngineInBackground();

    nuvex window(nullptr);
    window.show();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    QTimer::singleShot(0, &app, [&app] { quitWhenFormatsAreMissing(app); });
    return app.exec();
}
