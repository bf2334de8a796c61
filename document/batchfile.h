// One file of Save Many: the bytes of its output, read, scaled and encoded as every save does.
#ifndef FENNICK_BATCHFILE_H
#define FENNICK_BATCHFILE_H

#include <QByteArray>
#include <QString>

#include <atomic>

#include "batchsave.h"
#include "outputgate.h"
#include "savesteps.h"

// A file's new output, the extension its name takes, and what the gate does when it
// is no smaller than its original; no bytes when nothing could be made.
struct BatchOutput
{
    QByteArray bytes;
    QString suffix;
    IfNotSmaller ifNotSmaller = IfNotSmaller::WriteIt;
    // The path the original was read by, to copy it or take its date.
    QString original;
};

// The new output of source by the options, with one core for the picture; when it
// is no smaller than its original and not enlarged, the gate does what ifLarger asks
// for (batchGateRequest()). What became of the file so far, and why when it has no
// output, goes in result. Stops soon after abandon, when given, is set.
BatchOutput batchOutputOf(const BatchSource &source, const BatchOptions &options, BatchFileResult *result,
                          const std::atomic<bool> *abandon = nullptr);

// The output of source whose new file, in format, is bytes, for the gate to do with
// as options ask when it is no smaller (result has the sizes of the picture before
// and after).
BatchOutput newBatchOutput(const BatchSource &source, const QByteArray &bytes, OutputFormat format,
                           const BatchOptions &options, const BatchFileResult &result);
// One core a picture, within the batch's memory budget.
EngineUse batchEngineUse(const BatchOptions &options);
// What a file's result says of a save step that made no bytes, problem.
void noBytesBecause(const SaveResult &problem, const BatchOptions &options, BatchFileResult *result);

// What the gate is asked for source's output (source as listed, for its name).
GateRequest batchGateRequest(const BatchSource &source, const BatchOutput &output, const BatchOptions &options,
                             const BatchFileResult &result);

// Puts in result what the gate let out of the output, and why when nothing: a copy
// of the original, nothing for a skip.
void noteGated(const GatedBytes &gated, BatchFileResult *result);

#endif
