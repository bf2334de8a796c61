/*
 * Makes one batch file's new bytes in memory and turns what happened into the outcome, sizes,
 * quality and reason of a BatchFileResult. The order matters: batchOutputOf() encodes and records
 * the picture's sizes, newBatchOutput() reads those sizes to choose the rule for a file that is no
 * smaller, batchGateRequest() passes both on to the gate, and noteGated() then corrects the result
 * by the gate's answer. That one result travels through the whole path, so a later step may
 * overwrite what an earlier one noted. Nothing here writes to disk.
 */
#include "batchfile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "failurereasons.h"
#include "filesaves.h"
#include "imagefile.h"
#include "losslesssave.h"

namespace {

// The translators' context of the batch's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchSave)
};

// The longer side below which a picture made to fit a size in KB is refused.
constexpr int smallestBudgetSide = 200;

// One file's output, made by the same read, scaling and encoder as every other save,
// with one core for the picture; the size the file had before is put in result.
QByteArray encodedFile(const QString &source, const BatchOptions &options, BatchFileResult *result,
                       const std::atomic<bool> *abandon)
{
    // Besides giving the size to scale to, this notes the upright source size in result, so
    // ifNotSmallerFor() can later tell an enlargement. The KB branch calls it directly; the other
    // hands it to scaledBytes().
    const TargetSize targetFor = [&](QSize upright) {
        result->sourceSize = upright;
        return batchTargetSize(upright, options);
    };
    SaveResult problem;
    QByteArray bytes;
    if (options.underKb > 0) {
        ImageFile file(source);
        if (!file.isReadable()) {
            problem.outcome = SaveResult::Outcome::SourceUnreadable;
            problem.failure = file.failure();
        } else {
            // A KB is 1000 bytes here, so 500 asks for at most 500,000. The cast comes before the
            // multiplication because 3,000,000 KB would overflow a 32-bit int.
            const UnderSizeResult budget =
                fileUnderSize(source, targetFor(file.uprightSize()).width(), qint64(options.underKb) * 1000,
                              options.metadata, options.format, batchEngineUse(options), abandon);
            problem = budget.saved;
            bytes = budget.bytes;
            result->quality = budget.quality;
            // A budget met only by a thumbnail is not what was asked for.
            if (!bytes.isEmpty() && qMax(problem.size.width(), problem.size.height()) < smallestBudgetSide) {
                // Only the longer side counts: 190 × 120 is refused, 200 × 50 is kept. Cleared
                // bytes tell batchOutputOf() that there is no output.
                bytes.clear();
                result->outcome = BatchFileResult::Outcome::DoesNotFit;
                result->reason = Text::tr("%1 KB needs %2 × %3 pixels")
                                     .arg(options.underKb)
                                     .arg(problem.size.width())
                                     .arg(problem.size.height());
                result->outputSize = problem.size;
                // Returns early because noBytesBecause() below would replace the outcome and the
                // reason with the pixel size just set.
                return bytes;
            }
        }
    } else {
        bytes = scaledBytes(source, targetFor, options.quality, options.metadata, &problem, options.format,
                            batchEngineUse(options), options.colours, abandon);
        result->quality = options.quality;
    }
    result->outputSize = problem.size;
    if (bytes.isEmpty())
        noBytesBecause(problem, options, result);
    return bytes;
}

// One file's pixels coded again at its own size, and the format they are in.
QByteArray losslessFile(const QString &source, const BatchOptions &options, BatchFileResult *result,
                        OutputFormat *format, const std::atomic<bool> *abandon)
{
    // The caller's format is overwritten with the one really made, which can differ from
    // options.format, so that the file's suffix matches its bytes.
    const LosslessBytes made = losslessBytes(source, options.metadata, options.format == OutputFormat::JpegXl, abandon,
                                             options.maxMemoryBytes, oneCorePerPicture);
    *format = made.format;
    result->withoutLocation = made.withoutLocation;
    // Both sizes are the same, so a lossless file never counts as enlarged and the ifLarger choice
    // applies to it.
    result->sourceSize = made.result.size;
    result->outputSize = made.result.size;
    if (made.bytes.isEmpty())
        noBytesBecause(made.result, options, result);
    return made.bytes;
}

// What the gate does when the new file is no smaller: a picture made larger than its
// original is asked for at that size, bytes and all.
IfNotSmaller ifNotSmallerFor(IfLarger ifLarger, const BatchFileResult &result)
{
    // One longer side is enough: 800 × 600 made 1000 × 500 counts as enlarged, while an unchanged
    // size does not.
    const bool enlarged = result.outputSize.width() > result.sourceSize.width()
                          || result.outputSize.height() > result.sourceSize.height();
    if (enlarged)
        return IfNotSmaller::WriteIt;
    switch (ifLarger) {
    case IfLarger::CopyOriginal:
        return IfNotSmaller::CopyOriginal;
    case IfLarger::Skip:
        return IfNotSmaller::Skip;
    case IfLarger::SaveAnyway:
        break;
    }
    return IfNotSmaller::WriteIt;
}

} // namespace

