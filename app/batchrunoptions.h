// fennick-batch's options of how it runs, beside what it makes: JSON lines, a list of files, shares, files at once, a dry run.
#ifndef FENNICK_BATCHRUNOPTIONS_H
#define FENNICK_BATCHRUNOPTIONS_H

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

#include "batchoptions.h"

// How the results are printed.
struct BatchPrinting
{
    bool json = false;  // one JSON object a line on standard output
    bool quiet = false; // no lines for people
};

// Adds these options, with their descriptions, to parser.
void describeRunOptions(QCommandLineParser &parser);
// Sets the share, the files at once and the dry run the command line asks for in
// options; on wrong usage, false and the reason.
bool runOptionsFrom(const QCommandLineParser &parser, BatchOptions *options, QString *problem);
// Whether the command line names a list of files (--files-from).
bool namesAList(const QCommandLineParser &parser);
BatchPrinting printingFrom(const QCommandLineParser &parser);

// The names of the files and folders in the list the command line names, by their
// own bytes, as the command line's are taken: empty without a list; nothing, and
// why, when the list cannot be read.
std::optional<QList<QByteArray>> namesInList(const QCommandLineParser &parser, QString *problem);
// The names in list, each ended by separator (the last perhaps not); empty names left out.
QList<QByteArray> namesListed(const QByteArray &list, char separator);

#endif
