// Writing a file so that a failure never leaves a damaged one behind.
#ifndef FENNICK_ATOMICWRITE_H
#define FENNICK_ATOMICWRITE_H

#include <QByteArray>
#include <QString>

// Both writes date the file they write as the file datedAs was last modified, when
// it names one, and as now otherwise: a folder of smaller photos sorts as its
// originals did. The date is taken before the file appears under its name.

// Replaces the file at path with data only once all of it is written; on failure
// the file that was there is left as it was. Returns false on failure, with the
// system's error number in error when given (0 when there is none).
bool writeFileAtomically(const QString &path, const QByteArray &data, int *error = nullptr,
                         const QString &datedAs = QString());

// Writes data to path only if no file is there, never replacing one, even one that
// appears meanwhile: the data goes to a temporary file first, which is then renamed
// into place only while the name is free. Nothing is left behind on failure, and
// error, when given, receives the system's error number of a failure.
enum class NewFileResult { Written, Exists, Failed };
NewFileResult writeNewFileAtomically(const QString &path, const QByteArray &data, int *error = nullptr,
                                     const QString &datedAs = QString());

#endif
