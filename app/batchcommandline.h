// fennick-batch's options: their descriptions for --help, and the batch they ask for.
#ifndef FENNICK_BATCHCOMMANDLINE_H
#define FENNICK_BATCHCOMMANDLINE_H

#include <QCommandLineParser>
#include <QString>

#include <optional>

#include "batchoptions.h"

// Adds every option, with its description, to parser.
void describeOptions(QCommandLineParser &parser);
// The options the command line asks for over base, a preset's choices, of which it
// changes only those it gives; placed says whether base names where to save, which
// -o then changes. On wrong usage, nothing and the reason.
std::optional<BatchOptions> optionsFrom(const QCommandLineParser &parser, QString *problem,
                                        const BatchOptions &base = BatchOptions(), bool placed = false);

#endif
