// A JPEG made smaller without decoding it: its coefficients coded again.
#ifndef FENNICK_LOSSLESSJPEG_H
#define FENNICK_LOSSLESSJPEG_H

#include <QByteArray>
#include <QString>

#include <atomic>

#include "encoding.h"

// The JPEG jpeg holds, coded again from its own coefficients: optimised Huffman
// tables, progressive where that is smaller, no restart markers, and of its other
// segments only what metadata allows (the colour profile and the markers that say
// how to decode always stay; the EXIF orientation too, since the pixels are not
// turned). Its decoded pixels are the same. Empty when jpeg cannot be read or holds
// damaged data, with the library's words in engineText when given. Stops, empty,
// within a row of blocks after cancel, when given, is set: the set flag tells the
// caller it stopped.
QByteArray recodedJpeg(const QByteArray &jpeg, MetadataPolicy metadata, QString *engineText = nullptr,
                       const std::atomic<bool> *cancel = nullptr);

// The JPEG jpeg with progressive scans, coded again from its own coefficients with
// optimised Huffman tables and every segment it holds; its decoded pixels are the
// same. Empty when jpeg cannot be read.
QByteArray progressiveJpeg(const QByteArray &jpeg);

#endif
