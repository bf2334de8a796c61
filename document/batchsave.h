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
// Where a batch puts its outputs.
enum class OutputPlace { OneFolder, BesideEachOriginal };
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
    // For OutputFormat::PngPalette: the most colours a file holds.
    int colours = mostPaletteColours;
    // When above 0: each file at the highest quality whose JPEG takes at most this
    // many KB, found as Save Under Size finds it; quality is then not used.
    int underKb = 0;
    // {name} is the source's name less its extension, {width} and {height} the size written.
    QString namePattern = QStringLiteral("{name}");
    // Files found in a folder keep their path below it, under outputFolder.
    bool keepSubfolders = false;
    OnClash onClash = OnClash::AddNumber;
    MetadataPolicy metadata = MetadataPolicy::KeepDescriptive;
    // Each output dated as its original was last modified, or as the moment it is written.
    bool keepDates = true;
    OutputPlace place = OutputPlace::OneFolder;
    // For OutputPlace::OneFolder.
    QString outputFolder;
    // For OutputPlace::BesideEachOriginal: the folder made beside each original to
    // hold its output, "" to put it right beside it.
    QString besideFolder;
    // Each picture's own pixels at its own size, coded again (losslessBytes): the size
    // rule, the quality and underKb are not used; format JpegXl makes a JPEG a JPEG XL.
    bool lossless = false;
    IfLarger ifLarger = IfLarger::CopyOriginal;
};

// One file to save, and, for one found in a folder that was added, that folder and
// the path of its own folder below it ("" directly in it, "2024/june" further down).
struct BatchSource
{
    QString path;
    QString subfolder;
    QString addedFolder; // empty for a file given as it is
};

// The files given, as a batch takes them: a file as it is, whatever its name; a
// folder as every image file in it and its subfolders, in name order.
QList<BatchSource> batchSources(const QStringList &filesAndFolders);
// Whether a file's name says it holds an image this program reads.
bool hasImageFileName(const QString &path);
// The sources a batch by options takes of those listed: all but the files found in
// an added folder that lie where the batch writes its outputs, which are this
// program's own outputs of an earlier run, not pictures to shrink again.
QList<BatchSource> sourcesForBatch(const QList<BatchSource> &listed, const BatchOptions &options);
// Says so, for the user, when the output folder lies inside a folder added; empty
// when it does not.
QString outputInsideInputText(const QList<BatchSource> &listed, const BatchOptions &options);

// What is wrong with the options' values, for the user; empty when nothing is.
QString batchOptionsProblem(const BatchOptions &options);
// Why nothing can be saved into folder, for the user; empty when it can. An existing
// folder is tried with a file of our own, a missing one by the folder it would be
// made in, so one that cannot be written fails here, before any picture is decoded;
// a missing folder is made only once the first file is saved into it.
QString outputFolderProblem(const QString &folder);
// The same for the options' place: none for outputs beside each original, whose
// folders are tried as each is written.
QString outputPlaceProblem(const BatchOptions &options);

// The size the rule gives a picture of upright size.
QSize batchTargetSize(QSize upright, const BatchOptions &options);

// What became of one file.
struct BatchFileResult
{
    enum class Outcome { Saved, SkippedAsTaken, SkippedAsLarger, Unreadable, DoesNotFit, WriteFailed, Cancelled };
    Outcome outcome = Outcome::Cancelled;
    QString source;
    QString subfolder; // the source's own folder below the folder added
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
    QString outputFolder; // empty for outputs beside each original
    QList<BatchFileResult> files; // in the order of the sources
    int savedCount() const;
    // Of the files saved: their sources' bytes, and the bytes written.
    qint64 bytesBefore() const;
    qint64 bytesAfter() const;
};

// Called from the worker threads as each file starts and as its work ends, which may
// be before it gets its name.
struct BatchProgress
{
    std::function<void(const QString &source)> started;
    std::function<void(const BatchFileResult &file)> finished;
};

// Saves every source by the options. Outputs are written only inside the output
// folder (or beside each original), under names the batch made, and never through
// a link. A source is never replaced, nor a file this batch wrote, told by the file
// itself, not its name; any other file only under OnClash::Replace, and then
// atomically. Names are handed out in the order of the sources, whichever finishes
// first, so the same batch always names its files alike. A few files are read at
// a time, so memory stays bounded whatever their number and size. Once cancel is
// set no further file starts: the files finished stay, the rest come back
// Cancelled, and no partial file is ever left. The options are expected to have
// passed batchOptionsProblem() and outputPlaceProblem().
BatchResult saveMany(const QList<BatchSource> &sources, const BatchOptions &options, const std::atomic<bool> &cancel,
                     const BatchProgress &progress = {});

#endif
