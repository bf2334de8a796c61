// Advice for an option mistyped on fennick-batch's command line: the known option it is nearest to.
#ifndef FENNICK_OPTIONADVICE_H
#define FENNICK_OPTIONADVICE_H

#include <QString>
#include <QStringList>

class QCommandLineParser;

// For the first option of arguments (the program's name first) that parser does not
// know, after it has parsed them: "unknown option --lonegr: did you mean --longer?",
// or for a word after a single dash, which the parser takes as letters,
// "unknown option -resize: did you mean --size?" or "unknown option -frobnicate".
// Empty when every option is known, or when a long one is unknown and near none.
QString mistypedOptionAdvice(const QCommandLineParser &parser, const QStringList &arguments);

// For a problem with the value of a letter option written on to it after one dash,
// as "-frobnicate" gives -f "robnicate": the problem with what the parser made of
// it, "-frobnicate is read as -f robnicate: a long option takes two dashes". The
// problem as it is for any other.
QString withLettersReading(const QCommandLineParser &parser, const QStringList &arguments, const QString &problem);

// The number of single letters written, left out, replaced or two neighbours swapped
// that turn one word into the other (optimal string alignment distance).
int editDistance(const QString &from, const QString &to);

#endif
