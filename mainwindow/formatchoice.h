// The panel's Format box and the save dialogs' file types: the formats the program writes, in one order.
#ifndef FENNICK_FORMATCHOICE_H
#define FENNICK_FORMATCHOICE_H

#include <QString>

#include "outputformat.h"

class QComboBox;

// The box lists the formats in the order outputFormats() gives them.
void fillFormatBox(QComboBox *box);
OutputFormat formatInBox(const QComboBox *box);
void chooseFormatInBox(QComboBox *box, OutputFormat format);

// "JPEG (*.jpg *.jpeg)", as the save dialogs offer a format.
QString formatFilter(OutputFormat format);
// "All Files (*)", after the formats in the open and save dialogs.
QString allFilesFilter();

#endif
