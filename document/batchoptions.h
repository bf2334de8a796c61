// Save Many's choices: the size rule, format and quality, names, place and clashes, and their checks.
#ifndef FENNICK_BATCHOPTIONS_H
#define FENNICK_BATCHOPTIONS_H

#include <QColor>
#include <QSize>
#include <QString>

#include "batchshares.h"
#include "encoding.h"
#include "formatpolicy.h"
#include "outputformat.h"
// ShapeFit (how a picture meets the box of its shape) and ShapeAnchor (which part
// Fill keeps) are the image files' own.
#include "shaping.h"

// How a batch sizes each picture, from its upright size. Box: the largest size that
// fits inside BatchOptions::box, keeping the picture's shape.
enum class SizeRule { ShorterSide, LongerSide, Width, Height, Percent, KeepSize, Box };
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
    // For SizeRule::Box: the width and height the picture meets, as shapeFit says
    // (fitted inside it by default).
    QSize box;
    // A picture already smaller than the rule's size is written at its own size.
    bool neverEnlarge = true;
    int quality = 85;
    OutputFormat format = OutputFormat::Jpeg;
    // For OutputFormat::PngPalette: the most colours a file holds.
    int colours = mostPaletteColours;
    // When above 0: each file in the format chosen at the highest quality whose file
    // takes at most this many KB, found as Save Under Size finds it; quality is then
    // not used.
    int underKb = 0;
    // {name} is the source's name less its extension, {width} and {height} the size
    // written, {preset} the preset's name, {format} the format's key ("jpeg", "webp").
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
    // The most memory one file's read and encode may need together: a file that
    // would need more is refused, with the figure, before any of it is spent.
    qint64 maxMemoryBytes = programMemoryBudget;
    // The box each picture meets: of this shape (W:H) sized by the size rule, empty
    // for the picture's own shape; or, with SizeRule::Box, exactly box pixels.
    QSize shapeRatio;
    ShapeFit shapeFit = ShapeFit::Fit;
    ShapeAnchor anchor = ShapeAnchor::Centre;
    // Pad's bars; invalid or transparent: transparent where the format holds
    // transparency, else white.
    QColor padColour;
    // After the photo's own orientation: degrees clockwise (0, 90, 180, 270), then the flips.
    int rotate = 0;
    bool flipHorizontal = false;
    bool flipVertical = false;
    // For lossless: a turn that would move a partial edge block cuts that edge off
    // instead of leaving the file unsaved.
    bool trimEdges = false;
    // The preset these choices came from, for the name pattern and the results; empty
    // when they were chosen one by one.
    QString presetName;
    // The share of the sources this run writes, where several runs share one list;
    // every run names the files of the whole list alike (batchnameplan.h).
    BatchShare share;
    // At most this many files at once, one core each; 0 for every core busy, with
    // two small files or one larger on each.
    int jobs = 0;
    // Every file made and named as the run would, but nothing written, no folder made.
    bool dryRun = false;
};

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

#endif
