/*
 * Measures what lossless saving does to the JPEGs and PNGs of a folder, and checks that the pixels
 * survive it. The folder command runs the JPEG pass and then the PNG pass; each recodes a file in
 * memory, decodes the old and new bytes to compare them, prints a line for it and ends with a
 * summary. The other commands write files: the drawn PNG set, one losslessly saved picture, or one
 * recoded JPEG with its processor time and memory peak. Results travel as exit codes, 0 for
 * success and 1 for failure.
 */
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <ctime>
#include <numeric>

#include "benchcommands.h"
#include "encoding.h"
#include "imageengine.h"
#include "imagefile.h"
#include "jpegxltranscode.h"
#include "losslessjpeg.h"
#include "losslesssave.h"
#include "pngset.h"
#include "vipsapi.h"

using vips::VImage;

namespace bench {

namespace {

// The decoder's own pixels, neither turned nor colour-converted.
VImage undecoratedPixels(const QByteArray &bytes)
{
    // libvips reads lazily and does not copy the buffer it is given. copy_memory decodes at once,
    // so the returned image no longer depends on bytes.
    return VImage::new_from_buffer(bytes.constData(), size_t(bytes.size()), "").copy_memory();
}

bool identicalPixels(const QByteArray &a, const QByteArray &b)
{
    const VImage first = undecoratedPixels(a), second = undecoratedPixels(b);
    // Size and bands are compared first because libvips would otherwise pad the smaller image or
    // repeat a single band to make them match. The == image holds 255 for an equal sample and 0
    // for a different one, so a minimum of 255 means that every sample agrees.
    return first.width() == second.width() && first.height() == second.height() && first.bands() == second.bands()
           && (first == second).min() == 255.0;
}

// The files of folder the patterns name, in name order, so that runs compare line by line.
QStringList filesIn(const QString &folder, const QStringList &patterns)
{
    // Subfolders are not entered, and the patterns ignore case, so *.jpg also finds A.JPG.
    QDirIterator it(folder, patterns, QDir::Files);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // QDirIterator promises no order. The sort goes by character code, which puts B.jpg before
    // a.jpg.
    std::sort(files.begin(), files.end());
    return files;
}

// The JPEGs in folder.
int losslessJpegs(const QString &folder)
{
    const QStringList files = filesIn(folder, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")});
    int different = 0, larger = 0, notRebuilt = 0;
    QList<double> savedShares, jxlShares;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray original = file.readAll();
        const LosslessBytes recoded = losslessBytes(path, MetadataPolicy::KeepDescriptive);
        // Empty bytes mean that nothing was made. Such a file is left out of the averages and of
        // the summary's file count, which is the number of shares collected.
        if (recoded.bytes.isEmpty()) {
            out << QFileInfo(path).fileName() << ": " << recoded.result.failure << "\n";
            continue;
        }
        const bool same = identicalPixels(original, recoded.bytes);
        different += same ? 0 : 1;
        larger += recoded.bytes.size() > original.size() ? 1 : 0;
        // From 1000 to 900 bytes gives 0.1, printed as 10.0%; from 1000 to 1100 gives -0.1, so a
        // grown file lowers the average.
        const double saved = 1.0 - double(recoded.bytes.size()) / original.size();
        savedShares << saved;
        const QByteArray jxl = jpegXlOfJpeg(recoded.bytes);
        // The JPEG XL is made from the recoded JPEG, so it must give back those bytes exactly, not
        // the original file's. When none was made, the file counts as not rebuilt.
        const bool rebuilt = !jxl.isEmpty() && jpegFromJpegXl(jxl) == recoded.bytes;
        notRebuilt += rebuilt ? 0 : 1;
        const double jxlSaved = jxl.isEmpty() ? 0 : 1.0 - double(jxl.size()) / recoded.bytes.size();
        jxlShares << jxlSaved;
        out << QStringLiteral("%1: %2 -> %3 bytes (%4% saved), pixels %5; JPEG XL %6 bytes (%7% under the JPEG), %8\n")
                   .arg(QFileInfo(path).fileName())
                   .arg(original.size())
                   .arg(recoded.bytes.size())
                   .arg(100 * saved, 0, 'f', 1)
                   .arg(same ? "identical" : "DIFFERENT")
                   .arg(jxl.size())
                   .arg(100 * jxlSaved, 0, 'f', 1)
                   .arg(rebuilt ? "rebuilds it" : "DOES NOT rebuild it");
    }
    // Each file weighs the same whatever its size: shares of 0.1 and 0.3 average 0.2. An empty
    // list gives 0 instead of a division by zero.
    const auto mean = [](const QList<double> &values) {
        return values.isEmpty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    };
    // An empty list has no least element to dereference, so the least share is then given as 0.
    out << QStringLiteral("%1 files: %2% saved on average (least %3%), %4 different, %5 larger; JPEG XL %6% under "
                          "the JPEG on average (least %7%), %8 not rebuilt\n")
               .arg(savedShares.size())
               .arg(100 * mean(savedShares), 0, 'f', 1)
               .arg(savedShares.isEmpty() ? 0 : 100 * *std::min_element(savedShares.begin(), savedShares.end()), 0, 'f', 1)
               .arg(different)
               .arg(larger)
               .arg(100 * mean(jxlShares), 0, 'f', 1)
               .arg(jxlShares.isEmpty() ? 0 : 100 * *std::min_element(jxlShares.begin(), jxlShares.end()), 0, 'f', 1)
               .arg(notRebuilt);
    // A larger file is reported but does not fail the run; changed pixels or a JPEG that is not
    // rebuilt do.
    return different == 0 && notRebuilt == 0 ? 0 : 1;
}

// Both sides are brought to 8-bit ARGB first, so a palette PNG and a full-colour one with the same
// colours compare equal.
bool samePngPixels(const QByteArray &a, const QByteArray &b)
{
    return QImage::fromData(a).convertToFormat(QImage::Format_ARGB32)
           == QImage::fromData(b).convertToFormat(QImage::Format_ARGB32);
}

// The PNGs in folder: Save Losslessly's bytes, and Format PNG's at the picture's own size.
int losslessPngs(const QString &folder)
{
    const QStringList files = filesIn(folder, {QStringLiteral("*.png")});
    int different = 0, larger = 0;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray original = file.readAll();
        const LosslessBytes recoded = losslessBytes(path, MetadataPolicy::KeepDescriptive);
        ImageFile source(path);
        const QByteArray formatPng =
            encodePicture(source.readScaled(source.uprightSize()), OutputFormat::Png, 85, MetadataPolicy::KeepDescriptive);
        // Both outputs must match the original, and a file counts once even when both differ.
        const bool same = samePngPixels(original, recoded.bytes) && samePngPixels(original, formatPng);
        different += same ? 0 : 1;
        larger += recoded.bytes.size() > original.size() ? 1 : 0;
        out << QStringLiteral("%1: %2 -> Save Losslessly %3 bytes, Format PNG %4 bytes, pixels %5\n")
                   .arg(QFileInfo(path).fileName())
                   .arg(original.size())
                   .arg(recoded.bytes.size())
                   .arg(formatPng.size())
                   .arg(same ? "identical" : "DIFFERENT");
    }
    out << QStringLiteral("%1 PNG files: %2 different, %3 larger\n").arg(files.size()).arg(different).arg(larger);
    return different == 0 ? 0 : 1;
}

} // namespace

