// Writing a file so that a failure never leaves a damaged one behind.
#ifndef FENNICK_ATOMICWRITE_H
#define FENNICK_ATOMICWRITE_H

#include <QByteArray>
#include <QString>

// Replaces the file at path with data only once all of it is written; on failure
// the file that was there is left as it was. Returns false on failure.
bool writeFileAtomically(const QString &path, const QByteArray &data);

#endif
