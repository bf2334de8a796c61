#include "batchprogress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// The translators' context of this file's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchProgress)
};

// What the progress dialog shows; changed on the UI thread only, as the worker's
// news arrives, so the count only ever goes up.
class ProgressShown
{
public:
    ProgressShown(QProgressDialog &dialog, int total)
        : dialog(dialog), total(total)
    {
        clock.start();
        show();
    }

    void started(const QString &source)
    {
        writing = QFileInfo(source).fileName();
        show();
    }

    void finished()
    {
        ++done;
        show();
    }

    void stopping() { stopped = true; }

private:
    // Counted from files done, so the first three, which also start the engine
    // and warm the disk cache, give no estimate.
    void show()
    {
        if (stopped)
            return;
        QStringList lines{Text::tr("%1 of %2").arg(done).arg(total)};
        if (!writing.isEmpty())
            lines << Text::tr("Writing %1").arg(writing);
        if (done >= 3 && done < total)
            lines << timeLeftText(clock.elapsed() * (total - done) / done);
        dialog.setLabelText(lines.join(QLatin1Char('\n')));
        dialog.setValue(done);
    }

    QProgressDialog &dialog;
    const int total;
    int done = 0;
    bool stopped = false;
    QString writing;
    QElapsedTimer clock;
};

} // namespace

QString timeLeftText(qint64 milliseconds)
{
    const int seconds = qMax(1, int((milliseconds + 999) / 1000));
    if (seconds == 1)
        return Text::tr("About 1 second left");
    if (seconds < 90)
        return Text::tr("About %1 seconds left").arg(seconds);
    return Text::tr("About %1 minutes left").arg((seconds + 30) / 60);
}

BatchResult runBatchWithProgress(const QList<BatchSource> &sources, const BatchOptions &options, QWidget *parent)
{
    const int total = int(sources.size());
    QProgressDialog progress(parent);
    progress.setWindowTitle(Text::tr("Save Many"));
    progress.setCancelButtonText(Text::tr("Cancel"));
    progress.setRange(0, total);
    // The dialog stays until the batch has ended, even once the bar is full.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    ProgressShown shown(progress, total);
    std::atomic<bool> cancel{false};
    // Cancel hides the dialog, but the files being written still finish: it stays,
    // and keeps the window from taking input meanwhile, until they have.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&cancel, &progress, &shown] {
        cancel = true;
        shown.stopping();
        progress.setCancelButton(nullptr);
        progress.setLabelText(Text::tr("Stopping once the files being written are done..."));
        progress.show();
    });

    // The worker's news is posted to the UI thread in the order it happened there.
    const BatchProgress news{
        [&](const QString &source) {
            QMetaObject::invokeMethod(&progress, [&shown, source] { shown.started(source); }, Qt::QueuedConnection);
        },
        [&](const BatchFileResult &) {
            QMetaObject::invokeMethod(&progress, [&shown] { shown.finished(); }, Qt::QueuedConnection);
        }};
    BatchResult result;
    QEventLoop wait;
    std::unique_ptr<QThread> worker(QThread::create([&] { result = saveMany(sources, options, cancel, news); }));
    QObject::connect(worker.get(), &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    wait.exec();
    // News posted just before the end must not reach the dialog once it is gone.
    QCoreApplication::removePostedEvents(&progress, QEvent::MetaCall);
    return result;
}
