// Save Losslessly of a JPEG turned, flipped or cut to a shape: its blocks moved, its
// pixels never changed.
#ifndef FENNICK_LOSSLESSTURNS_H
#define FENNICK_LOSSLESSTURNS_H

#include <QRect>
#include <QString>

#include <atomic>
#include <functional>

#include "losslesssave.h"
#include "shaping.h"

// Gives the part of the turned picture kept, for its turned size; all of it when null.
using KeptPart = std::function<QRect(QSize turned)>;

// The JPEG at source turned upright, then by turn, and cut to the part keptFor gives
// on block boundaries, with the segments metadata keeps and an EXIF orientation of 1
// (asJpegXl: as the JPEG XL that rebuilds that JPEG). Its blocks are coded as the
// turn wrote them, with standard tables: no smaller coding is searched for. A file of another format is refused with the
// reason, and so is one whose coefficients would need more than memoryBudget. Where the turn would move a partial edge block, nothing is made and the
// result says so (partialEdge), unless trim allows cutting that edge off.
LosslessBytes turnedLosslessBytes(const QString &source, const PictureTurn &turn, const KeptPart &keptFor, bool trim,
                                  MetadataPolicy metadata, bool asJpegXl = false, bool *partialEdge = nullptr,
                                  const std::atomic<bool> *cancel = nullptr,
                                  qint64 memoryBudget = programMemoryBudget);

#endif
