#include "batchsave.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <numeric>

#include "batchfile.h"
#include "batchnames.h"
#include "workerthreads.h"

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
    for (const BatchFileResult &file : files)
        bytes += file.saved() ? file.sourceBytes : 0;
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
BatchResult saveMany(const QList<BatchSource> &sources, const BatchOptions &options, const std::atomic<bool> &cancel,
                     const BatchFileEvents &events, const std::atomic<bool> *abandon)
{
    BatchResult result;
    result.outputFolder = options.place == OutputPlace::OneFolder ? options.outputFolder : QString();
    for (const BatchSource &source : sources) {
        BatchFileResult file;
        file.source = source.path;
        file.subfolder = source.subfolder;
        file.sourceBytes = sourceFileBytes(source);
        file.reason = Text::tr("cancelled");
        result.files.append(file);
    }
    OutputNames names(sources, options, result);
    // Largest files first, so that no large one is left to finish alone at the end.
    QList<int> order(sources.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return result.files.at(a).sourceBytes > result.files.at(b).sourceBytes;
    });
    const int cores = QThread::idealThreadCount();
    QSemaphore coreShares(2 * cores);
    // The files refer to what this call holds: it ends only once they all have.
    AwaitedWork files;
    for (const int index : std::as_const(order)) {
        const int shares = result.files.at(index).sourceBytes <= largestCoreSharingBytes ? 1 : 2;
        coreShares.acquire(shares);
        if (cancel) {
            coreShares.release(shares);
            names.done(index, {});
            continue;
        }
        files.add(runAside([&, index, shares] {
            const QSemaphoreReleaser returned(coreShares, shares);
            const BatchSource &source = sources.at(index);
            BatchFileResult &file = result.files[index];
            if (events.started)
                events.started(source.path);
            file.reason.clear();
            const ReadableSource readable(source);
            BatchSource asRead = source;
            asRead.path = readable.path();
            const BatchOutput output = batchOutputOf(asRead, options, &file, abandon);
            if (events.finished)
                events.finished(file);
            names.done(index, output);
        }));
    }
    files.waitForAll();
    return result;
}
