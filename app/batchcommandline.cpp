// fennick-batch's options, and the batch options they make.
#include "batchcommandline.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <initializer_list>

#include "batchrunoptions.h"
#include "equallook.h"
#include "sizetexts.h"

namespace {

// The translators' context of this file's texts.
struct Text
{
    // Gives the struct a static tr() in the BatchCommand context, so the functions below, which
    // belong to no QObject, can translate. The context named in the QT_TRANSLATE_NOOP entries has
    // to stay the same as this one, or their texts are looked up in vain.
    Q_DECLARE_TR_FUNCTIONS(BatchCommand)
};

// One option that sets the size by a single number, such as --width 800.
struct SizeOption
{
    // The long name, without dashes; namesOf() adds a one-letter form where shortForms has one.
    const char *name;
    SizeRule rule;
    // Kept untranslated: the table is filled before main() installs the translations, so
    // describeOptions() calls tr() on it later.
    const char *description;
};

// Read twice, by describeOptions() to declare the options and by optionsFrom() to take their
// values, so a new row is enough for both. The message about giving only one size option lists the
// names by hand and has to follow.
const SizeOption sizeOptions[] = {
    {"shorter", SizeRule::ShorterSide, QT_TRANSLATE_NOOP("BatchCommand", "Shorter side N pixels (the default, 450).")},
    {"longer", SizeRule::LongerSide, QT_TRANSLATE_NOOP("BatchCommand", "Longer side N pixels.")},
    {"width", SizeRule::Width, QT_TRANSLATE_NOOP("BatchCommand", "Width N pixels.")},
    {"height", SizeRule::Height, QT_TRANSLATE_NOOP("BatchCommand", "Height N pixels.")},
    {"percent", SizeRule::Percent, QT_TRANSLATE_NOOP("BatchCommand", "P percent of the original, 1 to 100.")},
};

// The one-letter forms of the options used most, as other image tools spell them.
const std::pair<const char *, const char *> shortForms[] = {
    {"quality", "q"}, {"width", "w"}, {"format", "f"}, {"longer", "l"}};

// An option's names: its one-letter form, when it has one, and its long name.
QStringList namesOf(const char *name)
{
    // "width" gives w and width, "height" only height. The parser treats all the names of an
    // option as one, so the code that reads it asks for the long name and finds -w too.
    QStringList names;
    for (const auto &[longName, shortName] : shortForms)
        if (qstrcmp(longName, name) == 0)
            names << QString::fromLatin1(shortName);
    return names << QString::fromLatin1(name);
}

// The text as a decimal int, or nothing when it is empty, has a fraction or other characters, or
// does not fit an int. Negative numbers pass: "-5" gives -5, so each caller, or a later check, has
// to see to the range.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Sets *chosen to the choice an option's word names, or leaves it when no word is
// given; false for a word that names none.
template <typename Choice>
bool chooseFrom(const QCommandLineParser &parser, const QString &option,
                const std::initializer_list<std::pair<QString, Choice>> &words, Choice *chosen)
{
    // An option not given has an empty value here, so the choice already in *chosen, perhaps a
    // preset's, stays.
    const QString given = parser.value(option);
    if (given.isEmpty())
        return true;
    for (const auto &[word, choice] : words) {
        // The match is exact, case included: "Skip" is refused where "skip" is taken.
        if (given == word) {
            *chosen = choice;
            return true;
        }
    }
    return false;
}

// "50%" as "50": a percentage may be written with its sign.
QString withoutPercentSign(const QString &text)
{
    // Takes off one sign at most: "50%%" becomes "50%", which wholeNumber() then refuses.
    return text.endsWith(QLatin1Char('%')) ? text.chopped(1) : text;
}

void describeSizeBoxOption(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("size"),
                      Text::tr("Fit each picture inside W by H pixels, keeping its shape; or P% of the original."),
                      Text::tr("WxH")});
}

