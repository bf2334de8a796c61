// The program's texts in the user's language, where there is a translation for it.
#ifndef FENNICK_TRANSLATION_H
#define FENNICK_TRANSLATION_H

class QCoreApplication;

// Installs the program's translation and Qt's own for the default locale's languages
// (the system's unless set), before any window is made or text is printed: English's
// plural forms where there is no translation.
void installTranslations(QCoreApplication &app);

#endif
