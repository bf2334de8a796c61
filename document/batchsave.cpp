#include "batchsave.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <numeric>

#include "batchfile.h"
#include "batchnames.h"
#include "severaloutputs.h"
#include "workerthreads.h"

Q_LOGGING_CATEGORY(lcBatch, "fennick.batch", QtWarningMsg)

namespace {

// The translators' context of the batch's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchSave)
};

// The largest file that shares a core: a photo of up to about 2 megapixels.
constexpr qint64 largestCoreSharingBytes = 512 * 1024;

} // namespace

int BatchResult::savedCount() const
{
    return int(std::count_if(files.begin(), files.end(), [](const BatchFileResult &file) { return file.saved(); }));
}

qint64 BatchResult::bytesBefore() const
{
    qint64 bytes = 0;
    for (int first = 0; first < files.size(); first += outputsPerFile) {
        const auto outputs = files.begin() + first;
        if (std::any_of(outputs, outputs + outputsPerFile, [](const BatchFileResult &file) { return file.saved(); }))
            bytes += outputs->sourceBytes;
    }
    return bytes;
}

qint64 BatchResult::bytesAfter() const
{
    qint64 bytes = 0;
    for (const BatchFileResult &file : files)
        bytes += file.saved() ? file.outputBytes : 0;
    return bytes;
}

// A small file leaves its core idle for much of its time, as its read, scaling and
// encoding hand over from one thread to the next: two of them share a core, so that
// every core stays busy. A larger one has a core to itself, which also keeps the
// memory of a batch of large photos to a few pictures' worth. Files start here, in
// turn, as shares of the cores come free, each on a worker thread of its own.
// Told a number of files at once (jobs), it runs that many, whatever their size, to
// leave the rest of the machine to others.
BatchResult saveMany(const QList<BatchSource> &sources, const BatchOptions &options, const std::atomic<bool> &cancel,
                     const BatchFileEvents &events, const std::atomic<bool> *abandon)
{
    return saveMany(sources, QList<BatchOptions>{options}, cancel, events, abandon);
}

BatchResult saveMany(const QList<BatchSource> &sources, const QList<BatchOptions> &outputs,
                     const std::atomic<bool> &cancel, const BatchFileEvents &events, const std::atomic<bool> *abandon)
{
    const int perFile = int(outputs.size());
    BatchResult result;
    result.outputsPerFile = perFile;
    const BatchOptions &first = outputs.first();
    result.outputFolder = first.place == OutputPlace::OneFolder ? first.outputFolder : QString();
    // The run's own choices, the share, the files at once and the dry run, are the
    // first output's.
    const QList<int> share = sourcesInShare(sources, first.share);
    for (const int listed : share) {
        const BatchSource &source = sources.at(listed);
        for (int output = 0; output < perFile; ++output) {
            BatchFileResult file;
            file.source = source.path;
            file.outputIndex = output;
            file.preset = outputs.at(output).presetName;
            file.subfolder = source.subfolder;
            file.sourceName = source.localName;
            file.sourceBytes = sourceFileBytes(source);
            file.reason = Text::tr("cancelled");
            result.files.append(file);
        }
    }
    OutputNames names(sources, share, outputs, result, events.named);
    // Largest files first, so that no large one is left to finish alone at the end.
    QList<int> order(share.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return result.files.at(a * perFile).sourceBytes > result.files.at(b * perFile).sourceBytes;
    });
    const int cores = QThread::idealThreadCount();
    QSemaphore coreShares(first.jobs > 0 ? first.jobs : 2 * cores);
    // The files refer to what this call holds: it ends only once they all have.
    AwaitedWork files;
    for (const int index : std::as_const(order)) {
        const int firstOutput = index * perFile;
        const int shares = first.jobs > 0 || result.files.at(firstOutput).sourceBytes <= largestCoreSharingBytes ? 1 : 2;
        coreShares.acquire(shares);
        if (cancel) {
            coreShares.release(shares);
            for (int output = 0; output < perFile; ++output)
                names.done(firstOutput + output, {});
            continue;
        }
        files.add(runAside([&, index, firstOutput, shares] {
            const QSemaphoreReleaser returned(coreShares, shares);
            const BatchSource &source = sources.at(share.at(index));
            BatchFileResult *results = &result.files[firstOutput];
            if (events.started)
                events.started(source.path);
            for (int output = 0; output < perFile; ++output)
                results[output].reason.clear();
            const ReadableSource readable(source);
            BatchSource asRead = source;
            asRead.path = readable.path();
            QElapsedTimer clock;
            clock.start();
            const QList<BatchOutput> made = batchOutputsOf(asRead, outputs, results, abandon);
            for (int output = 0; output < perFile; ++output)
                results[output].milliseconds = clock.elapsed();
            if (events.finished)
                events.finished(results[0]);
            for (int output = 0; output < perFile; ++output)
                names.done(firstOutput + output, made.at(output));
        }));
    }
    files.waitForAll();
    return result;
}
