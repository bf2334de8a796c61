#include "presets.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

#include "batchshapes.h"

namespace {

// The translators' context of the presets' texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Presets)
};

// Which shipped presets the user hid, in the file's [General] group.
const QString hiddenKey = QStringLiteral("hidden-shipped");

struct SizeKey
{
    const char *key;
    SizeRule rule;
};
const SizeKey sizeKeys[] = {{"shorter", SizeRule::ShorterSide}, {"longer", SizeRule::LongerSide},
                            {"width", SizeRule::Width},         {"height", SizeRule::Height},
                            {"percent", SizeRule::Percent}};

const QStringList flagKeys = {QStringLiteral("enlarge"),         QStringLiteral("lossless"),
                              QStringLiteral("remove-metadata"), QStringLiteral("date-now"),
                              QStringLiteral("keep-subfolders")};
const QStringList valueKeys = {QStringLiteral("quality"),  QStringLiteral("under-kb"),      QStringLiteral("format"),
                               QStringLiteral("colours"),  QStringLiteral("if-larger"),     QStringLiteral("name"),
                               QStringLiteral("on-clash"), QStringLiteral("output"),        QStringLiteral("beside"),
                               QStringLiteral("beside-folder")};

bool isKnownKey(const QString &key)
{
    return flagKeys.contains(key) || valueKeys.contains(key) || isBatchShapeKey(key)
        || std::any_of(std::begin(sizeKeys), std::end(sizeKeys),
                       [&](const SizeKey &size) { return key == QLatin1String(size.key); });
}

template <typename Choice>
struct Word
{
    const char *word;
    Choice choice;
};
const Word<OnClash> clashWords[] = {{"number", OnClash::AddNumber}, {"skip", OnClash::Skip}, {"replace", OnClash::Replace}};
const Word<IfLarger> largerWords[] = {
    {"copy", IfLarger::CopyOriginal}, {"skip", IfLarger::Skip}, {"save", IfLarger::SaveAnyway}};

template <typename Choice, size_t count>
std::optional<Choice> choiceOf(const Word<Choice> (&words)[count], const QString &given)
{
    for (const Word<Choice> &word : words)
        if (given == QLatin1String(word.word))
            return word.choice;
    return std::nullopt;
}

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
    for (auto key = keys.begin(); key != keys.end(); ++key)
        if (!isKnownKey(key.key()))
            unknown.append(key.key());
    if (!unknown.isEmpty()) {
        *problem = Text::tr("this version does not know %1").arg(unknown.join(QStringLiteral(", ")));
        return options;
    }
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
    const auto flag = [&](const QString &key) {
        const QString value = keys.value(key).trimmed().toLower();
        return keys.contains(key) && value != QLatin1String("false") && value != QLatin1String("0");
    };
    int sizes = 0;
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
        if (options.format == OutputFormat::Png)
            options.format = OutputFormat::PngPalette;
    }
    options.neverEnlarge = !flag(QStringLiteral("enlarge"));
    options.lossless = flag(QStringLiteral("lossless"));
    options.metadata = flag(QStringLiteral("remove-metadata")) ? MetadataPolicy::RemoveAll : MetadataPolicy::KeepDescriptive;
    options.keepDates = !flag(QStringLiteral("date-now"));
    options.keepSubfolders = flag(QStringLiteral("keep-subfolders"));
    if (keys.contains(QStringLiteral("name")))
        options.namePattern = keys.value(QStringLiteral("name"));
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
    if (flag(QStringLiteral("beside"))) {
        options.place = OutputPlace::BesideEachOriginal;
        options.besideFolder = keys.value(QStringLiteral("beside-folder"));
    } else {
        options.outputFolder = QDir::fromNativeSeparators(keys.value(QStringLiteral("output")));
    }
    if (problem->isEmpty())
        *problem = takeBatchShapeKeys(keys, &options);
    // A lossless file keeps its size and quality: those keys are kept but not used.
    if (problem->isEmpty() && !options.lossless)
        *problem = batchOptionsProblem(options);
    return options;
}

