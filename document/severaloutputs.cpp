/*
 * Makes several outputs of one source while decoding it once for those that are simply scaled.
 * Lossless outputs and those with a size limit go one by one through batchOutputOf; the others
 * share a decode large enough for the largest target and are scaled from it. Results and outputs
 * keep the index of their options, so the order of work does not show. An output that fails notes
 * its reason in its own result and leaves the others to go on.
 */
#include "severaloutputs.h"

#include <QFileInfo>

#include "imagefile.h"

namespace {

// Whether an output is scaled from the decode the outputs share.
bool scaledFromDecode(const BatchOptions &options)
{
    return !options.lossless && options.underKb == 0;
}

// The scaled outputs of file, indexes of outputs, from one decode of it.
void scaledOutputs(const BatchSource &source, ImageFile &file, const QList<BatchOptions> &outputs,
                   const QList<int> &indexes, BatchFileResult *results, QList<BatchOutput> *made,
                   const std::atomic<bool> *abandon)
{
    // Runs parallel to indexes: an empty size marks an output that has already failed, and the
    // loops below rely on that.
    QList<QSize> targets;
    QSize largest;
    for (const int index : indexes) {
        results[index].sourceSize = file.uprightSize();
        SaveResult problem;
        const QSize target = file.isReadable() ? batchTargetSize(file.uprightSize(), outputs.at(index)) : QSize();
        if (!canSaveAt(file, target, outputs.at(index).format, &problem)) {
            noBytesBecause(problem, outputs.at(index), &results[index]);
            targets.append(QSize());
            continue;
        }
        targets.append(target);
        // Grows each side separately: targets of 600 x 450 and 500 x 600 ask for a decode covering
        // 600 x 600.
        largest = largest.expandedTo(target);
    }
    if (largest.isEmpty())
        return;
    // The one read, and the largest of the encodes that follow it one by one, within
    // the smallest budget any output allows.
    EngineUse readUse = batchEngineUse(outputs.at(indexes.first()));
    qint64 encode = 0;
    for (int at = 0; at < indexes.size(); ++at) {
        const BatchOptions &options = outputs.at(indexes.at(at));
        readUse.memoryBudget = qMin(readUse.memoryBudget, options.maxMemoryBytes);
        // The largest cost, not the sum, because the encodes follow one another: costs of 300 and
        // 200 need 300.
        encode = qMax(encode, encodeCost(options.format, targets.at(at)));
    }
    SaveResult refused;
    // A refusal is noted only for outputs still waiting, so those that failed earlier keep their
    // own reason.
    if (!affordsRead(file, largest, encode, readUse, &refused)) {
        for (int at = 0; at < indexes.size(); ++at)
            if (!targets.at(at).isEmpty())
                noBytesBecause(refused, outputs.at(indexes.at(at)), &results[indexes.at(at)]);
        return;
    }
    const ScaledPicture decoded = file.readReduced(largest, readUse);
    qCInfo(lcBatch).noquote() << source.path + QStringLiteral(":") << "decoded once at" << decoded.size()
                              << "for" << indexes.size() << "outputs";
    for (int at = 0; at < indexes.size(); ++at) {
        const int index = indexes.at(at);
        if (targets.at(at).isEmpty())
            continue;
        const BatchOptions &options = outputs.at(index);
        BatchFileResult &result = results[index];
        SaveResult problem;
        // Scaled from the shared decode, never from another output's picture. If the decode
        // failed, null passes through and failedToRead gives the reason, which may be a cancel.
        const ScaledPicture picture = decoded.isNull() ? decoded : decoded.scaledTo(targets.at(at), batchEngineUse(options));
        if (picture.isNull()) {
            failedToRead(file, &problem);
            noBytesBecause(problem, options, &result);
            continue;
        }
        const QByteArray bytes = encodedPicture(picture, options.format, options.quality, options.metadata, &problem,
                                                abandon, batchEngineUse(options), options.colours);
        // Set before newBatchOutput is called, which receives this result.
        result.quality = options.quality;
        result.outputSize = picture.size();
        if (bytes.isEmpty())
            noBytesBecause(problem, options, &result);
        else
            (*made)[index] = newBatchOutput(source, bytes, options.format, options, result);
    }
}

} // namespace

QList<BatchOutput> batchOutputsOf(const BatchSource &source, const QList<BatchOptions> &outputs,
                                  BatchFileResult *results, const std::atomic<bool> *abandon)
{
    // A single output has no decode to share, so it takes the ordinary path.
    if (outputs.size() == 1)
        return {batchOutputOf(source, outputs.first(), results, abandon)};
    // results needs an entry for each of outputs. A scaled output that fails leaves its default
    // BatchOutput here, so positions still match.
    QList<BatchOutput> made(outputs.size());
    QList<int> scaled;
    for (int index = 0; index < outputs.size(); ++index) {
        if (scaledFromDecode(outputs.at(index)))
            scaled.append(index);
        else
            made[index] = batchOutputOf(source, outputs.at(index), &results[index], abandon);
    }
    // scaledOutputs takes the first of its indexes, so it must not be called with none.
    if (!scaled.isEmpty()) {
        ImageFile file(source.path, abandon);
        scaledOutputs(source, file, outputs, scaled, results, &made, abandon);
    }
    return made;
}