// Works on a copy of the shared one-core setting, changing only its memory budget. Both encoding
// branches use it; the lossless one passes the same two values itself.
EngineUse batchEngineUse(const BatchOptions &options)
{
    EngineUse use = oneCorePerPicture;
    use.memoryBudget = options.maxMemoryBytes;
    return use;
}

// Call it only when there are no bytes: every outcome it handles ends as a failure or a
// cancellation. Sizes and quality already in result stay as they are.
void noBytesBecause(const SaveResult &problem, const BatchOptions &options, BatchFileResult *result)
{
    result->detail = problem.detail;
    result->reasonKey = problem.reasonKey;
    switch (problem.outcome) {
    case SaveResult::Outcome::SourceUnreadable:
        result->outcome = BatchFileResult::Outcome::Unreadable;
        // A file listed was never read before: it is not an image, rather than no longer one.
        result->reason = Text::tr("could not be read: %1")
                             .arg(problem.readProblem == ReadProblem::NotAFile
                                          || problem.readProblem == ReadProblem::NotAnImage
                                      ? readProblemText(problem.readProblem, false)
                                      : problem.failure);
        return;
    case SaveResult::Outcome::DoesNotFit:
        result->outcome = BatchFileResult::Outcome::DoesNotFit;
        result->reason = Text::tr("does not fit under %1 KB").arg(options.underKb);
        return;
    case SaveResult::Outcome::Cancelled:
        result->outcome = BatchFileResult::Outcome::Cancelled;
        result->reason = Text::tr("cancelled");
        return;
    // Saved and NotSmaller count as encoding failures too, since without bytes neither may pass
    // for a success.
    case SaveResult::Outcome::Saved:
    case SaveResult::Outcome::NotSmaller:
    case SaveResult::Outcome::EncodeFailed:
    case SaveResult::Outcome::WriteFailed:
        result->outcome = BatchFileResult::Outcome::EncodeFailed;
        result->reason = problem.failure.isEmpty() ? Text::tr("could not be encoded") : problem.failure;
        return;
    }
}


BatchOutput batchOutputOf(const BatchSource &source, const BatchOptions &options, BatchFileResult *result,
                          const std::atomic<bool> *abandon)
{
    OutputFormat format = options.format;
    const QByteArray bytes = options.lossless ? losslessFile(source.path, options, result, &format, abandon)
                                              : encodedFile(source.path, options, result, abandon);
    // An empty BatchOutput means failure, with the reason already in result.
    return bytes.isEmpty() ? BatchOutput() : newBatchOutput(source, bytes, format, options, *result);
}

BatchOutput newBatchOutput(const BatchSource &source, const QByteArray &bytes, OutputFormat format,
                           const BatchOptions &options, const BatchFileResult &result)
{
    // Needs both sizes in result by now, as they decide whether ifLarger is heeded or an enlarged
    // picture is written regardless.
    return {bytes, outputFormatSuffixes(format).first(), ifNotSmallerFor(options.ifLarger, result), source.path};
}

GateRequest batchGateRequest(const BatchSource &source, const BatchOutput &output, const BatchOptions &options,
                             const BatchFileResult &result)
{
    GateRequest request;
    request.bytes = output.bytes;
    request.suffix = output.suffix;
    request.original = output.original;
    // The suffix comes from the listed path, while the original is reached through
    // output.original, so the two may differ.
    request.originalSuffix = QFileInfo(source.path).suffix();
    // batchOutputOf() does not fill in sourceBytes; it must be set before this call.
    request.originalBytes = result.sourceBytes;
    request.metadata = options.metadata;
    request.keepDate = options.keepDates;
    request.ifNotSmaller = output.ifNotSmaller;
    return request;
}

// Kinds that let a file out leave the outcome untouched; only the last two turn it into a skip or
// a failure.
void noteGated(const GatedBytes &gated, BatchFileResult *result)
{
    switch (gated.kind) {
    case GatedBytes::Kind::NewFile:
    case GatedBytes::Kind::Larger:
        return;
    case GatedBytes::Kind::NewFileForCopy:
        result->newFileForCopy = true;
        return;
    case GatedBytes::Kind::SiftedOriginal:
        // The size noted so far was the encoded picture's. If 4000 × 3000 was reduced to 2000 ×
        // 1500 but the original is copied, the output is 4000 × 3000 again.
        result->outputSize = result->sourceSize;
        result->copiedOriginal = true;
        return;
    case GatedBytes::Kind::NotSmaller:
        result->outcome = BatchFileResult::Outcome::SkippedAsLarger;
        result->reason = Text::tr("skipped: the new file was not smaller");
        result->reasonKey = QStringLiteral("not-smaller");
        return;
    case GatedBytes::Kind::OriginalGone:
        result->outcome = BatchFileResult::Outcome::WriteFailed;
        result->reason = Text::tr("could not be copied: %1").arg(readProblemText(ReadProblem::Gone, true));
        result->reasonKey = readProblemKey(ReadProblem::Gone);
        return;
    }
}