// --size WxH fits the picture inside the box; --size P% is --percent P. Counted
// among the size rules; false, with the reason, for a size that is neither.
bool sizeBoxFrom(const QCommandLineParser &parser, BatchOptions *options, int *sizeRules, QString *problem)
{
    // Both forms are read from this one value: "50%" ends as the Percent rule with 50, "800x600"
    // as the Box rule with 800 by 600.
    const QString given = parser.value(QStringLiteral("size"));
    if (!parser.isSet(QStringLiteral("size")))
        return true;
    // Counted here so that --size together with --width, or even --size 50% with --percent 50, is
    // refused by optionsFrom() as two size rules.
    ++*sizeRules;
    if (given.endsWith(QLatin1Char('%'))) {
        // A percentage that is no whole number, such as "half%", falls through to the pattern
        // below, which cannot match a text ending in a percent sign, and so gets the same message.
        if (const std::optional<int> percent = wholeNumber(withoutPercentSign(given))) {
            options->sizeRule = SizeRule::Percent;
            options->sizeValue = *percent;
            return true;
        }
    }
    // Takes the multiplication sign as well as the letter x in either case. The anchors refuse
    // anything around the two numbers, signs and spaces included.
    static const QRegularExpression box(QStringLiteral("^(\\d+)[x×X](\\d+)$"));
    const QRegularExpressionMatch match = box.match(given);
    // Without a match the captures are empty and give nothing. With one, a side can still be
    // missing: the digits of "99999999999x600" match, but the width is too large for an int.
    const std::optional<int> width = wholeNumber(match.captured(1)), height = wholeNumber(match.captured(2));
    if (!match.hasMatch() || !width || !height) {
        *problem = Text::tr("--size takes a width and height, such as 800x600, or a percentage, not \"%1\"").arg(given);
        return false;
    }
    options->sizeRule = SizeRule::Box;
    options->box = QSize(*width, *height);
    return true;
}

void describeQualityOptions(QCommandLineParser &parser)
{
    parser.addOption({namesOf("quality"),
                      Text::tr("Quality Q, 0 to 100 (the default, 85): the look of JPEG at quality Q, in any "
                               "format."),
                      QStringLiteral("Q")});
    // With no value name this is a plain switch. It changes nothing in the number itself, only
    // whether qualityOnItsScale() converts it.
    parser.addOption({QStringLiteral("quality-as-is"),
                      Text::tr("Take Q on the chosen format's own scale instead.")});
}

// The quality for the encoder: --quality, or the default, is the look of JPEG at it,
// made the format's own quality, unless --quality-as-is says it is that already. A
// preset's own quality, like Save Many's, is on its format's scale already. A quality
// outside 0 to 100 is left for the options' check to refuse.
int qualityOnItsScale(const QCommandLineParser &parser, const BatchOptions &options)
{
    // True for a --quality given, preset or not, and for the default when there is no preset. With
    // --preset and no --quality it is false, and the preset's number goes through unchanged.
    const bool asLook = parser.isSet(QStringLiteral("quality")) || !parser.isSet(QStringLiteral("preset"));
    // The range test keeps a number such as 150 away from the conversion, which might otherwise
    // turn it into one that passes the later check.
    if (!asLook || parser.isSet(QStringLiteral("quality-as-is")) || options.quality < 0 || options.quality > 100)
        return options.quality;
    return qualityForJpegLook(options.format, options.quality);
}

void describeBesideOption(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("beside"),
                      Text::tr("Write each file beside its original, instead of into -o DIR, under a --name pattern "
                               "other than {name}, such as {name}-small.")});
}

