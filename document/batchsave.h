// Save Many: many files at once, by one size rule, into one folder, on every core.
#ifndef FENNICK_BATCHSAVE_H
#define FENNICK_BATCHSAVE_H

#include <atomic>
#include <functional>

#include <QList>
#include <QLoggingCategory>
#include <QSize>
#include <QString>

#include "batchoptions.h"
#include "batchsources.h"

// The batch engine's own words: what each file's read did.
Q_DECLARE_LOGGING_CATEGORY(lcBatch)

// What became of one output of a file.
struct BatchFileResult
{
    // EncodeFailed: the picture could not be made into a file of the format (too
    // large for it, or the encoder failed); WriteFailed: the file could not be written.
    enum class Outcome { Saved, SkippedAsTaken, SkippedAsLarger, Unreadable, DoesNotFit, EncodeFailed, WriteFailed, Cancelled };
    Outcome outcome = Outcome::Cancelled;
    QString source;
    // Which of the source's outputs this is, and the preset it was made by, when
    // the source has several.
    int outputIndex = 0;
    QString preset;
    QString subfolder; // the source's own folder below the folder added
    // The source's own bytes where its path is no valid text (BatchSource::localName).
    QByteArray sourceName;
    qint64 sourceBytes = 0;
    QSize sourceSize; // upright; empty when it could not be read
    QString output;   // the file written; for a name taken, that name
    qint64 outputBytes = 0;
    QSize outputSize;
    int quality = 0;
    QString reason; // why it was not saved, in plain words
    // Why, as a word for scripts where the outcome alone does not say it
    // (SaveResult::reasonKey, "name-taken"); else empty.
    QString reasonKey;
    QString detail; // the image engine's own words, when they tell more
    // The new file was no smaller: output is a copy of the source, its metadata sifted.
    bool copiedOriginal = false;
    // A JPEG XL that rebuilds the original without the location its EXIF block held.
    bool withoutLocation = false;
    // The time its read, scaling and encoding took.
    qint64 milliseconds = 0;
    // The new file was no smaller, and is written all the same: a copy of the
    // source would keep metadata that cannot be taken out without coding it again.
    bool newFileForCopy = false;

    bool saved() const { return outcome == Outcome::Saved; }
};

struct BatchResult
{
    QString outputFolder; // empty for outputs beside each original
    // In the order of the sources, each source's outputs in the order they were asked.
    QList<BatchFileResult> files;
    int outputsPerFile = 1;
    int savedCount() const;
    // Of the files saved: their sources' bytes, each source counted once, and the bytes written.
    qint64 bytesBefore() const;
    qint64 bytesAfter() const;
};

// Told from the worker threads as each file starts and as its work ends, which may be
// before it gets its name; a source with several outputs is told once, with its first.
struct BatchFileEvents
{
    std::function<void(const QString &source)> started;
    std::function<void(const BatchFileResult &file)> finished;
    // Told one file at a time, in the order of the sources, once what became of the
    // file is final: its name given, or why it has none.
    std::function<void(const BatchFileResult &file)> named;
};

// Saves every source of the options' share by the options, and lists them in the
// result, under the names the whole list plans for them (batchnameplan.h); in a dry
// run it writes nothing and lists what each would become. Outputs are written only inside the output
// folder (or beside each original), under names the batch made, and never through
// a link. A source is never replaced, nor a file this batch wrote, told by the file
// itself, not its name; any other file only under OnClash::Replace, and then
// atomically. Names are handed out in the order of the sources, whichever finishes
// first, so the same batch always names its files alike. A few files are read at
// a time, so memory stays bounded whatever their number and size. Once cancel is
// set no further file starts: the files being written finish, the rest come back
// Cancelled, and no partial file is ever left. Once abandon, when given, is set,
// the files being written stop too and come back Cancelled. The options are
// expected to have passed batchOptionsProblem() and outputPlaceProblem().
BatchResult saveMany(const QList<BatchSource> &sources, const BatchOptions &options, const std::atomic<bool> &cancel,
                     const BatchFileEvents &events = {}, const std::atomic<bool> *abandon = nullptr);
// The same with several outputs for each source, each by its own options, all made
// from one decode of the source where they are scaled (see batchOutputsOf). The
// outputs are expected to have passed batchOutputsProblem() too.
BatchResult saveMany(const QList<BatchSource> &sources, const QList<BatchOptions> &outputs,
                     const std::atomic<bool> &cancel, const BatchFileEvents &events = {},
                     const std::atomic<bool> *abandon = nullptr);

#endif
