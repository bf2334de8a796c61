/*
 * Turns the command line into the list of outputs to make of each file, one for each preset named
 * or a single one when none is, and words the list of presets. The options must be described to
 * the parser before it parses, and the outputs asked for after. Outputs are built one at a time
 * and then checked as a set.
 */
#include "presetoptions.h"

#include <QCoreApplication>

#include "batchcommandline.h"
#include "batchnames.h"
#include "batchreport.h"

namespace {

// The translators' context of this file's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchCommand)
};

} // namespace

void describePresetOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("preset"),
                      Text::tr("Save as the preset NAME says; give it again for another output of each file, all "
                               "made from one read of it. Other options given change that choice of every preset."),
                      Text::tr("NAME")});
    parser.addOption({QStringLiteral("list-presets"), Text::tr("List the presets and what each does.")});
}

std::optional<QList<BatchOptions>> outputsFrom(const QCommandLineParser &parser, const PresetStore &store,
                                               QString *problem)
{
    // In the order given, and a name given twice stays twice; outputs keeps that order.
    const QStringList names = parser.values(QStringLiteral("preset"));
    if (names.isEmpty()) {
        const std::optional<BatchOptions> options = optionsFrom(parser, problem);
        return options ? std::optional<QList<BatchOptions>>({*options}) : std::nullopt;
    }
    QList<BatchOptions> outputs;
    for (const QString &name : names) {
        const std::optional<Preset> preset = store.preset(name);
        if (!preset) {
            *problem = Text::tr("there is no preset named \"%1\"; the presets are: %2")
                           .arg(printable(name), store.names().join(QStringLiteral(", ")));
            return std::nullopt;
        }
        if (!preset->usable()) {
            *problem = Text::tr("the preset %1 cannot be used: %2").arg(preset->name, preset->unusableBecause);
            return std::nullopt;
        }
        // Each turn reads the same parser over a fresh start from its own preset, so nothing
        // chosen for one output carries over to the next.
        const std::optional<BatchOptions> options =
            optionsFrom(parser, problem, optionsOfPreset(*preset, BatchOptions()), preset->setsPlace);
        if (!options) {
            // With several presets the reason alone would not tell which one it concerns.
            if (names.size() > 1)
                *problem = Text::tr("with the preset %1: %2").arg(preset->name, *problem);
            return std::nullopt;
        }
        outputs.append(*options);
    }
    *problem = batchOutputsProblem(outputs);
    // The check of the whole set has just overwritten problem, so its being empty is what marks
    // success.
    return problem->isEmpty() ? std::optional<QList<BatchOptions>>(outputs) : std::nullopt;
}

QString presetListText(const PresetStore &store)
{
    QStringList lines;
    for (const Preset &preset : store.presets())
        lines << Text::tr("%1: %2").arg(preset.name, presetSummary(preset));
    return lines.join(QLatin1Char('\n'));
}
