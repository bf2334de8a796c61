// The two texts that report the size of the shown image.
#ifndef FENNICK_READOUTS_H
#define FENNICK_READOUTS_H

#include <QSize>
#include <QString>

QString sizeReadoutText(QSize size);     // status bar
QString captionReadoutText(QSize size);  // the Save Current Size button

#endif
