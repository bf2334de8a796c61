// Several outputs of one file from one decode: each scaled from it and encoded by its own options.
#ifndef FENNICK_SEVERALOUTPUTS_H
#define FENNICK_SEVERALOUTPUTS_H

#include <QList>

#include <atomic>

#include "batchfile.h"

// The outputs of source, one for each of outputs, with what became of each in
// results[0..outputs.size()). The file is decoded once, at the size the largest
// output needs, and every output that is scaled is made from that decode; lossless
// outputs recode the file's own data, and one fitted to a size in KB searches as
// Save Under Size does, each reading the file itself. A single output is made as
// batchOutputOf() makes it.
QList<BatchOutput> batchOutputsOf(const BatchSource &source, const QList<BatchOptions> &outputs,
                                  BatchFileResult *results, const std::atomic<bool> *abandon = nullptr);

#endif
