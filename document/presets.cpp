/*
 * Reads presets from an INI file and a built-in table, turns them into save options and summaries,
 * and writes the user's changes back. Shipped and user presets both pass through presetFromKeys,
 * so the same rules decide whether they can be used. PresetStore keeps only the file's path: its
 * methods open the file anew, and lookups and name checks go through presets() and preset().
 * optionsOfPreset then fills in the place a preset leaves open. save, rename and remove return a
 * text on failure, once sync() has forced the write.
 */
#include "presets.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The translators' context of the presets' texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Presets)
};

// Which shipped presets the user hid, in the file's [General] group.
const QString hiddenKey = QStringLiteral("hidden-shipped");

// The shipped presets' keys, in the file's own words, so that they are read as the
// user's are, and one that needs what this version lacks is shown greyed as theirs.
struct ShippedPreset
{
    const char *name;
    PresetKeys keys;
};

// Built once, at the first call, with untranslated names: shippedPresets() translates them at each
// call, so the texts follow the translator installed then.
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
    // childKeys() and value() work relative to the open group, so endGroup() must come before the
    // caller reads another group through the same settings.
    PresetKeys keys;
    settings.beginGroup(group);
    for (const QString &key : settings.childKeys())
        keys.insert(key, settingText(settings.value(key)));
    settings.endGroup();
    return keys;
}

} // namespace

BatchOptions optionsOfPreset(const Preset &preset, const BatchOptions &base)
{
    BatchOptions options = preset.options;
    options.presetName = preset.name;
    // These four fields make one choice: they are taken from base together or not at all, so the
    // caller's place never mixes with the preset's. The rest of base is ignored.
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
    // With the bare pattern, a JPEG made from photo.jpg would take the original's own name in its
    // own folder. Adding the size gives photo-600x450 at 600 x 450. A besideFolder, another place
    // or a pattern of the preset's own leaves the name alone.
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
        parts << Text::tr("lossless") << format;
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
            parts << Text::tr("inside %1 x %2").arg(options.box.width()).arg(options.box.height());
            break;
        }
        // A limit in KB takes the place of the quality, and lossless formats other than PngPalette
        // show none. JPEG at quality 85 reads "JPEG 85"; with underKb at 500 it reads "JPEG under
        // 500 KB".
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
        // Unlike name, this stays in English, so a preset hidden in one language is still
        // recognised in another.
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
    // The first match wins, and presets() lists the shipped ones first. A hidden preset is not in
    // that list, so it is not found under either of its names.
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
    // QSettings takes a slash in a group's name as a step into a subgroup: "a/b" would be stored
    // as b inside a, and childGroups() would list only a.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return Text::tr("a preset's name cannot hold / or \\");
    // Goes through shippedPresets(), not presets(), so that a hidden preset's names stay reserved
    // and cannot clash once restoreShipped() brings it back.
    for (const Preset &preset : shippedPresets())
        if (preset.name.compare(name, Qt::CaseInsensitive) == 0 || preset.shippedName.compare(name, Qt::CaseInsensitive) == 0)
            return Text::tr("%1 is the name of a shipped preset").arg(preset.name);
    // Shipped names were refused above, so this can only be a user's preset. allowed lets one keep
    // its name or change its letter case, as when rename() turns "Holiday" into "holiday".
    const std::optional<Preset> existing = preset(name);
    if (existing && existing->name.compare(allowed, Qt::CaseInsensitive) != 0)
        return Text::tr("a preset named %1 exists").arg(existing->name);
    return QString();
}

QString PresetStore::save(const QString &name, const BatchOptions &options, bool withPlace)
{
    // Passing the name as the allowed one lets a save replace the user's own preset, while shipped
    // names are still refused.
    const QString problem = nameProblem(name, name);
    if (!problem.isEmpty())
        return problem;
    QSettings settings(file, QSettings::IniFormat);
    // Without this, a preset first saved with "shorter" and now with "longer" would hold both
    // keys.
    settings.remove(name);
    settings.beginGroup(name);
    const PresetKeys keys = presetKeysOf(options, withPlace);
    for (auto key = keys.begin(); key != keys.end(); ++key)
        settings.setValue(key.key(), key.value());
    settings.endGroup();
    // QSettings delays its writes, so without sync() the status could still be NoError for a file
    // that cannot be written.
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
    // The values stay as QVariants instead of passing through settingText(), so one that was read
    // as a list is written back as a list.
    QMap<QString, QVariant> values;
    for (const QString &key : settings.childKeys())
        values.insert(key, settings.value(key));
    settings.endGroup();
    // Comes after the reading and before the writing: were from and to the same group, removing it
    // last would delete the keys just stored.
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
    // A shipped preset has no group to delete, so its English name joins the hidden list. As
    // preset() does not find hidden ones, no name is added twice.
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
    // Without the key hiddenShipped() gives an empty list, and presets() leaves nothing out.
    settings.remove(hiddenKey);
}
