// A JPEG turned, flipped and cut by its blocks, without decoding it: libjpeg-turbo's
// lossless transforms.
#ifndef FENNICK_JPEGTURNS_H
#define FENNICK_JPEGTURNS_H

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include "shaping.h"

// What turning a JPEG's blocks made.
struct TurnedJpeg
{
    // Upright (its EXIF orientation and then turn applied to the blocks), cut to the
    // part kept; its segments are the source's, the EXIF orientation still as it was.
    QByteArray bytes;
    QSize size;
    // Nothing made: the turn would move a partial block at the picture's right or
    // bottom edge inside it, which only trimming that edge avoids.
    bool partialEdge = false;
    QString engineText; // the library's words, when it failed
};

// The JPEG jpeg turned upright by its EXIF orientation and then by turn, and
// cut to kept (in the turned picture's pixels; all of it when null) with its corner
// moved up and left onto a block's. A partial edge block that the turn would move is
// refused (partialEdge), or, with trim, cut off.
TurnedJpeg turnedJpeg(const QByteArray &jpeg, const PictureTurn &turn, const QRect &kept, bool trim);

// The one turn that orientation (EXIF, 1 to 8) and then turn make together.
PictureTurn combinedTurn(int orientation, const PictureTurn &turn);

#endif
