/*
 * Turns the command line's shape, box, fit and turn options into fields of a BatchOptions, over
 * the values it already holds. The options are declared to the parser first, the arguments go
 * through withPadColourApart before they are parsed, and takeShapeOptions then reads the result.
 * Its three steps run as box, fit, turn and stop at the first that fails, leaving the reason in
 * problem. The order matters, since the fit is checked against the ratio and box that the first
 * step settled. A failure can leave options partly changed.
 */
#include "shapeoptions.h"

#include <QColor>
#include <QCoreApplication>

#include <utility>

#include "batchshapes.h"

namespace {

// The translators' context of the command line's texts.
struct Text
{
    // Gives Text a static tr() that looks its texts up under BatchCommand, so that functions
    // outside any class can translate.
    Q_DECLARE_TR_FUNCTIONS(BatchCommand)
};

// One name for the declaration, the rewriting of --pad=COLOUR and the reading of the colour, which
// must agree for the colour to arrive.
const QString padColourOption = QStringLiteral("pad-colour");

// Parsing, the help text and the error text all read this table, so a new word needs a row here
// and nothing else in this code.
const std::pair<const char *, ShapeAnchor> anchorWords[] = {
    {"centre", ShapeAnchor::Centre},
    {"top", ShapeAnchor::Top},
    {"bottom", ShapeAnchor::Bottom},
    {"left", ShapeAnchor::Left},
    {"right", ShapeAnchor::Right},
    {"top-left", ShapeAnchor::TopLeft},
    {"top-right", ShapeAnchor::TopRight},
    {"bottom-left", ShapeAnchor::BottomLeft},
    {"bottom-right", ShapeAnchor::BottomRight},
    {"interesting", ShapeAnchor::Interesting},
};

// The bars suit the error text; the help replaces them with commas, which works as long as no word
// holds a bar itself.
QString anchorList()
{
    QStringList words;
    for (const auto &[word, anchor] : anchorWords)
        words << QString::fromLatin1(word);
    return words.join(QLatin1Char('|'));
}

// A rotation given replaces the one in options, while --flip and --trim only switch things on:
// nothing here clears a flip or trim a preset set.
bool takeTurn(const QCommandLineParser &parser, BatchOptions *options, QString *problem)
{
    if (parser.isSet(QStringLiteral("rotate"))) {
        const QString given = parser.value(QStringLiteral("rotate"));
        // The text itself is compared, so "090" and "+90" are refused too, and toInt() below
        // cannot fail.
        if (given != QStringLiteral("90") && given != QStringLiteral("180") && given != QStringLiteral("270")) {
            *problem = Text::tr("--rotate takes 90, 180 or 270, not \"%1\"").arg(given);
            return false;
        }
        options->rotate = given.toInt();
    }
    // values() gives each use of the option, so --flip h --flip v sets both flips. Giving h twice
    // is the same as giving it once, not a flip back.
    for (const QString &flip : parser.values(QStringLiteral("flip"))) {
        if (flip == QStringLiteral("h")) {
            options->flipHorizontal = true;
        } else if (flip == QStringLiteral("v")) {
            options->flipVertical = true;
        } else {
            *problem = Text::tr("--flip takes h or v, not \"%1\"").arg(flip);
            return false;
        }
    }
    options->trimEdges = options->trimEdges || parser.isSet(QStringLiteral("trim"));
    // Reads options->lossless, so that must be settled before this runs. A preset's own trim is
    // not questioned, only a --trim given here.
    if (parser.isSet(QStringLiteral("trim")) && !options->lossless) {
        *problem = Text::tr("--trim is for turns without loss: give it with --lossless");
        return false;
    }
    return true;
}

// Expects options->sizeRule to hold the command line's size rule already when sizeRuleGiven is
// true; that is how a --size WxH is told from a box the preset left.
bool takeBox(const QCommandLineParser &parser, bool sizeRuleGiven, BatchOptions *options, QString *problem)
{
    // What the command line gives replaces a preset's box, ratio or size rule; --size
    // WxH is a box too, which a fill or pad meets.
    const bool boxAsSize = options->sizeRule == SizeRule::Box && sizeRuleGiven;
    // Over a preset's box of 1080x1080, --shape 4:5 empties the box and puts the default size rule
    // back, so that the ratio has a rule to size it. With another size rule given, sizeRule is no
    // longer Box and stays as given; only the old box goes.
    if ((sizeRuleGiven && !boxAsSize) || parser.isSet(QStringLiteral("shape"))) {
        options->box = QSize();
        if (options->sizeRule == SizeRule::Box)
            options->sizeRule = BatchOptions().sizeRule;
    }
    if (parser.isSet(QStringLiteral("shape"))) {
        const QString given = parser.value(QStringLiteral("shape"));
        options->shapeRatio = parsedRatio(given);
        // QSize counts as empty when either side is zero or less, so an empty ratio stands for
        // wrong input.
        if (options->shapeRatio.isEmpty()) {
            *problem = Text::tr("--shape takes a ratio W:H of whole numbers, such as 4:5, not \"%1\"").arg(given);
            return false;
        }
    }
    if (parser.isSet(QStringLiteral("box"))) {
        const QString given = parser.value(QStringLiteral("box"));
        options->box = parsedBox(given);
        if (options->box.isEmpty()) {
            *problem = Text::tr("--box takes a size WxH in pixels, such as 1080x1080, not \"%1\"").arg(given);
            return false;
        }
        // Comes after the parsing, so a malformed --box is told as such even where --shape was
        // given too.
        if (sizeRuleGiven || parser.isSet(QStringLiteral("shape"))) {
            *problem = Text::tr("--box is a size and a shape of its own: give no other size or --shape with it");
            return false;
        }
        // A preset's ratio must go, or it would stand beside the exact box.
        options->shapeRatio = QSize();
        options->sizeRule = SizeRule::Box;
    }
    return true;
}

// Runs after takeBox, whose ratio or box it relies on, and needs options->lossless settled.
bool takeFit(const QCommandLineParser &parser, BatchOptions *options, QString *problem)
{
    const bool fill = parser.isSet(QStringLiteral("fill"));
    const bool pad = parser.isSet(QStringLiteral("pad"));
    if (fill && pad) {
        *problem = Text::tr("give --fill or --pad, not both");
        return false;
    }
    // Looks at options, not at the parser, so --fill alone is enough over a preset that has a
    // ratio or a box.
    if ((fill || pad) && options->shapeRatio.isEmpty() && !batchHasBox(*options)) {
        *problem = Text::tr("--%1 needs a shape to fill: give --shape W:H or --box WxH")
                       .arg(fill ? QStringLiteral("fill") : QStringLiteral("pad"));
        return false;
    }
    if (pad && options->lossless) {
        *problem = Text::tr("--pad adds pixels and cannot be --lossless");
        return false;
    }
    // With neither given, the preset's fit stays.
    if (fill || pad)
        options->shapeFit = fill ? ShapeFit::Fill : ShapeFit::Pad;
    if (parser.isSet(padColourOption)) {
        const QString given = parser.value(padColourOption);
        options->padColour = QColor::fromString(given);
        if (!options->padColour.isValid()) {
            *problem = Text::tr("--pad takes a colour, such as white or #202020, not \"%1\"").arg(given);
            return false;
        }
    }
    if (parser.isSet(QStringLiteral("anchor"))) {
        const QString given = parser.value(QStringLiteral("anchor"));
        bool known = false;
        for (const auto &[word, anchor] : anchorWords) {
            if (given == QLatin1String(word)) {
                options->anchor = anchor;
                known = true;
            }
        }
        if (!known) {
            *problem = Text::tr("--anchor takes one of %1, not \"%2\"").arg(anchorList(), given);
            return false;
        }
        // Tests the fit as settled above, so --anchor is also taken over a preset that fills,
        // without --fill on the command line.
        if (options->shapeFit != ShapeFit::Fill) {
            *problem = Text::tr("--anchor says where --fill cuts: give it with --fill");
            return false;
        }
    }
    return true;
}

} // namespace