// Into the output folder -o names, or beside each original; placed says whether
// options, from a preset, name a place already, which either changes.
bool placeFrom(const QCommandLineParser &parser, BatchOptions *options, bool placed, QString *problem)
{
    // With --beside the preset's folder is dropped as well as its place, so no output folder is
    // left over in the options.
    if (parser.isSet(QStringLiteral("beside"))) {
        if (parser.isSet(QStringLiteral("o"))) {
            *problem = Text::tr("give -o DIR or --beside, not both");
            return false;
        }
        options->place = OutputPlace::BesideEachOriginal;
        options->outputFolder.clear();
        // Compared with a default-made BatchOptions, so the test follows the default pattern if
        // that changes. The pattern has to be final by now, which is why optionsFrom() reads
        // --name before it calls this. A besideFolder from the preset lets the plain pattern
        // through, as the files then go under that folder.
        if (options->besideFolder.isEmpty() && options->namePattern == BatchOptions().namePattern) {
            *problem = Text::tr("--beside would write over each original: give a --name pattern other than {name}, "
                                "such as {name}-small");
            return false;
        }
        return true;
    }
    // The option is declared as both o and output, so this finds --output too. It also turns a
    // preset that saves beside each original back to one folder.
    if (parser.isSet(QStringLiteral("o"))) {
        options->place = OutputPlace::OneFolder;
        options->outputFolder = parser.value(QStringLiteral("o"));
    } else if (!placed) {
        // No one has named a place, so a folder found in the base options is not used unasked: it
        // is emptied, and the check below then asks for -o when the place is one folder.
        options->outputFolder.clear();
    }
    if (options->place == OutputPlace::OneFolder && options->outputFolder.isEmpty()) {
        *problem = Text::tr("give the output folder with -o DIR, or --beside");
        return false;
    }
    return true;
}

void describeMemoryOption(QCommandLineParser &parser)
{
    // The default is put into the text from programMemoryBudget, so the help follows the constant.
    // The units named here are the powers of 1000 that byteCount() multiplies by.
    parser.addOption({QStringLiteral("max-memory"),
                      Text::tr("The most memory one file may need, read and encoded, as N bytes or with K, M or G for "
                               "thousands, millions or billions (the default, %1). A file that needs more is not "
                               "saved, and its line says how much it needs.")
                          .arg(byteSizeText(programMemoryBudget)),
                      QStringLiteral("N")});
}

// A size in bytes, "512M" or "2G" as a person writes it; nothing for anything else.
std::optional<qint64> byteCount(const QString &text)
{
    // A number with an optional fraction, then an optional unit and an optional B, in either case:
    // "1.5G", "512 mb" and "100b" match, while "1KiB", "-5M" and ".5G" do not.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)\\s*([kmg]?)b?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString unit = match.captured(2).toLower();
    // Decimal units: "1.5G" is 1.5 times 1e9, so 1500000000 bytes. No unit means bytes.
    const double scale = unit == "k" ? 1e3 : unit == "m" ? 1e6 : unit == "g" ? 1e9 : 1;
    const double bytes = match.captured(1).toDouble() * scale;
    // The upper limit is far inside what a qint64 holds, so the cast below cannot overflow. The
    // lower one refuses 0 and "0.5", though "0.5K" is 500 and passes.
    if (bytes < 1 || bytes > 1e15)
        return std::nullopt;
    // Any part of a byte left over is cut off, not rounded.
    return qint64(bytes);
}

bool readMemoryOption(const QCommandLineParser &parser, BatchOptions *options, QString *problem)
{
    // Without the option the limit already in options stays, whether a preset's or the default.
    if (!parser.isSet(QStringLiteral("max-memory")))
        return true;
    const std::optional<qint64> bytes = byteCount(parser.value(QStringLiteral("max-memory")));
    if (!bytes) {
        *problem = Text::tr("--max-memory takes a size such as 512M or 4G, not \"%1\"")
                       .arg(parser.value(QStringLiteral("max-memory")));
        return false;
    }
    options->maxMemoryBytes = *bytes;
    return true;
}

} // namespace

