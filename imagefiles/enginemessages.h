// The engine's own words when it fails or warns: quiet in the log, and kept for callers.
#ifndef FENNICK_ENGINEMESSAGES_H
#define FENNICK_ENGINEMESSAGES_H

#include <QLoggingCategory>
#include <QString>

namespace vips {
class VError;
}

// Everything this folder logs. Quiet by default: QT_LOGGING_RULES="fennick.*=true"
// shows it.
Q_DECLARE_LOGGING_CATEGORY(lcImageFiles)

// The engine's text for error, logged under lcImageFiles after subject (a file, or
// what was being made). The engine keeps one error buffer for the whole process,
// which is emptied here rather than left to grow.
QString loggedEngineError(const vips::VError &error, const QString &subject);

// The same for a call whose caller may ask for the engine's words: they are set
// into *engineText when engineText is given.
void reportEngineError(const vips::VError &error, const QString &subject, QString *engineText);

// Whether every line of a decoder's failure is a warning of data that costs no
// pixels (bytes between segments, a note of a format revision), so that the
// picture is whole.
bool warnsOnlyOfHarmlessData(const QString &engineText);

// Sends the engine's own GLib warnings and messages (domain "VIPS", such as "error
// in tile", which a TileLossWatch counts) to lcImageFiles instead of the terminal.
void logEngineWarnings();

#endif
