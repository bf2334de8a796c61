// fennick --preset NAME FILE...: the file managers' preset entries, which save beside each file and show the results.
#ifndef FENNICK_PRESETRUN_H
#define FENNICK_PRESETRUN_H

#include <QString>
#include <QStringList>

// Saves files and folders as the preset named name says, beside each original
// unless it names a place, with a progress dialog, then shows the results window,
// whose closing ends the program. An unknown or unusable preset, or no image
// files, is told in a message box, and the program ends with status 2 or 1.
void saveWithPresetAndShowResults(const QString &name, const QStringList &paths);

#endif