// The shipped presets' keys, in the file's own words, so that they are read as the
// user's are, and one that needs what this version lacks is shown greyed as theirs.
struct ShippedPreset
{
    const char *name;
    PresetKeys keys;
};

const QList<ShippedPreset> &shippedKeys()
{
    static const QList<ShippedPreset> shipped = {
        // What Save (600 X 450) writes: beside the original, named by its size.
        {QT_TRANSLATE_NOOP("Presets", "E-mail"),
         {{"shorter", "450"}, {"format", "jpeg"}, {"quality", "85"}, {"name", "{name}-{width}x{height}"},
          {"beside", "true"}}},
        {QT_TRANSLATE_NOOP("Presets", "Web page"), {{"longer", "1600"}, {"format", "webp"}, {"quality", "80"}}},
        {QT_TRANSLATE_NOOP("Presets", "Chat"), {{"percent", "100"}, {"under-kb", "500"}, {"format", "jpeg"}}},
        {QT_TRANSLATE_NOOP("Presets", "Square post"),
         {{"box", "1080x1080"}, {"fill", "true"}, {"format", "jpeg"}, {"quality", "90"}}},
        // A JPEG as a JPEG XL that gives back the very same JPEG.
        {QT_TRANSLATE_NOOP("Presets", "Archive"), {{"lossless", "true"}, {"format", "jxl"}}},
    };
    return shipped;
}

QString settingText(const QVariant &value)
{
    // An unquoted comma in a hand-written file makes a list of the parts.
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", ")) : value.toString();
}

PresetKeys keysOfGroup(QSettings &settings, const QString &group)
{
    PresetKeys keys;
    settings.beginGroup(group);
    for (const QString &key : settings.childKeys())
        keys.insert(key, settingText(settings.value(key)));
    settings.endGroup();
    return keys;
}

} // namespace

Preset presetFromKeys(const QString &name, const PresetKeys &keys)
{
    Preset preset;
    preset.name = name;
    preset.keys = keys;
    preset.options = optionsFromKeys(keys, &preset.setsPlace, &preset.unusableBecause);
    return preset;
}

PresetKeys presetKeysOf(const BatchOptions &options, bool withPlace)
{
    PresetKeys keys;
    if (options.lossless) {
        keys.insert(QStringLiteral("lossless"), QStringLiteral("true"));
    } else {
        for (const SizeKey &size : sizeKeys)
            if (size.rule == options.sizeRule)
                keys.insert(QString::fromLatin1(size.key), QString::number(options.sizeValue));
        if (options.sizeRule == SizeRule::KeepSize)
            keys.insert(QStringLiteral("percent"), QStringLiteral("100"));
        if (options.underKb > 0)
            keys.insert(QStringLiteral("under-kb"), QString::number(options.underKb));
        else if (!outputFormatEntry(options.format).lossless || options.format == OutputFormat::PngPalette)
            keys.insert(QStringLiteral("quality"), QString::number(options.quality));
        if (!options.neverEnlarge)
            keys.insert(QStringLiteral("enlarge"), QStringLiteral("true"));
    }
    const bool palette = options.format == OutputFormat::PngPalette;
    keys.insert(QStringLiteral("format"), outputFormatKey(palette ? OutputFormat::Png : options.format));
    if (palette)
        keys.insert(QStringLiteral("colours"), QString::number(options.colours));
    if (options.metadata == MetadataPolicy::RemoveAll)
        keys.insert(QStringLiteral("remove-metadata"), QStringLiteral("true"));
    if (!options.keepDates)
        keys.insert(QStringLiteral("date-now"), QStringLiteral("true"));
    keys.insert(QStringLiteral("if-larger"), wordOf(largerWords, options.ifLarger));
    keys.insert(QStringLiteral("name"), options.namePattern);
    keys.insert(QStringLiteral("on-clash"), wordOf(clashWords, options.onClash));
    keys.insert(batchShapeKeysOf(options));
    if (withPlace) {
        if (options.place == OutputPlace::BesideEachOriginal) {
            keys.insert(QStringLiteral("beside"), QStringLiteral("true"));
            if (!options.besideFolder.isEmpty())
                keys.insert(QStringLiteral("beside-folder"), options.besideFolder);
        } else {
            keys.insert(QStringLiteral("output"), options.outputFolder);
            if (options.keepSubfolders)
                keys.insert(QStringLiteral("keep-subfolders"), QStringLiteral("true"));
        }
    }
    return keys;
}

