// The program's texts in the user's language, where there is a translation for it.
#ifndef FENNICK_TRANSLATION_H
#define FENNICK_TRANSLATION_H

class QCoreApplication;

// Installs the program's translation and Qt's own for the system locale's
// languages, before any window is made or text is printed; English needs none.
void installTranslations(QCoreApplication &app);

#endif
