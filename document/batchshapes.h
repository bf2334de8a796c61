// How Save Many turns each picture and makes it meet the box of its shape.
#ifndef FENNICK_BATCHSHAPES_H
#define FENNICK_BATCHSHAPES_H

#include <QMap>
#include <QRect>
#include <QStringList>
#include <QSize>
#include <QString>

#include "batchoptions.h"
#include "shaping.h"

// Whether the options' size rule is the box (SizeRule::Box, of BatchOptions::box).
bool batchHasBox(const BatchOptions &options);
// The turn, size and shape the options give a picture of upright size. Without a
// shape, a box or a turn it is the size rule's size alone. With a ratio the size
// rule sizes the box of that ratio drawn on the picture (the largest inside it for
// Fill, the smallest around it for Fit and Pad), which the picture then meets; with
// the size rule Box, the picture meets that box exactly.
PictureShape batchPictureShape(QSize upright, const BatchOptions &options);
// The part of a picture of turned size that a lossless batch keeps: the shape's
// ratio filled at its own size; null for all of it.
QRect batchLosslessPart(QSize turned, const BatchOptions &options);
// Whether the options ask for a shape, a box filled or padded, or a turn.
bool batchShapes(const BatchOptions &options);
// A preset's keys for the shape, box and turn, named as the command line's options:
// shape (W:H), box (WxH), fill, pad (empty, "transparent" or a colour), anchor,
// rotate, flip (h, v or both, "h,v") and trim.
bool isBatchShapeKey(const QString &key);
// Sets in options what keys ask for of the shape, box and turn; the reason, for the
// user, when one holds a value this version does not know.
QString takeBatchShapeKeys(const QMap<QString, QString> &keys, BatchOptions *options);
// The keys that describe options' shape, box and turn; none for the defaults.
QMap<QString, QString> batchShapeKeysOf(const BatchOptions &options);
// What they do, in the words of a preset's summary; empty for none.
QStringList batchShapeSummary(const BatchOptions &options);

// What is wrong with the options' shape, box and turn, for the user; empty when nothing is.
QString batchShapeProblem(const BatchOptions &options);

#endif
