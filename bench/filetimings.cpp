// The file timings: saves from file to file without windows, and the first write of a picture's memory.
#include <QElapsedTimer>

#include <sys/resource.h>

#include "batchsave.h"
#include "benchcommands.h"
#include "filesaves.h"
#include "imagedocument.h"
#include "imagefile.h"

namespace bench {

// The kernel hands out fresh pages zeroed, one fault at a time: a cost of holding
// a decoded picture that grows with its size, whatever decodes it.
int firstTouch(const QString &in)
{
    // An empty size means there is no picture to allocate, and the command fails before timing.
    const QSize size = ImageFile(in).uprightSize();
    if (size.isEmpty())
        return 1;
    QElapsedTimer timer;
    timer.start();
    // The constructor leaves the pixels unwritten, so it is the fill that touches the pages, and
    // the timer must span both. At 4 bytes a pixel, 4000 x 3000 is reported as 48 MB.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    out << "first touch: " << QString::number(timer.nsecsElapsed() / 1e6, 'f', 1) << " ms for "
        << QString::number(picture.sizeInBytes() / 1e6, 'f', 0) << " MB\n";
    return 0;
}

int save600(const QString &in, const QString &outPath)
{
    // Always the default metadata policy, whatever a user's settings say.
    const SaveResult saved = saveFileShorterSide450(in, outPath, MetadataPolicy::KeepDescriptive);
    // Nothing is printed: the exit code alone tells whether the file was saved.
    return saved.outcome == SaveResult::Outcome::Saved ? 0 : 1;
}

int saveCurrent(const QString &in, const QString &outPath, int width, int quality)
{
    ImageDocument document;
    // The save works on the document's open picture, so a failed open ends here.
    if (document.open(in).image.isNull())
        return 1;
    return document.saveAtWidth(outPath, width, quality).outcome == SaveResult::Outcome::Saved ? 0 : 1;
}

int batch(const QString &folder, const QStringList &files)
{
    const std::atomic<bool> cancel{false};
    BatchOptions options; // Save Many's defaults: shorter side 450, quality 85
    options.outputFolder = folder;
    QElapsedTimer timer;
    timer.start();
    // Listing the sources is inside the timed span here, while outputs() does it before starting
    // its timer.
    const BatchResult result = saveMany(batchSources(files), options, cancel);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const int saved = result.savedCount();
    out << "files: " << saved << "\n";
    out << "seconds: " << QString::number(seconds, 'f', 2) << "\n";
    // Refused files take time but don't count: 30 saved in 12 seconds is 2.50, however many were
    // given.
    out << "files per second: " << QString::number(saved / seconds, 'f', 2) << "\n";
    return saved == result.files.size() ? 0 : 1;
}

// The three outputs of the several-outputs timing: an e-mail's, a web page's and a thumbnail's.
static QList<BatchOptions> threeOutputs(const QString &folder)
{
    // mail keeps the defaults for size, format and quality; the loop below gives it just the
    // folder and the name pattern.
    BatchOptions mail, web, thumb;
    web.sizeRule = SizeRule::LongerSide;
    web.sizeValue = 1600;
    web.format = OutputFormat::WebP;
    web.quality = 80;
    thumb.sizeRule = SizeRule::LongerSide;
    thumb.sizeValue = 800;
    thumb.format = OutputFormat::Avif;
    QList<BatchOptions> outputs{mail, web, thumb};
    for (BatchOptions &options : outputs) {
        options.outputFolder = folder;
        // All three outputs of a source go into one folder, and their differing formats keep the
        // names apart.
        options.namePattern = QStringLiteral("{name}-{format}");
    }
    return outputs;
}

int outputs(const QString &mode, const QString &folder, const QStringList &files)
{
    const std::atomic<bool> cancel{false};
    const QList<BatchOptions> three = threeOutputs(folder);
    const QList<BatchSource> sources = batchSources(files);
    QElapsedTimer timer;
    timer.start();
    int saved = 0, asked = 0;
    if (mode == QLatin1String("separate")) {
        // Three complete runs over the same sources, so the counts are added up. The other branch
        // hands all three option sets to one call and takes its counts as they are.
        for (const BatchOptions &options : three) {
            const BatchResult result = saveMany(sources, options, cancel);
            saved += result.savedCount();
            asked += int(result.files.size());
        }
    } else {
        const BatchResult result = saveMany(sources, three, cancel);
        saved = result.savedCount();
        asked = int(result.files.size());
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    struct rusage usage;
    // The peak is the highest over the life of the process and never falls again, so the two modes
    // can be compared only when run as separate processes.
    getrusage(RUSAGE_SELF, &usage);
    out << "outputs: " << saved << "\n";
    out << "seconds: " << QString::number(seconds, 'f', 2) << "\n";
    out << "peak MB: " << QString::number(usage.ru_maxrss / 1024.0, 'f', 0) << "\n";
    // Compared with the number of results, not of files given, because a file has several outputs.
    return saved == asked ? 0 : 1;
}

int underSize(const QString &in, const QString &outPath, int width, int kilobytes)
{
    ImageDocument document;
    // Opening comes before the timer starts, so the time below is that of the search for a fitting
    // save alone.
    if (document.open(in).image.isNull())
        return 1;
    QElapsedTimer timer;
    timer.start();
    // A KB is 1000 bytes here: 100 allows 100,000. Widening before multiplying matters, since
    // 3,000,000 KB would overflow an int.
    const UnderSizeResult budget = document.saveUnderSize(outPath, width, qint64(kilobytes) * 1000);
    const double milliseconds = timer.nsecsElapsed() / 1e6;
    // Not fitting still prints what the attempt cost, then goes on to the test below and returns
    // 1, as any other failure does.
    if (budget.saved.outcome == SaveResult::Outcome::DoesNotFit) {
        out << "does not fit\n";
        out << "encodes: " << budget.encodes << "\n";
        out << "milliseconds: " << QString::number(milliseconds, 'f', 1) << "\n";
    }
    if (budget.saved.outcome != SaveResult::Outcome::Saved)
        return 1;
    out << "quality: " << budget.quality << "\n";
    // The width of the saved picture as the result reports it, not the width asked for.
    out << "width: " << budget.saved.size.width() << "\n";
    out << "bytes: " << budget.saved.bytes << "\n";
    out << "encodes: " << budget.encodes << "\n";
    out << "milliseconds: " << QString::number(milliseconds, 'f', 1) << "\n";
    return 0;
}

} // namespace bench
