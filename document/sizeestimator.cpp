#include "sizeestimator.h"

#include <QPointer>

SizeEstimator::SizeEstimator(ImageDocument &document, LongWork &work, QObject *parent)
    : QObject(parent), document(document), work(work)
{
    pause.setSingleShot(true);
    pause.setInterval(pauseMs);
    connect(&pause, &QTimer::timeout, this, &SizeEstimator::startQueuedWhenIdle);
}

// A count still running holds its own share of the document's pictures: it is
// stopped, and ends soon after, before the runner goes.
SizeEstimator::~SizeEstimator()
{
    ++*latest;
    if (stopRunning)
        *stopRunning = true;
}

void SizeEstimator::request(const EstimateRequest &request, Start start)
{
    ++*latest;
    queued.reset();
    if (start == Start::Now && !running && !picturesWanted && document.estimatesQuickly(request.width, request.format)) {
        const SavePreview preview = work.run({}, [&](const LongWork::Progress &) {
            return document.previewWork(request.width, request.quality, request.format, false)();
        });
        tellFigure(preview);
        return;
    }
    emit counting();
    queued = request;
    if (start == Start::AfterPause)
        pause.start();
    else
        startQueuedWhenIdle();
}

void SizeEstimator::startQueuedWhenIdle()
{
    work.whenIdle([self = QPointer<SizeEstimator>(this)] {
        if (self)
            self->startQueued();
    });
}

void SizeEstimator::forget()
{
    ++*latest;
    queued.reset();
    pause.stop();
    if (stopRunning)
        *stopRunning = true;
}

// One count at a time: the latest request waits for the running one, which stops
// before it encodes once it is no longer wanted, and keeps what it decoded for the next.
void SizeEstimator::startQueued()
{
    if (!queued || running || pause.isActive())
        return;
    const int number = *latest;
    const bool withPictures = picturesWanted;
    stopRunning = std::make_shared<std::atomic<bool>>(false);
    // With the pictures, the figure is shown as soon as it is counted, before they are made.
    const auto counted = [runner = &work, self = QPointer<SizeEstimator>(this), number](qint64 bytes) {
        runner->handOver([self, number, bytes] {
            if (self && self->isLatest(number))
                emit self->figureReady(bytes);
        });
    };
    const std::function<SavePreview()> count = document.previewWork(
        queued->width, queued->quality, queued->format, withPictures,
        [latest = latest, number] { return latest->load() == number; },
        withPictures ? std::function<void(qint64)>(counted) : std::function<void(qint64)>(), stopRunning.get());
    queued.reset();
    running = true;
    emit busyChanged(true);
    // The count's stop flag is also the runner's, which stops it as the window closes;
    // the count holds it for as long as it runs.
    work.start<SavePreview>([count, stop = stopRunning](const LongWork::Progress &) { return count(); },
                            [self = QPointer<SizeEstimator>(this), number, withPictures](const SavePreview &preview) {
                                if (self)
                                    self->answered(preview, number, withPictures);
                            },
                            stopRunning);
}

void SizeEstimator::tellFigure(const SavePreview &preview)
{
    emit figureReady(preview.byteCount());
    if (!preview.notMade.isEmpty())
        emit notMade(preview.notMade);
}

void SizeEstimator::answered(const SavePreview &preview, int number, bool withPictures)
{
    running = false;
    if (isLatest(number)) {
        tellFigure(preview);
        if (withPictures)
            emit previewReady(preview);
    }
    startQueued();
    if (!running)
        emit busyChanged(false);
}
