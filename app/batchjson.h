// fennick-batch's JSON lines: an object for each file, then one for the totals, as the README's "JSON lines" gives them.
#ifndef FENNICK_BATCHJSON_H
#define FENNICK_BATCHJSON_H

#include <QByteArray>
#include <QString>

#include "batchsave.h"

// The object of one file, on one line, without its newline.
QByteArray jsonFileLine(const BatchFileResult &file, const BatchOptions &options);
// The object of the totals, on one line, without its newline.
QByteArray jsonTotalsLine(const BatchResult &result, qint64 milliseconds, bool dryRun);

// "saved", "copied", "skipped" or "failed".
QString statusWord(const BatchFileResult &file);
// Why the file was not saved, or was copied, as a word that stays the same in every
// language and version: "damaged", "not-an-image", "name-taken", "too-large"...;
// empty for a file saved.
QString reasonWord(const BatchFileResult &file);
// bytes as a JSON string, quotes included: as UTF-8, where a byte that is not part of
// UTF-8 is written \udcXX (XX its value, 80 to ff), as Python's surrogateescape
// reads it back; quotes, backslashes and control characters escaped.
QByteArray jsonString(const QByteArray &bytes);
// A path as a JSON string: jsonString() of the bytes the file system names it by,
// ownName when the path is no valid text, which it then only shows.
QByteArray jsonPath(const QString &path, const QByteArray &ownName = QByteArray());

#endif
