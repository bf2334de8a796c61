// One file of Save Many: the bytes of its output, read, scaled and encoded as every save does.
#ifndef FENNICK_BATCHFILE_H
#define FENNICK_BATCHFILE_H

#include <QByteArray>
#include <QString>

#include <atomic>

#include "batchsave.h"
#include "savesteps.h"

// What a file's output holds, and the extension its name takes; no bytes when
// nothing is to be written.
struct BatchOutput
{
    QByteArray bytes;
    QString suffix;
};

// The output of source by the options, with one core for the picture: the new file,
// or, when it is no smaller than its original and not enlarged, what ifLarger asks
// for instead. What became of the file so far, and why when it has no output, goes
// in result. Stops soon after abandon, when given, is set.
BatchOutput batchOutputOf(const BatchSource &source, const BatchOptions &options, BatchFileResult *result,
                          const std::atomic<bool> *abandon = nullptr);

// One core a picture, within the batch's memory budget.
EngineUse batchEngineUse(const BatchOptions &options);
// What a file's result says of a save step that made no bytes, problem.
void noBytesBecause(const SaveResult &problem, const BatchOptions &options, BatchFileResult *result);
// The new file's bytes in format, or, when they are no smaller than the original and
// not enlarged, what ifLarger asks for instead; says which in result.
BatchOutput outputNoLarger(const BatchSource &source, const QByteArray &bytes, OutputFormat format, IfLarger ifLarger,
                           BatchFileResult *result);

#endif