// Only declares the options; what they mean together, and which exclude each other, is decided in
// optionsFrom(). The names here and the names asked for there have to agree, since the parser
// knows an option by its name alone.
void describeOptions(QCommandLineParser &parser)
{
    // The exit statuses told here are the constants in batchmain.cpp, so the two have to change
    // together.
    parser.setApplicationDescription(
        Text::tr("Saves image files smaller, as JPEG, WebP, AVIF, JPEG XL or PNG files, as Fennick's Save Many does. "
                 "Prints one line per file, then the totals. Exit status: 0 when every file was saved, 1 when some "
                 "were not, 2 for wrong usage."));
    parser.addHelpOption();
    parser.addVersionOption();
    // The third text, P or N, is the value's name in the help, and its presence is also what makes
    // the parser expect a value after the option.
    for (const SizeOption &size : sizeOptions)
        parser.addOption({namesOf(size.name), Text::tr(size.description),
                          size.rule == SizeRule::Percent ? QStringLiteral("P") : QStringLiteral("N")});
    describeSizeBoxOption(parser);
    describeQualityOptions(parser);
    parser.addOption({QStringLiteral("under-kb"),
                      Text::tr("Each file at the highest quality that keeps it under N KB, as Save Under Size does."),
                      QStringLiteral("N")});
    parser.addOption({namesOf("format"), Text::tr("The file format: jpeg (the default), webp, avif, jxl or png."),
                      QStringLiteral("jpeg|webp|avif|jxl|png")});
    parser.addOption({QStringLiteral("colours"),
                      Text::tr("With --format png: PNG with reduced colours, at most N of them, 2 to 256, at the "
                               "quality given."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("enlarge"), Text::tr("Enlarge a picture smaller than the size asked; without it, "
                                                          "such a picture is written at its own size.")});
    // Once needed to keep a picture's size, now the default; still taken, so that
    // scripts written for it go on working.
    QCommandLineOption neverEnlarge(QStringLiteral("never-enlarge"));
    // Left out of the help but still parsed, so optionsFrom() can see it and refuse it beside
    // --enlarge.
    neverEnlarge.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(neverEnlarge);
    parser.addOption({QStringLiteral("name"),
                      Text::tr("Output name, less the format's extension: {name} is the source's name less its "
                               "extension, {width} and {height} the size written, {preset} the preset's name, {format} the "
                               "format's key (the default, {name})."),
                      Text::tr("PATTERN")});
    parser.addOption({QStringLiteral("keep-subfolders"),
                      Text::tr("Files found in a folder keep their path below it under the output folder.")});
    parser.addOption({QStringLiteral("on-clash"),
                      Text::tr("When a name is taken: number (add \" (2)\", the default), skip, or replace. A source is "
                         "never replaced."),
                      QStringLiteral("number|skip|replace")});
    parser.addOption({QStringLiteral("lossless"),
                      Text::tr("Keep every pixel: JPEG and PNG files coded again at their own size, smaller; with "
                               "--format jxl, JPEG files as JPEG XL files that rebuild them exactly.")});
    parser.addOption({QStringLiteral("if-larger"),
                      Text::tr("When the new file is not smaller: copy the original (the default; a JPEG or PNG "
                               "with its metadata taken out as from any file saved, never its location; the new "
                               "file for other formats), skip, or save it anyway."),
                      QStringLiteral("copy|skip|save")});
    describeMemoryOption(parser);
    parser.addOption({QStringLiteral("remove-metadata"), Text::tr("Keep no metadata at all.")});
    parser.addOption({QStringLiteral("date-now"),
                      Text::tr("Date each file written as now, not as its original was last modified.")});
    // Two names for one option; placeFrom() asks for "o" and gets the value whichever was typed.
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      Text::tr("The output folder, made when missing once a file is saved into it."), Text::tr("DIR")});
    describeBesideOption(parser);
    parser.addOption({QStringLiteral("verbose"),
                      Text::tr("Under a file not saved, the image engine's own words about it.")});
    parser.addPositionalArgument(Text::tr("files"), Text::tr("Image files, and folders of them."),
                                 Text::tr("FILE|FOLDER..."));
}

