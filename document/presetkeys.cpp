/*
 * Translates between a preset's text keys and BatchOptions, in both directions. Reading starts
 * from the default options, refuses unknown keys, then lets each key present override its option;
 * the first problem met is kept as the reason the preset is unusable. Writing produces keys that
 * the reading side understands, leaving out those that would have no effect. The word tables serve
 * both directions, so a spelling is changed in one place.
 */
#include "presets.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

#include "batchpaths.h"

// A preset's keys, as the INI file holds them, read into options and written from them.

namespace {

// The translators' context of the presets' texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Presets)
};

// KeepSize has no row of its own: both directions treat it apart, as percent 100.
struct SizeKey
{
    const char *key;
    SizeRule rule;
};
const SizeKey sizeKeys[] = {{"shorter", SizeRule::ShorterSide}, {"longer", SizeRule::LongerSide},
                            {"width", SizeRule::Width},         {"height", SizeRule::Height},
                            {"percent", SizeRule::Percent}};

// This list and the next only decide whether a key is known; how a key is read is up to
// optionsFromKeys. A key handled there but missing here makes its preset unusable.
const QStringList flagKeys = {QStringLiteral("enlarge"),         QStringLiteral("lossless"),
                              QStringLiteral("remove-metadata"), QStringLiteral("date-now"),
                              QStringLiteral("keep-subfolders")};
const QStringList valueKeys = {QStringLiteral("quality"),  QStringLiteral("under-kb"),      QStringLiteral("format"),
                               QStringLiteral("colours"),  QStringLiteral("if-larger"),     QStringLiteral("name"),
                               QStringLiteral("on-clash"), QStringLiteral("output"),        QStringLiteral("beside"),
                               QStringLiteral("beside-folder")};

// The match is exact, so a key in another letter case counts as unknown.
bool isKnownKey(const QString &key)
{
    return flagKeys.contains(key) || valueKeys.contains(key)
        || std::any_of(std::begin(sizeKeys), std::end(sizeKeys),
                       [&](const SizeKey &size) { return key == QLatin1String(size.key); });
}

// Pairs the word in the INI file with its choice, for lookup either way.
template <typename Choice>
struct Word
{
    const char *word;
    Choice choice;
};
const Word<OnClash> clashWords[] = {{"number", OnClash::AddNumber}, {"skip", OnClash::Skip}, {"replace", OnClash::Replace}};
const Word<IfLarger> largerWords[] = {
    {"copy", IfLarger::CopyOriginal}, {"skip", IfLarger::Skip}, {"save", IfLarger::SaveAnyway}};

// Taking the table by reference lets the compiler work out its length. No match gives nullopt,
// which the caller turns into a problem.
template <typename Choice, size_t count>
std::optional<Choice> choiceOf(const Word<Choice> (&words)[count], const QString &given)
{
    for (const Word<Choice> &word : words)
        if (given == QLatin1String(word.word))
            return word.choice;
    return std::nullopt;
}

// A choice without a row gives an empty string, which choiceOf does not find again, so a new
// choice needs its row in the table.
template <typename Choice, size_t count>
QString wordOf(const Word<Choice> (&words)[count], Choice choice)
{
    for (const Word<Choice> &word : words)
        if (word.choice == choice)
            return QString::fromLatin1(word.word);
    return QString();
}

