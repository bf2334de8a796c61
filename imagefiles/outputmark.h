// The mark Fennick leaves on every image file it writes: an extended attribute, so
// that a folder added again is not taken for pictures to shrink a second time.
#ifndef FENNICK_OUTPUTMARK_H
#define FENNICK_OUTPUTMARK_H

#include <QByteArray>

// The mark goes beside the file's bytes, not in them: it names no one and nothing
// of the picture, survives no change of the file's content, and leaves the bytes
// written exactly those estimated (and a JPEG XL rebuilding its JPEG byte for byte).
// Where the file system keeps no extended attributes (FAT memory cards), the file
// goes unmarked.

// Marks the open file descriptor as one Fennick made; false when it could not.
bool markAsMadeByFennick(int descriptor);

// Whether the file at path (its own bytes) carries the mark.
bool isMadeByFennick(const QByteArray &path);

#endif
