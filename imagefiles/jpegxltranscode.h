// A JPEG held in a JPEG XL file that rebuilds it byte for byte, and the JPEG rebuilt from one.
#ifndef FENNICK_JPEGXLTRANSCODE_H
#define FENNICK_JPEGXLTRANSCODE_H

#include <QByteArray>
#include <QString>

#include <atomic>

// A JPEG XL file from which the JPEG jpeg is rebuilt byte for byte (libjxl's JPEG
// reconstruction data), checked by rebuilding it. Empty when libjxl cannot take this
// JPEG (CMYK, for one), with its words in engineText when given; also when its colour
// profile cannot be read, which damagedProfile, when given, then says. Stops, empty,
// between its steps (the encode, the check) once cancel, when given, is set.
QByteArray jpegXlOfJpeg(const QByteArray &jpeg, QString *engineText = nullptr,
                        const std::atomic<bool> *cancel = nullptr, bool *damagedProfile = nullptr);

// The JPEG the JPEG XL file jxl was made from, rebuilt; empty when it holds none.
QByteArray jpegFromJpegXl(const QByteArray &jxl);

#endif
