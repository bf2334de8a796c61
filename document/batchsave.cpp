#include "batchsave.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include "atomicwrite.h"
#include "failurereasons.h"
#include "imagedocument.h"

namespace {

// Writes jpeg under the first free name of base's series in folder; on failure, the
// system's error number goes to error.
QString writeUnderFreeName(const QString &folder, const QString &base, const QByteArray &jpeg, int *error)
{
    for (int number = 1; number < 10000; ++number) {
        const QString name = number == 1 ? base + QStringLiteral(".jpg")
                                         : QStringLiteral("%1 (%2).jpg").arg(base).arg(number);
        const QString path = QDir(folder).filePath(name);
        switch (writeNewFileAtomically(path, jpeg, error)) {
        case NewFileResult::Written:
            return path;
        case NewFileResult::Exists:
            continue;
        case NewFileResult::Failed:
            return QString();
        }
    }
    return QString();
}

} // namespace

BatchResult saveManyShorterSide450(const QStringList &sources, const QString &folder, MetadataPolicy metadata,
                                   const std::atomic<bool> &cancel, const std::function<void(int done)> &progressed)
{
    BatchResult result;
    result.total = int(sources.size());
    QMutex resultLock;
    std::atomic<int> done{0};
    // Largest files first, so that no large one is left to finish alone at the end.
    QList<QPair<qint64, QString>> order;
    for (const QString &source : sources)
        order.append({QFileInfo(source).size(), source});
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    for (const auto &entry : std::as_const(order)) {
        pool.start([&, source = entry.second] {
            if (cancel)
                return;
            SaveResult problem;
            const QByteArray jpeg = ImageDocument::shorterSide450Jpeg(source, metadata, &problem);
            int writeError = 0;
            const QString written = jpeg.isEmpty() ? QString()
                                                   : writeUnderFreeName(folder, QFileInfo(source).completeBaseName(),
                                                                        jpeg, &writeError);
            {
                QMutexLocker locker(&resultLock);
                if (!written.isEmpty())
                    result.written << written;
                else
                    result.failures << BatchFailure{source, jpeg.isEmpty() ? problem.failure
                                                                            : writeProblemText(writeError)};
            }
            const int finished = ++done;
            if (progressed)
                progressed(finished);
        });
    }
    pool.waitForDone();
    return result;
}
