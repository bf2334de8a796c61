/*
 * Turns a group of combo and spin boxes into shape options and back. An entry's index links
 * everything: the arrays at the top give its value or word, in the order the constructor fills the
 * boxes. show() and applyTo() translate from and to BatchOptions, restore() and remember() from
 * and to settings. boxRule, set through setBoxRule(), decides whether the spin boxes or the ratio
 * shape the box, and showWhatApplies() greys what then has no effect. Greyed controls keep their
 * values, so applyTo() works from boxRule and the indexes, not from what is enabled.
 */
#include "shapechoices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>

#include <algorithm>
#include <iterator>

#include "outputformat.h"

namespace {

// The ratios listed after "As it is", as the command line writes them.
const char *const listedRatios[] = {"1:1", "4:5", "3:2", "4:3", "16:9", "9:16"};
// Entry 0 is Fit, 1 Fill and 2 Pad. The constructor's texts must keep this order, and restore()
// and remember() use the numbers 1 and 2 directly.
const ShapeFit listedFits[] = {ShapeFit::Fit, ShapeFit::Fill, ShapeFit::Pad};
// anchorWords and the constructor's texts follow this order; an anchor added here has to be added
// to both, and the 9 in remember() raised.
const ShapeAnchor listedAnchors[] = {ShapeAnchor::Centre,      ShapeAnchor::Interesting, ShapeAnchor::Top,
                                     ShapeAnchor::Bottom,      ShapeAnchor::Left,        ShapeAnchor::Right,
                                     ShapeAnchor::TopLeft,     ShapeAnchor::TopRight,    ShapeAnchor::BottomLeft,
                                     ShapeAnchor::BottomRight};
// The command line's words for the anchors above, in the same order.
const char *const anchorWords[] = {"centre", "interesting", "top", "bottom", "left", "right",
                                   "top-left", "top-right", "bottom-left", "bottom-right"};
const int listedTurns[] = {0, 90, 180, 270};
const char *const flipWords[] = {"", "h", "v"};
// The bars' colours: none (transparent, or white where the format holds no
// transparency), white, black.
const QColor listedBarColours[] = {QColor(), QColor(Qt::white), QColor(Qt::black)};

// The place of word in words; -1 when it is none of them.
template <typename Words>
int placeOfWord(const Words &words, const QString &word)
{
    int index = 0;
    for (const char *listed : words) {
        if (word == QLatin1String(listed))
            return index;
        ++index;
    }
    // restore() turns this into an entry that exists: it adds 1 for the ratio and takes qMax(0,
    // ...) for the anchor and flip.
    return -1;
}

QSpinBox *sideBox(QWidget *parent, const QString &name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // A side of at least 1 keeps the box from being an empty size, which show() and restore() take
    // as no box given.
    box->setRange(1, largestOutputSide);
    box->setValue(1080);
    box->setSuffix(ShapeChoices::tr(" px"));
    return box;
}

} // namespace

ShapeChoices::ShapeChoices(QWidget *parent) : QGroupBox(tr("Shape"), parent)
{
    setObjectName(QStringLiteral("shapeGroup"));
    ratio = new QComboBox(this);
    ratio->setObjectName(QStringLiteral("shapeRatio"));
    ratio->addItem(tr("As it is"));
    for (const char *listed : listedRatios)
        ratio->addItem(QString::fromLatin1(listed));
    boxWidth = sideBox(this, QStringLiteral("boxWidth"));
    boxHeight = sideBox(this, QStringLiteral("boxHeight"));
    fit = new QComboBox(this);
    fit->setObjectName(QStringLiteral("shapeFit"));
    fit->addItems({tr("Fit inside"), tr("Fill (cut the rest)"), tr("Pad with bars")});
    anchor = new QComboBox(this);
    anchor->setObjectName(QStringLiteral("shapeAnchor"));
    anchor->addItems({tr("Centre"), tr("The interesting part"), tr("Top"), tr("Bottom"), tr("Left"), tr("Right"),
                      tr("Top left"), tr("Top right"), tr("Bottom left"), tr("Bottom right")});
    barColour = new QComboBox(this);
    barColour->setObjectName(QStringLiteral("padColour"));
    barColour->addItems({tr("Transparent, else white"), tr("White"), tr("Black")});
    rotate = new QComboBox(this);
    rotate->setObjectName(QStringLiteral("rotate"));
    rotate->addItems({tr("No turn"), tr("Right (90°)"), tr("Upside down (180°)"), tr("Left (270°)")});
    flip = new QComboBox(this);
    flip->setObjectName(QStringLiteral("flip"));
    flip->addItems({tr("No flip"), tr("Flip horizontally"), tr("Flip vertically")});

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Ratio:"), this), 0, 0);
    layout->addWidget(ratio, 0, 1);
    layout->addWidget(new QLabel(tr("Box:"), this), 0, 2);
    auto *boxRow = new QHBoxLayout;
    boxRow->addWidget(boxWidth);
    boxRow->addWidget(new QLabel(QStringLiteral("×"), this));
    boxRow->addWidget(boxHeight);
    layout->addLayout(boxRow, 0, 3);
    layout->addWidget(fit, 1, 0, 1, 2);
    layout->addWidget(anchor, 1, 2);
    layout->addWidget(barColour, 1, 3);
    layout->addWidget(rotate, 2, 0, 1, 2);
    layout->addWidget(flip, 2, 2);

    for (QComboBox *box : {ratio, fit, anchor, barColour, rotate, flip})
        connect(box, &QComboBox::currentIndexChanged, this, &ShapeChoices::changed);
    for (QSpinBox *box : {boxWidth, boxHeight})
        connect(box, &QSpinBox::valueChanged, this, &ShapeChoices::changed);
    // Connected after changed, so a listener on changed runs before the controls are greyed anew.
    connect(fit, &QComboBox::currentIndexChanged, this, &ShapeChoices::showWhatApplies);
    connect(ratio, &QComboBox::currentIndexChanged, this, &ShapeChoices::showWhatApplies);
    showWhatApplies();
}

