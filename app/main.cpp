#include <QApplication>
#include <QMessageBox>
#include <QtPlugin>

#include "imagereading.h"
#include "nuvex.h"

// A static Qt carries its image plugins inside; a shared one loads them at run time.
#ifdef QT_STATIC
Q_IMPORT_PLUGIN(QJpegPlugin)
Q_IMPORT_PLUGIN(QGifPlugin)
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    // Without these every open of a photo and every save would fail later, one by one.
    const QStringList missing = missingImageFormats();
    if (!missing.isEmpty()) {
        QMessageBox::critical(nullptr, QObject::tr("Fennick"),
                              QObject::tr("Fennick cannot start: Qt is missing the image format support for %1.")
                                  .arg(missing.join(QStringLiteral(", "))));
        return 1;
    }

    nuvex window(nullptr);
    window.show();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return app.exec();
}