int lossless(const QString &folder)
{
    // Both passes run before their results are combined; calling them inside the && would skip the
    // PNGs after a failed JPEG pass.
    const int jpegs = losslessJpegs(folder);
    const int pngs = losslessPngs(folder);
    return jpegs == 0 && pngs == 0 ? 0 : 1;
}

int pngSet(const QString &folder)
{
    for (const SetPicture &picture : losslessPngSet()) {
        QFile file(folder + QLatin1Char('/') + picture.name + QStringLiteral(".png"));
        // Opening replaces a file of the same name but creates no folder, so folder must exist.
        // The first failure ends the run and leaves the files already written.
        if (!file.open(QIODevice::WriteOnly) || file.write(pngFileOf(picture.image)) < 0)
            return 1;
    }
    return 0;
}

int losslessFile(const QString &in, const QString &outPath)
{
    const LosslessBytes made = losslessBytes(in, MetadataPolicy::KeepDescriptive);
    QFile file(outPath);
    // The output is opened only once there are bytes to write, so a failed recode leaves an
    // existing file untouched. A short write counts as a failure.
    if (made.bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(made.bytes) != made.bytes.size()) {
        err << in << ": " << made.result.failure << "\n";
        return 1;
    }
    out << made.bytes.size() << " bytes\n";
    return 0;
}

namespace {

double processorMilliseconds()
{
    timespec now{};
    // This clock adds up the processor time of all the process's threads and leaves out time spent
    // waiting.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The process's resident memory now and at its peak, in kilobytes.
qint64 residentKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // field includes its colon. For "VmRSS:   5120 kB" the prefix is cut off, the rest
        // trimmed, and the first word gives 5120.
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

} // namespace

int recodeJpeg(const QString &in, const QString &outPath)
{
    // Started before the first readings, so that the engine's own start is in neither figure.
    ensureImageEngine();
    const qint64 residentBefore = residentKilobytes("VmRSS:");
    const double start = processorMilliseconds();
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray recoded = recodedJpeg(file.readAll(), MetadataPolicy::KeepDescriptive);
    const double spent = processorMilliseconds() - start;
    // VmHWM is the highest resident size since the process began: a peak of 65000 over 40000
    // before gives 25000. It is read before the output is written.
    const qint64 peakAbove = residentKilobytes("VmHWM:") - residentBefore;
    QFile written(outPath);
    if (recoded.isEmpty() || !written.open(QIODevice::WriteOnly) || written.write(recoded) != recoded.size())
        return 1;
    out << QStringLiteral("%1 bytes, processor %2 ms, peak %3 KB above the start\n")
               .arg(recoded.size())
               .arg(spent, 0, 'f', 1)
               .arg(peakAbove);
    return 0;
}

} // namespace bench
