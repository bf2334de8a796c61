#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installTranslations(QCoreApplication &app)
{
    const QLocale locale;
    // The program's own are built into it. English, the words of the code, needs only
    // its plural forms ("1 file"), and is what a language without a translation gets.
    auto *own = new QTranslator(&app);
    if (own->load(locale, QStringLiteral("fennick"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        || own->load(QStringLiteral(":/i18n/fennick_en")))
        QCoreApplication::installTranslator(own);
    // Qt's own (its dialogs' buttons) come with Qt.
    auto *qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}