void ShapeChoices::setBoxRule(bool isBoxRule)
{
    boxRule = isBoxRule;
    showWhatApplies();
}

void ShapeChoices::showWhatApplies()
{
    ratio->setEnabled(!boxRule);
    boxWidth->setEnabled(boxRule);
    boxHeight->setEnabled(boxRule);
    // Without a box, a picture has nothing to fill or pad.
    const bool hasBox = boxRule || ratio->currentIndex() > 0;
    fit->setEnabled(hasBox);
    // qBound() covers the -1 of a combo box with nothing chosen. Without a box the fit counts as
    // Fit, so anchor and bar colour are both greyed, whatever the fit box shows.
    const ShapeFit chosen = hasBox ? listedFits[qBound(0, fit->currentIndex(), 2)] : ShapeFit::Fit;
    anchor->setEnabled(chosen == ShapeFit::Fill);
    barColour->setEnabled(chosen == ShapeFit::Pad);
}

// Controls that get a new value here emit changed one by one, so a listener may read choices that
// are only partly set.
void ShapeChoices::show(const BatchOptions &options)
{
    const auto placeIn = [](const auto &listed, auto choice) {
        const auto found = std::find(std::begin(listed), std::end(listed), choice);
        return found == std::end(listed) ? 0 : int(found - std::begin(listed));
    };
    // Entry 0 is "As it is", so a ratio's entry is its place plus 1: 4:5 at place 1 selects entry
    // 2. A ratio not listed leaves 0.
    int ratioIndex = 0;
    for (int listed = 0; listed < int(std::size(listedRatios)); ++listed)
        if (parsedRatio(QString::fromLatin1(listedRatios[listed])) == options.shapeRatio)
            ratioIndex = listed + 1;
    ratio->setCurrentIndex(ratioIndex);
    if (!options.box.isEmpty()) {
        boxWidth->setValue(options.box.width());
        boxHeight->setValue(options.box.height());
    }
    fit->setCurrentIndex(placeIn(listedFits, options.shapeFit));
    anchor->setCurrentIndex(placeIn(listedAnchors, options.anchor));
    // An invalid or fully transparent colour gives entry 0. Any other gives at least 1: black is
    // at 2, while red, not listed, comes back from placeIn as 0 and is shown as white.
    barColour->setCurrentIndex(options.padColour.isValid() && options.padColour.alpha() > 0
                                   ? qMax(1, placeIn(listedBarColours, options.padColour))
                                   : 0);
    rotate->setCurrentIndex(placeIn(listedTurns, options.rotate));
    flip->setCurrentIndex(options.flipHorizontal ? 1 : options.flipVertical ? 2 : 0);
    showWhatApplies();
}