// What the keys ask for over the defaults; why not, when they ask what this version
// does not know, in problem.
BatchOptions optionsFromKeys(const PresetKeys &keys, bool *setsPlace, QString *problem)
{
    BatchOptions options;
    QStringList unknown;
    // All unknown keys are gathered before refusing, so that one message names them together.
    for (auto key = keys.begin(); key != keys.end(); ++key)
        if (!isKnownKey(key.key()))
            unknown.append(key.key());
    if (!unknown.isEmpty()) {
        *problem = Text::tr("this version does not know %1").arg(unknown.join(QStringLiteral(", ")));
        return options;
    }
    // Does nothing once a problem is set, so the first one is the one reported. A value that is no
    // whole number leaves the target at its default.
    const auto number = [&](const QString &key, int *target) {
        if (!keys.contains(key) || !problem->isEmpty())
            return;
        bool ok = false;
        const int value = keys.value(key).trimmed().toInt(&ok);
        if (!ok)
            *problem = Text::tr("%1 takes a whole number, not \"%2\"").arg(key, keys.value(key));
        else
            *target = value;
    };
    // A key that is present counts as on unless its value is false or 0, in any letter case and
    // with spaces around it: an empty value or "yes" is on, " False " is off.
    const auto flag = [&](const QString &key) {
        const QString value = keys.value(key).trimmed().toLower();
        return keys.contains(key) && value != QLatin1String("false") && value != QLatin1String("0");
    };
    int sizes = 0;
    // With two size keys the later row of the table would win, whatever their order in the preset;
    // the count is there to refuse that below.
    for (const SizeKey &size : sizeKeys) {
        const QString key = QString::fromLatin1(size.key);
        if (!keys.contains(key))
            continue;
        ++sizes;
        options.sizeRule = size.rule;
        number(key, &options.sizeValue);
    }
    if (sizes > 1 && problem->isEmpty())
        *problem = Text::tr("it gives more than one of shorter, longer, width, height and percent");
    // A hundred percent is no resizing, so it becomes KeepSize; presetKeysOf writes KeepSize back
    // as percent 100.
    if (options.sizeRule == SizeRule::Percent && options.sizeValue == 100)
        options.sizeRule = SizeRule::KeepSize;
    number(QStringLiteral("quality"), &options.quality);
    number(QStringLiteral("under-kb"), &options.underKb);
    if (keys.contains(QStringLiteral("format")) && problem->isEmpty()) {
        const QString given = keys.value(QStringLiteral("format")).trimmed();
        const std::optional<OutputFormat> format = outputFormatFromKey(given);
        if (format)
            options.format = *format;
        else
            *problem = Text::tr("this version does not know the format %1").arg(given);
    }
    if (keys.contains(QStringLiteral("colours")) && problem->isEmpty()) {
        number(QStringLiteral("colours"), &options.colours);
        // The palette is not asked for by a format of its own but by PNG plus colours, so the
        // format key has to be read before this. With another format the number is stored and the
        // format stays.
        if (options.format == OutputFormat::Png)
            options.format = OutputFormat::PngPalette;
    }
    options.neverEnlarge = !flag(QStringLiteral("enlarge"));
    options.lossless = flag(QStringLiteral("lossless"));
    options.metadata = flag(QStringLiteral("remove-metadata")) ? MetadataPolicy::RemoveAll : MetadataPolicy::KeepDescriptive;
    options.keepDates = !flag(QStringLiteral("date-now"));
    options.keepSubfolders = flag(QStringLiteral("keep-subfolders"));
    // Taken untrimmed, unlike the other words, so spaces in the pattern survive.
    if (keys.contains(QStringLiteral("name")))
        options.namePattern = keys.value(QStringLiteral("name"));
    // The table comes in as auto & to stay an array, since choiceOf deduces its length; a plain
    // auto would make it a pointer.
    const auto word = [&](const QString &key, auto &words, auto *target) {
        if (!keys.contains(key) || !problem->isEmpty())
            return;
        if (const auto choice = choiceOf(words, keys.value(key).trimmed()))
            *target = *choice;
        else
            *problem = Text::tr("this version does not know %1 for %2").arg(keys.value(key), key);
    };
    word(QStringLiteral("on-clash"), clashWords, &options.onClash);
    word(QStringLiteral("if-larger"), largerWords, &options.ifLarger);
    *setsPlace = flag(QStringLiteral("beside")) || keys.contains(QStringLiteral("output"));
    // Beside wins when output is given too, and the output folder is then not read. A missing
    // beside-folder key gives an empty name.
    if (flag(QStringLiteral("beside"))) {
        options.place = OutputPlace::BesideEachOriginal;
        options.besideFolder = keys.value(QStringLiteral("beside-folder"));
    } else {
        // On Windows this turns C:\Out into C:/Out; elsewhere the text stays as it is.
        options.outputFolder = QDir::fromNativeSeparators(keys.value(QStringLiteral("output")));
        // Relative, it would name another folder in each place a preset is run from,
        // as a file manager's menu whose working folder nobody sees.
        if (problem->isEmpty() && !options.outputFolder.isEmpty() && QDir::isRelativePath(options.outputFolder))
            *problem = Text::tr("the output folder must be a whole path, not %1").arg(options.outputFolder);
    }
    // A lossless file keeps its size and quality: those keys are kept but not used.
    if (problem->isEmpty() && !options.lossless)
        *problem = batchOptionsProblem(options);
    return options;
}

} // namespace