// Must run before the parser parses. The names are those the functions above ask for; the parser
// warns about a name it was not told of and reports it as not set.
void describeShapeOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("shape"),
                      Text::tr("A box of ratio W:H (such as 1:1, 4:5 or 16:9) sized by the size rule; the picture "
                               "fits inside it, or fills or pads it."),
                      QStringLiteral("W:H")});
    parser.addOption({QStringLiteral("box"),
                      Text::tr("A box of exactly W x H pixels in place of the size rule; the picture fits inside "
                               "it, or fills or pads it."),
                      QStringLiteral("WxH")});
    parser.addOption({QStringLiteral("fill"), Text::tr("Cover the box, cutting what is outside it.")});
    parser.addOption({QStringLiteral("pad"),
                      Text::tr("The whole picture, centred, with bars filling the box: transparent where the "
                               "format holds transparency, else white; --pad=COLOUR gives bars of that colour "
                               "(a name or #rrggbb).")});
    // Kept out of the help because --pad's own text explains the colour. The value name is what
    // makes the parser expect a value.
    QCommandLineOption padColour(padColourOption);
    padColour.setValueName(QStringLiteral("COLOUR"));
    padColour.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(padColour);
    parser.addOption({QStringLiteral("anchor"),
                      Text::tr("Where --fill cuts, by the part kept: %1 (centre is the default; interesting is "
                               "the part the eye goes to first).")
                          .arg(anchorList().replace(QLatin1Char('|'), QStringLiteral(", "))),
                      Text::tr("WHERE")});
    parser.addOption({QStringLiteral("rotate"),
                      Text::tr("Turn each picture clockwise by 90, 180 or 270 degrees, after its own orientation."),
                      QStringLiteral("90|180|270")});
    parser.addOption({QStringLiteral("trim"),
                      Text::tr("With --lossless: where a turn would move a partial block at a JPEG's right or "
                               "bottom edge, cut that edge off; without it, such a file is not saved.")});
    parser.addOption({QStringLiteral("flip"),
                      Text::tr("Flip each picture horizontally (h) or vertically (v), after turning it."),
                      QStringLiteral("h|v")});
}

// The parser refuses a value on an option declared without one, and an option declared with one
// would take the next word, so plain --pad before a file would swallow the file. Hence the split:
// --pad=white a.jpg becomes --pad --pad-colour=white a.jpg.
QStringList withPadColourApart(const QStringList &arguments)
{
    QStringList apart;
    const QString padWithColour = QStringLiteral("--pad=");
    bool files = false;
    for (const QString &argument : arguments) {
        // Past "--", every word is a file.
        files = files || argument == QStringLiteral("--");
        if (files || !argument.startsWith(padWithColour)) {
            apart << argument;
            continue;
        }
        apart << QStringLiteral("--pad") << QStringLiteral("--") + padColourOption + QLatin1Char('=')
                                                 + argument.mid(padWithColour.size());
    }
    return apart;
}

bool takeShapeOptions(const QCommandLineParser &parser, bool sizeRuleGiven, BatchOptions *options, QString *problem)
{
    return takeBox(parser, sizeRuleGiven, options, problem) && takeFit(parser, options, problem)
           && takeTurn(parser, options, problem);
}
