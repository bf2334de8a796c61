// The file size estimate: the exact bytes Save Current Size would write now, and
// for the Compare window the picture before and after encoding; the latest request wins.
#ifndef FENNICK_SIZEESTIMATOR_H
#define FENNICK_SIZEESTIMATOR_H

#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

#include "imagedocument.h"
#include "longwork.h"

// What decides the bytes, besides the document's file and metadata policy.
struct EstimateRequest
{
    int width = 0;
    int quality = 0;
    OutputFormat format = OutputFormat::Jpeg;
};

class SizeEstimator : public QObject
{
    Q_OBJECT

public:
    // Counts on work's workers, reading document as it is at each request.
    SizeEstimator(ImageDocument &document, LongWork &work, QObject *parent = nullptr);
    ~SizeEstimator() override;

    // Now: a request the document answers within tens of milliseconds
    // (ImageDocument::estimatesQuickly) is answered before this returns, unless
    // pictures are wanted or a count is running. AfterPause: counted once requests
    // have paused for pauseMs, as while the window is being resized, so that they
    // do not hold up the picture.
    enum class Start { Now, AfterPause };
    constexpr static int pauseMs = 150;

    // Replaces every request not yet answered. The answer comes as figureReady and,
    // while pictures are wanted, previewReady; one that is not answered at once says
    // counting() first.
    void request(const EstimateRequest &request, Start start = Start::Now);
    // Forgets every request not yet answered, and stops a running count.
    void forget();
    // Whether answers carry the picture before and after encoding.
    void setPicturesWanted(bool wanted) { picturesWanted = wanted; }

signals:
    void counting();
    // The bytes of the file; -1 when none would be written, and then, when there is
    // one, the reason as notMade.
    void figureReady(qint64 bytes);
    void notMade(const QString &reason);
    void previewReady(const SavePreview &preview);
    // Whether a count runs off the UI thread.
    void busyChanged(bool busy);

private:
    void startQueuedWhenIdle();
    void startQueued();
    void answered(const SavePreview &preview, int number, bool withPictures);
    void tellFigure(const SavePreview &preview);
    bool isLatest(int number) const { return *latest == number; }

    ImageDocument &document;
    LongWork &work;
    // Counts the requests; a running count reads it to tell whether it is still wanted.
    std::shared_ptr<std::atomic<int>> latest = std::make_shared<std::atomic<int>>(0);
    // Stops the running count, when set.
    std::shared_ptr<std::atomic<bool>> stopRunning;
    std::optional<EstimateRequest> queued;
    bool running = false;
    bool picturesWanted = false;
    QTimer pause;
};

#endif
