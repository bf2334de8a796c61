// fennick-batch's options for a picture's shape, box and turn.
#ifndef FENNICK_SHAPEOPTIONS_H
#define FENNICK_SHAPEOPTIONS_H

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include "batchoptions.h"

// Adds the shape, box and turn options, with their descriptions, to parser.
void describeShapeOptions(QCommandLineParser &parser);
// arguments with --pad=COLOUR given as --pad and the colour apart, as the parser
// takes them: --pad alone pads with transparent or white bars.
QStringList withPadColourApart(const QStringList &arguments);
// Sets the shape, box and turn the command line asks for in options, over what a
// preset set there; on wrong usage, false and the reason. sizeRuleGiven: whether a
// size rule was given too, which replaces a preset's box.
bool takeShapeOptions(const QCommandLineParser &parser, bool sizeRuleGiven, BatchOptions *options, QString *problem);

#endif