void ShapeChoices::applyTo(BatchOptions *options) const
{
    // sizeRule is written for the box rule alone; otherwise the caller's rule stays, and with "As
    // it is" its shapeRatio too.
    if (boxRule) {
        options->sizeRule = SizeRule::Box;
        options->box = QSize(boxWidth->value(), boxHeight->value());
    } else if (ratio->currentIndex() > 0) {
        options->shapeRatio = parsedRatio(QString::fromLatin1(listedRatios[ratio->currentIndex() - 1]));
    }
    // Asks options and not the ratio box, so a ratio that options already held counts as a box as
    // well.
    const bool hasBox = boxRule || !options->shapeRatio.isEmpty();
    options->shapeFit = hasBox ? listedFits[qBound(0, fit->currentIndex(), 2)] : ShapeFit::Fit;
    // Anchor and bar colour are written just for the fit that uses them; else options keep what
    // they had.
    if (options->shapeFit == ShapeFit::Fill)
        options->anchor = listedAnchors[qBound(0, anchor->currentIndex(), int(std::size(listedAnchors)) - 1)];
    if (options->shapeFit == ShapeFit::Pad)
        options->padColour = listedBarColours[qBound(0, barColour->currentIndex(), 2)];
    options->rotate = listedTurns[qBound(0, rotate->currentIndex(), 3)];
    options->flipHorizontal = flip->currentIndex() == 1;
    options->flipVertical = flip->currentIndex() == 2;
}

void ShapeChoices::restore(const QSettings &settings)
{
    // The array lacks "As it is", hence the 1: "16:9" at place 4 gives entry 5, and an unknown
    // word's -1 gives 0.
    ratio->setCurrentIndex(placeOfWord(listedRatios, settings.value(QStringLiteral("shape")).toString()) + 1);
    const QSize box = parsedBox(settings.value(QStringLiteral("box")).toString());
    if (!box.isEmpty()) {
        boxWidth->setValue(box.width());
        boxHeight->setValue(box.height());
    }
    // pad: empty for no bars, "transparent", or the bars' colour.
    const QString pad = settings.value(QStringLiteral("pad")).toString();
    // fill wins over pad if the settings hold both; with neither, the fit is Fit.
    const bool fill = settings.value(QStringLiteral("fill"), false).toBool();
    fit->setCurrentIndex(fill ? 1 : pad.isEmpty() ? 0 : 2);
    anchor->setCurrentIndex(qMax(0, placeOfWord(anchorWords, settings.value(QStringLiteral("anchor")).toString())));
    // The search starts at 1, as entry 0 is what remains when no colour matches. "#000000" is
    // black, entry 2; "transparent" equals neither white nor black and stays at 0.
    int barIndex = 0;
    for (int listed = 1; listed < 3; ++listed)
        if (listedBarColours[listed] == QColor::fromString(pad))
            barIndex = listed;
    barColour->setCurrentIndex(barIndex);
    const int turn = settings.value(QStringLiteral("rotate")).toInt();
    rotate->setCurrentIndex(turn == 90 ? 1 : turn == 180 ? 2 : turn == 270 ? 3 : 0);
    flip->setCurrentIndex(qMax(0, placeOfWord(flipWords, settings.value(QStringLiteral("flip")).toString())));
    showWhatApplies();
}

void ShapeChoices::remember(QSettings &settings) const
{
    // "As it is" is stored as an empty word, since its text is translated; the ratios are shown
    // untranslated, so their text is the word restore() looks for.
    settings.setValue(QStringLiteral("shape"), ratio->currentIndex() > 0 ? ratio->currentText() : QString());
    settings.setValue(QStringLiteral("box"), QStringLiteral("%1x%2").arg(boxWidth->value()).arg(boxHeight->value()));
    settings.setValue(QStringLiteral("fill"), fit->currentIndex() == 1);
    const QColor bars = listedBarColours[qBound(0, barColour->currentIndex(), 2)];
    // Bars are named just when the fit is Pad, so at most one of fill and pad is set. White is
    // stored as "#ffffff"; with another fit the bar colour is not kept.
    settings.setValue(QStringLiteral("pad"), fit->currentIndex() != 2 ? QString()
                                             : bars.isValid()       ? bars.name()
                                                                    : QStringLiteral("transparent"));
    settings.setValue(QStringLiteral("anchor"),
                      QString::fromLatin1(anchorWords[qBound(0, anchor->currentIndex(), 9)]));
    // Stored in degrees, not as an index, since restore() compares with 90, 180 and 270.
    settings.setValue(QStringLiteral("rotate"), listedTurns[qBound(0, rotate->currentIndex(), 3)]);
    settings.setValue(QStringLiteral("flip"), QString::fromLatin1(flipWords[qBound(0, flip->currentIndex(), 2)]));
}
