// fennick-batch's presets: --preset, given once for each output, and --list-presets.
#ifndef FENNICK_PRESETOPTIONS_H
#define FENNICK_PRESETOPTIONS_H

#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>

#include "batchoptions.h"
#include "presets.h"

// Adds --preset and --list-presets to parser.
void describePresetOptions(QCommandLineParser &parser);
// The outputs the command line asks for: one for each --preset, each with the
// other options given changing its choices, or the options alone. On wrong usage
// (an unknown preset, one that cannot be used, outputs whose names clash), nothing
// and the reason.
std::optional<QList<BatchOptions>> outputsFrom(const QCommandLineParser &parser, const PresetStore &store,
                                               QString *problem);
// What --list-presets prints: a line for each preset, "E-mail: shorter side 450, ...".
QString presetListText(const PresetStore &store);

#endif