BatchOptions optionsOfPreset(const Preset &preset, const BatchOptions &base)
{
    BatchOptions options = preset.options;
    options.presetName = preset.name;
    if (!preset.setsPlace) {
        options.place = base.place;
        options.outputFolder = base.outputFolder;
        options.besideFolder = base.besideFolder;
        options.keepSubfolders = base.keepSubfolders;
    }
    return options;
}

BatchOptions presetOptionsBesideEachFile(const Preset &preset, MetadataPolicy windowMetadata)
{
    BatchOptions beside;
    beside.place = OutputPlace::BesideEachOriginal;
    BatchOptions options = optionsOfPreset(preset, beside);
    if (options.place == OutputPlace::BesideEachOriginal && options.besideFolder.isEmpty()
        && options.namePattern == QLatin1String("{name}"))
        options.namePattern = QStringLiteral("{name}-{width}x{height}");
    // A user who chose to strip every file's metadata gets none back from a preset.
    if (windowMetadata == MetadataPolicy::RemoveAll)
        options.metadata = MetadataPolicy::RemoveAll;
    return options;
}

QString presetSummary(const Preset &preset)
{
    if (!preset.usable())
        return Text::tr("cannot be used: %1").arg(preset.unusableBecause);
    const BatchOptions &options = preset.options;
    QStringList parts;
    const QString format = outputFormatName(options.format);
    if (options.lossless) {
        parts << Text::tr("lossless") << format << batchShapeSummary(options);
    } else {
        const int value = options.sizeValue;
        switch (options.sizeRule) {
        case SizeRule::ShorterSide: parts << Text::tr("shorter side %1").arg(value); break;
        case SizeRule::LongerSide: parts << Text::tr("longer side %1").arg(value); break;
        case SizeRule::Width: parts << Text::tr("width %1").arg(value); break;
        case SizeRule::Height: parts << Text::tr("height %1").arg(value); break;
        case SizeRule::Percent: parts << Text::tr("%1% of the size").arg(value); break;
        case SizeRule::KeepSize: parts << Text::tr("own size"); break;
        case SizeRule::Box:
            // A box filled or padded says so with the shape.
            if (options.shapeFit == ShapeFit::Fit)
                parts << Text::tr("inside %1 x %2").arg(options.box.width()).arg(options.box.height());
            break;
        }
        parts << batchShapeSummary(options);
        if (options.underKb > 0)
            parts << Text::tr("%1 under %2 KB").arg(format).arg(options.underKb);
        else if (outputFormatEntry(options.format).lossless && options.format != OutputFormat::PngPalette)
            parts << format;
        else
            parts << Text::tr("%1 %2").arg(format).arg(options.quality);
    }
    if (options.metadata == MetadataPolicy::RemoveAll)
        parts << Text::tr("no metadata");
    if (options.namePattern != QLatin1String("{name}"))
        parts << Text::tr("named %1").arg(options.namePattern);
    if (preset.setsPlace)
        parts << (options.place == OutputPlace::BesideEachOriginal ? Text::tr("beside each original")
                                                                   : Text::tr("into %1").arg(options.outputFolder));
    return parts.join(QStringLiteral(", "));
}

QList<Preset> shippedPresets()
{
    QList<Preset> presets;
    for (const ShippedPreset &shipped : shippedKeys()) {
        Preset preset = presetFromKeys(Text::tr(shipped.name), shipped.keys);
        preset.shipped = true;
        preset.shippedName = QString::fromLatin1(shipped.name);
        presets.append(preset);
    }
    return presets;
}

QString PresetStore::userFile()
{
    // The window's and fennick-batch's application names differ: the file is named
    // for the program, not for either.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Fennick/presets.ini"));
}

PresetStore::PresetStore(const QString &file) : file(file) {}

