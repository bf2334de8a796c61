// Presets: a name and every output choice, the shipped ones and the user's, kept in one INI file.
#ifndef FENNICK_PRESETS_H
#define FENNICK_PRESETS_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

#include "batchoptions.h"

// Its choices as stored: keys named like fennick-batch's options ("shorter", "format",
// "quality", "output", "beside"...), values as one would type them.
using PresetKeys = QMap<QString, QString>;

struct Preset
{
    QString name;
    PresetKeys keys;
    // What the keys ask for, over the defaults.
    BatchOptions options;
    // Whether it says where to save ("output" or "beside"); else the place is the caller's.
    bool setsPlace = false;
    bool shipped = false;
    // A shipped preset's name in English, which names it on every command line
    // whatever the language: "E-mail".
    QString shippedName;
    // Why it cannot be used, when it names a format, an option or a value this version
    // does not know: it is then kept as it is, and shown greyed with this reason.
    QString unusableBecause;

    bool usable() const { return unusableBecause.isEmpty(); }
};

// The preset named name that keys describe.
Preset presetFromKeys(const QString &name, const PresetKeys &keys);
// The keys that describe options; with the place when withPlace.
PresetKeys presetKeysOf(const BatchOptions &options, bool withPlace);
// The options to save by: the preset's, with base's place when the preset names none.
BatchOptions optionsOfPreset(const Preset &preset, const BatchOptions &base);
// The options to save single files by, as the window and the file managers' menus
// do: beside each file, unless the preset names a place, under the name Save (600 X
// 450) gives, unless it names one. RemoveAll, as windowMetadata, is never undone.
BatchOptions presetOptionsBesideEachFile(const Preset &preset, MetadataPolicy windowMetadata);
// What it does, in a line: "shorter side 450, JPEG 85, beside each original".
QString presetSummary(const Preset &preset);

// The shipped presets, in the order they are listed: "E-mail", "Web page", "Chat",
// "Square post", "Archive".
QList<Preset> shippedPresets();

// The presets of one INI file, one group per user's preset, read afresh at each
// call so that every window and command sees the latest. The shipped presets are
// not in the file, but which of them the user hid is.
class PresetStore
{
public:
    // The file in the user's configuration folder that the window and fennick-batch share.
    static QString userFile();

    explicit PresetStore(const QString &file = userFile());

    // The shipped presets not hidden, then the user's, in name order.
    QList<Preset> presets() const;
    // The preset of that name among presets(), in any letter case; a shipped one also
    // by its English name.
    std::optional<Preset> preset(const QString &name) const;
    QStringList names() const;

    // Each returns why it could not, for the user; empty when done.
    // Saves options as the user's preset name, replacing a user's preset of that name.
    QString save(const QString &name, const BatchOptions &options, bool withPlace);
    // Renames a user's preset, its keys kept as they are.
    QString rename(const QString &from, const QString &to);
    // Deletes a user's preset, or hides a shipped one.
    QString remove(const QString &name);
    // Shows every shipped preset again.
    void restoreShipped();

private:
    QStringList hiddenShipped() const;
    QString nameProblem(const QString &name, const QString &allowed = QString()) const;

    QString file;
};

#endif
