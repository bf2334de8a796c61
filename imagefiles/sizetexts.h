// How the program writes a size in bytes, in every window, message and line of the
// command line (but the panel's own file size figure).
#ifndef FENNICK_SIZETEXTS_H
#define FENNICK_SIZETEXTS_H

#include <QLocale>
#include <QString>

// Bytes, KB, MB or GB of 1000, whichever keeps it between 1 and 1000 as it is shown,
// to three figures, in the locale's digits: "850 bytes", "4.21 KB", "42.1 MB", "100
// KB" for 99,960 bytes and "1.00 MB" for 999,600; "4,21 KB" in German.
QString byteSizeText(qint64 bytes, const QLocale &locale = QLocale());

#endif