QList<Preset> PresetStore::presets() const
{
    QList<Preset> presets;
    const QStringList hidden = hiddenShipped();
    for (const Preset &preset : shippedPresets())
        if (!hidden.contains(preset.shippedName, Qt::CaseInsensitive))
            presets.append(preset);
    QSettings settings(file, QSettings::IniFormat);
    QStringList groups = settings.childGroups();
    std::sort(groups.begin(), groups.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    for (const QString &group : std::as_const(groups))
        presets.append(presetFromKeys(group, keysOfGroup(settings, group)));
    return presets;
}

std::optional<Preset> PresetStore::preset(const QString &name) const
{
    for (const Preset &preset : presets())
        if (preset.name.compare(name, Qt::CaseInsensitive) == 0
            || (preset.shipped && preset.shippedName.compare(name, Qt::CaseInsensitive) == 0))
            return preset;
    return std::nullopt;
}

QStringList PresetStore::names() const
{
    QStringList names;
    for (const Preset &preset : presets())
        names.append(preset.name);
    return names;
}

QStringList PresetStore::hiddenShipped() const
{
    return QSettings(file, QSettings::IniFormat).value(hiddenKey).toStringList();
}

// Why name cannot be a user's preset's; allowed is the one it may have already.
QString PresetStore::nameProblem(const QString &name, const QString &allowed) const
{
    if (name.trimmed().isEmpty())
        return Text::tr("a preset needs a name");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return Text::tr("a preset's name cannot hold / or \\");
    for (const Preset &preset : shippedPresets())
        if (preset.name.compare(name, Qt::CaseInsensitive) == 0 || preset.shippedName.compare(name, Qt::CaseInsensitive) == 0)
            return Text::tr("%1 is the name of a shipped preset").arg(preset.name);
    const std::optional<Preset> existing = preset(name);
    if (existing && existing->name.compare(allowed, Qt::CaseInsensitive) != 0)
        return Text::tr("a preset named %1 exists").arg(existing->name);
    return QString();
}

QString PresetStore::save(const QString &name, const BatchOptions &options, bool withPlace)
{
    const QString problem = nameProblem(name, name);
    if (!problem.isEmpty())
        return problem;
    QSettings settings(file, QSettings::IniFormat);
    settings.remove(name);
    settings.beginGroup(name);
    const PresetKeys keys = presetKeysOf(options, withPlace);
    for (auto key = keys.begin(); key != keys.end(); ++key)
        settings.setValue(key.key(), key.value());
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError ? QString() : Text::tr("the file %1 cannot be written").arg(file);
}

QString PresetStore::rename(const QString &from, const QString &to)
{
    const std::optional<Preset> old = preset(from);
    if (!old || old->shipped)
        return Text::tr("there is no preset of yours named %1").arg(from);
    const QString problem = nameProblem(to, old->name);
    if (!problem.isEmpty())
        return problem;
    QSettings settings(file, QSettings::IniFormat);
    // Its keys as they are, those this version does not know too.
    settings.beginGroup(old->name);
    QMap<QString, QVariant> values;
    for (const QString &key : settings.childKeys())
        values.insert(key, settings.value(key));
    settings.endGroup();
    settings.remove(old->name);
    settings.beginGroup(to);
    for (auto value = values.begin(); value != values.end(); ++value)
        settings.setValue(value.key(), value.value());
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError ? QString() : Text::tr("the file %1 cannot be written").arg(file);
}

QString PresetStore::remove(const QString &name)
{
    const std::optional<Preset> old = preset(name);
    if (!old)
        return Text::tr("there is no preset named %1").arg(name);
    QSettings settings(file, QSettings::IniFormat);
    if (old->shipped)
        settings.setValue(hiddenKey, hiddenShipped() << old->shippedName);
    else
        settings.remove(old->name);
    settings.sync();
    return settings.status() == QSettings::NoError ? QString() : Text::tr("the file %1 cannot be written").arg(file);
}

void PresetStore::restoreShipped()
{
    QSettings settings(file, QSettings::IniFormat);
    settings.remove(hiddenKey);
}
