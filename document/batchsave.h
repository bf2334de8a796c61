// Save Many: many files at once, by one size rule, into one folder, on every core.
#ifndef FENNICK_BATCHSAVE_H
#define FENNICK_BATCHSAVE_H

#include <atomic>
#include <functional>

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include "encoding.h"
#include "outputformat.h"

// How a batch sizes each picture, from its upright size.
enum class SizeRule { ShorterSide, LongerSide, Width, Height, Percent, KeepSize };
// What a batch does when an output's name is taken.
enum class OnClash { AddNumber, Skip, Replace };
// What a batch does when a new file would be no smaller than its original: write a
// copy of the original instead (its own bytes and extension, under the name the
// pattern gives), write nothing, or write the new file anyway. A picture enlarged by
// the size rule is written as asked.
enum class IfLarger { CopyOriginal, Skip, SaveAnyway };

struct BatchOptions
{
    SizeRule sizeRule = SizeRule::ShorterSide;
    int sizeValue = 450; // pixels, or percent for SizeRule::Percent
    // A picture already smaller than the rule's size is written at its own size.
    bool neverEnlarge = true;
    int quality = 85;
    OutputFormat format = OutputFormat::Jpeg;
    // When above 0: each file at the highest quality whose JPEG takes at most this
    // many KB, found as Save Under Size finds it; quality is then not used.
    int underKb = 0;
    // {name} is the source's name less its extension, {width} and {height} the size written.
    QString namePattern = QStringLiteral("{name}");
    // Files found in a folder keep their path below it, under outputFolder.
    bool keepSubfolders = false;
    OnClash onClash = OnClash::AddNumber;
    MetadataPolicy metadata = MetadataPolicy::KeepDescriptive;
    QString outputFolder;
    // Each picture's own pixels at its own size, coded again (losslessBytes): the size
    // rule, the quality and underKb are not used; format JpegXl makes a JPEG a JPEG XL.
    bool lossless = false;
    IfLarger ifLarger = IfLarger::CopyOriginal;
};

// One file to save, and, for one found in a folder that was added, the path of its
// folder below that one ("" directly in it, "2024/june" further down).
struct BatchSource
{
    QString path;
    QString subfolder;
};

// The files given, as a batch takes them: a file as it is, whatever its name; a
// folder as every image file in it and its subfolders, in name order.
QList<BatchSource> batchSources(const QStringList &filesAndFolders);
// Whether a file's name says it holds an image this program reads.
bool hasImageFileName(const QString &path);

// What is wrong with the options' values, for the user; empty when nothing is.
QString batchOptionsProblem(const BatchOptions &options);
// Why nothing can be saved into folder, for the user; empty when it can. The folder
// is made when missing and tried with a file of our own, so one that cannot be
// written fails here, before any picture is decoded.
QString outputFolderProblem(const QString &folder);

// The size the rule gives a picture of upright size.
QSize batchTargetSize(QSize upright, const BatchOptions &options);

// What became of one file.
struct BatchFileResult
{
    enum class Outcome { Saved, SkippedAsTaken, SkippedAsLarger, Unreadable, DoesNotFit, WriteFailed, Cancelled };
    Outcome outcome = Outcome::Cancelled;
    QString source;
    qint64 sourceBytes = 0;
    QSize sourceSize; // upright; empty when it could not be read
    QString output;   // the file written
    qint64 outputBytes = 0;
    QSize outputSize;
    int quality = 0;
    QString reason; // why it was not saved, in plain words
    QString detail; // the image engine's own words, when they tell more
    // The new file was no smaller: output is a copy of the source.
    bool copiedOriginal = false;

    bool saved() const { return outcome == Outcome::Saved; }
};

struct BatchResult
{
    QString outputFolder;
    QList<BatchFileResult> files; // in the order of the sources
    int savedCount() const;
    // Of the files saved: their sources' bytes, and the bytes written.
    qint64 bytesBefore() const;
    qint64 bytesAfter() const;
};

// Called from the worker threads as each file starts and as it ends.
struct BatchProgress
{
    std::function<void(const QString &source)> started;
    std::function<void(const BatchFileResult &file)> finished;
};

// Saves every source by the options. A source is never replaced, nor a file this
// batch wrote; any other file only under OnClash::Replace, and then atomically. A
// few files are read at a time, so memory stays bounded whatever their number and
// size. Once cancel is set no further file starts: the files finished stay, the
// rest come back Cancelled, and no partial file is ever left. The options are
// expected to have passed batchOptionsProblem() and
// outputFolderProblem().
BatchResult saveMany(const QList<BatchSource> &sources, const BatchOptions &options, const std::atomic<bool> &cancel,
                     const BatchProgress &progress = {});

#endif