// The keys are kept as given even when they cannot be used. optionsFromKeys takes a text already
// in unusableBecause for an earlier problem, so it needs the fresh, empty one of a new preset.
Preset presetFromKeys(const QString &name, const PresetKeys &keys)
{
    Preset preset;
    preset.name = name;
    preset.keys = keys;
    preset.options = optionsFromKeys(keys, &preset.setsPlace, &preset.unusableBecause);
    return preset;
}

// The way back from optionsFromKeys. Without withPlace the keys beside, beside-folder, output and
// keep-subfolders are left out.
PresetKeys presetKeysOf(const BatchOptions &options, bool withPlace)
{
    PresetKeys keys;
    // A lossless save uses no size, quality, size limit or enlarging, so none of those keys is
    // written for it.
    if (options.lossless) {
        keys.insert(QStringLiteral("lossless"), QStringLiteral("true"));
    } else {
        for (const SizeKey &size : sizeKeys)
            if (size.rule == options.sizeRule)
                keys.insert(QString::fromLatin1(size.key), QString::number(options.sizeValue));
        if (options.sizeRule == SizeRule::KeepSize)
            keys.insert(QStringLiteral("percent"), QStringLiteral("100"));
        // A size limit takes the place of the quality: with underKb 500 and quality 80 only
        // under-kb is written. Without a limit, quality is written for lossy formats and for the
        // palette PNG, though not for other lossless ones.
        if (options.underKb > 0)
            keys.insert(QStringLiteral("under-kb"), QString::number(options.underKb));
        else if (!outputFormatEntry(options.format).lossless || options.format == OutputFormat::PngPalette)
            keys.insert(QStringLiteral("quality"), QString::number(options.quality));
        if (!options.neverEnlarge)
            keys.insert(QStringLiteral("enlarge"), QStringLiteral("true"));
    }
    // Split into format and colours here, and joined again by the colours key when read.
    const bool palette = options.format == OutputFormat::PngPalette;
    keys.insert(QStringLiteral("format"), outputFormatKey(palette ? OutputFormat::Png : options.format));
    if (palette)
        keys.insert(QStringLiteral("colours"), QString::number(options.colours));
    if (options.metadata == MetadataPolicy::RemoveAll)
        keys.insert(QStringLiteral("remove-metadata"), QStringLiteral("true"));
    if (!options.keepDates)
        keys.insert(QStringLiteral("date-now"), QStringLiteral("true"));
    // This key, the name and on-clash are written even at their defaults, so a later change of a
    // default leaves a stored preset as it was.
    keys.insert(QStringLiteral("if-larger"), wordOf(largerWords, options.ifLarger));
    keys.insert(QStringLiteral("name"), options.namePattern);
    keys.insert(QStringLiteral("on-clash"), wordOf(clashWords, options.onClash));
    if (withPlace) {
        if (options.place == OutputPlace::BesideEachOriginal) {
            keys.insert(QStringLiteral("beside"), QStringLiteral("true"));
            if (!options.besideFolder.isEmpty())
                keys.insert(QStringLiteral("beside-folder"), options.besideFolder);
        } else {
            // Written even when empty, since the key's mere presence tells the reading side that
            // the preset sets a place. A folder is made absolute because a relative one is refused
            // on reading.
            keys.insert(QStringLiteral("output"),
                        options.outputFolder.isEmpty() ? QString() : absolutePath(options.outputFolder));
            // Written only along with an output folder; beside each original it is dropped.
            if (options.keepSubfolders)
                keys.insert(QStringLiteral("keep-subfolders"), QStringLiteral("true"));
        }
    }
    return keys;
}