std::optional<BatchOptions> optionsFrom(const QCommandLineParser &parser, QString *problem, const BatchOptions &base,
                                        bool placed)
{
    // Everything is changed in this copy, so base stays as it was, and a return on wrong usage
    // leaves no half-made options behind.
    BatchOptions options = base;
    int sizeRules = 0;
    for (const SizeOption &size : sizeOptions) {
        const QString name = QString::fromLatin1(size.name);
        // A size option not given leaves the preset's rule and value alone.
        if (!parser.isSet(name))
            continue;
        ++sizeRules;
        // Only --percent may carry the sign: "--percent 50%" is 50, while "--width 50%" is refused
        // as no whole number.
        const std::optional<int> value =
            wholeNumber(size.rule == SizeRule::Percent ? withoutPercentSign(parser.value(name)) : parser.value(name));
        if (!value) {
            *problem = Text::tr("--%1 takes a whole number, not \"%2\"").arg(name, parser.value(name));
            return std::nullopt;
        }
        // With two size options given the later row overwrites the earlier, which does no harm as
        // the count below then refuses the command line.
        options.sizeRule = size.rule;
        options.sizeValue = *value;
    }
    if (!sizeBoxFrom(parser, &options, &sizeRules, problem))
        return std::nullopt;
    // Tested after --size as well, so that all six options are counted together.
    if (sizeRules > 1) {
        *problem = Text::tr("give one of --shorter, --longer, --width, --height, --percent and --size");
        return std::nullopt;
    }
    // Only a clash on the command line itself is refused. Against a preset the given option wins,
    // as the next step shows for --quality.
    if (parser.isSet(QStringLiteral("quality")) && parser.isSet(QStringLiteral("under-kb"))) {
        *problem = Text::tr("give --quality or --under-kb, not both");
        return std::nullopt;
    }
    // A quality given is used in place of a preset's size in KB.
    if (parser.isSet(QStringLiteral("quality")))
        options.underKb = 0;
    // The two options differ only in the field they fill, so each name is paired with a pointer
    // into options and both go through the same reading.
    for (const auto &[name, target] : {std::pair{QStringLiteral("quality"), &options.quality},
                                       std::pair{QStringLiteral("under-kb"), &options.underKb}}) {
        if (!parser.isSet(name))
            continue;
        const std::optional<int> value = wholeNumber(parser.value(name));
        // For --under-kb 0 is refused because 0 in underKb stands for no limit in KB. A quality
        // outside 0 to 100 passes here and goes on to batchOptionsProblem().
        if (!value || (name == QStringLiteral("under-kb") && *value < 1)) {
            *problem = Text::tr("--%1 takes a whole number, not \"%2\"").arg(name, parser.value(name));
            return std::nullopt;
        }
        *target = *value;
    }
    if (parser.isSet(QStringLiteral("format"))) {
        // Read before the colours, the lossless check and the quality conversion, all of which
        // depend on the format.
        const std::optional<OutputFormat> format = outputFormatFromKey(parser.value(QStringLiteral("format")));
        // PNG with reduced colours is asked for by --colours.
        if (!format || format == OutputFormat::PngPalette) {
            *problem = Text::tr("--format takes jpeg, webp, avif, jxl or png, not \"%1\"").arg(parser.value(QStringLiteral("format")));
            return std::nullopt;
        }
        options.format = *format;
    }
    // Three checks come before the format is changed: the number, then --format png on the command
    // line itself, since a PNG format from a preset is not enough, then no --under-kb. "--format
    // png --colours 64" ends as PngPalette with 64 colours.
    if (parser.isSet(QStringLiteral("colours"))) {
        const QString given = parser.value(QStringLiteral("colours"));
        const std::optional<int> colours = wholeNumber(given);
        if (!colours || *colours < fewestPaletteColours || *colours > mostPaletteColours) {
            *problem = Text::tr("--colours takes a number from %1 to %2, not \"%3\"")
                           .arg(fewestPaletteColours)
                           .arg(mostPaletteColours)
                           .arg(given);
            return std::nullopt;
        }
        if (!parser.isSet(QStringLiteral("format")) || options.format != OutputFormat::Png) {
            *problem = Text::tr("--colours is for PNG files: give it with --format png");
            return std::nullopt;
        }
        if (parser.isSet(QStringLiteral("under-kb"))) {
            *problem = Text::tr("give --colours or --under-kb, not both");
            return std::nullopt;
        }
        // Set only now, as the test above needs to see plain Png.
        options.format = OutputFormat::PngPalette;
        options.colours = *colours;
    }
    if (parser.isSet(QStringLiteral("enlarge")) && parser.isSet(QStringLiteral("never-enlarge"))) {
        *problem = Text::tr("give --enlarge or --never-enlarge, not both");
        return std::nullopt;
    }
    // With neither option the preset's choice stays. With one, --enlarge gives false and
    // --never-enlarge true, as both together were refused above.
    if (parser.isSet(QStringLiteral("enlarge")) || parser.isSet(QStringLiteral("never-enlarge")))
        options.neverEnlarge = !parser.isSet(QStringLiteral("enlarge"));
    if (parser.isSet(QStringLiteral("name")))
        options.namePattern = parser.value(QStringLiteral("name"));
    // The option can only turn this on; a preset that keeps subfolders goes on keeping them.
    options.keepSubfolders = options.keepSubfolders || parser.isSet(QStringLiteral("keep-subfolders"));
    if (!chooseFrom(parser, QStringLiteral("on-clash"),
                    {{QStringLiteral("number"), OnClash::AddNumber}, {QStringLiteral("skip"), OnClash::Skip},
                     {QStringLiteral("replace"), OnClash::Replace}},
                    &options.onClash)) {
        *problem = Text::tr("--on-clash takes number, skip or replace, not \"%1\"")
                       .arg(parser.value(QStringLiteral("on-clash")));
        return std::nullopt;
    }
    // A size or a quality given makes a lossless preset's output scaled.
    const bool scaledAsked =
        sizeRules > 0 || parser.isSet(QStringLiteral("quality")) || parser.isSet(QStringLiteral("under-kb"));
    // A lossless preset with --width 800 becomes an ordinary scaled save, but --lossless typed
    // with --width 800 stays lossless and is refused just below.
    options.lossless = parser.isSet(QStringLiteral("lossless")) || (options.lossless && !scaledAsked);
    if (options.lossless && (sizeRules > 0 || parser.isSet(QStringLiteral("quality"))
                             || parser.isSet(QStringLiteral("under-kb")))) {
        *problem = Text::tr("--lossless keeps each picture's size and quality: give no size, --quality or --under-kb");
        return std::nullopt;
    }
    // Only a --format typed here is tested, not one that came with the preset. --colours has made
    // the format PngPalette by now, so it is refused with lossless output too.
    if (options.lossless && parser.isSet(QStringLiteral("format")) && options.format != OutputFormat::JpegXl) {
        *problem = Text::tr("--lossless writes JPEG and PNG files as they are, or JPEG XL with --format jxl");
        return std::nullopt;
    }
    if (!chooseFrom(parser, QStringLiteral("if-larger"),
                    {{QStringLiteral("copy"), IfLarger::CopyOriginal}, {QStringLiteral("skip"), IfLarger::Skip},
                     {QStringLiteral("save"), IfLarger::SaveAnyway}},
                    &options.ifLarger)) {
        *problem = Text::tr("--if-larger takes copy, skip or save, not \"%1\"")
                       .arg(parser.value(QStringLiteral("if-larger")));
        return std::nullopt;
    }
    // The function has set the reason already when it returns false, as the other helpers called
    // here do.
    if (!readMemoryOption(parser, &options, problem))
        return std::nullopt;
    if (parser.isSet(QStringLiteral("remove-metadata")))
        options.metadata = MetadataPolicy::RemoveAll;
    if (parser.isSet(QStringLiteral("date-now")))
        options.keepDates = false;
    // Has to follow --format, --colours and --quality, as it turns the number into one on the
    // final format's scale. Doing it earlier would convert for the preset's format, and doing it
    // twice would convert a converted number.
    options.quality = qualityOnItsScale(parser, options);
    if (!placeFrom(parser, &options, placed, problem))
        return std::nullopt;
    // Files may come from a list instead of the command line, so having no arguments is wrong
    // usage only when no list is named either.
    if (parser.positionalArguments().isEmpty() && !namesAList(parser)) {
        *problem = Text::tr("give the files or folders to save");
        return std::nullopt;
    }
    // Last of the steps that change options, so that the check after it sees the final values.
    if (!runOptionsFrom(parser, &options, problem))
        return std::nullopt;
    *problem = batchOptionsProblem(options);
    // An empty text from the check means the options are good; *problem is then empty for the
    // caller too.
    return problem->isEmpty() ? std::optional<BatchOptions>(options) : std::nullopt;
}
