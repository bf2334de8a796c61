/*
 * Saves the given files with one named preset and shows the results in a window, or tells why not
 * in a box and ends the program. The preset, its options, the files and the image engine are
 * checked before the work starts. It must run inside the event loop, as main's zero timer has it,
 * since an exit asked for before exec has no effect.
 */
#include "presetrun.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>

#include "batchresults.h"
#include "batchsave.h"
#include "imageengine.h"
#include "longwork.h"
#include "presets.h"
#include "workprogress.h"

namespace {

// The translators' context of this file's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(PresetRun)
};

// The window's Options, Remove All Metadata, which a preset never undoes.
MetadataPolicy windowMetadataPolicy()
{
    // QSettings finds its store by the organization and application names, so these must be set
    // first. With nothing stored, the policy is KeepDescriptive.
    return QSettings().value(QStringLiteral("output/removeAllMetadata"), false).toBool() ? MetadataPolicy::RemoveAll
                                                                                         : MetadataPolicy::KeepDescriptive;
}

void refuse(const QString &text, int status)
{
    QMessageBox::critical(nullptr, Text::tr("Fennick"), text);
    // This only asks the event loop to end and then returns, so callers must return too. They pass
    // 2 for a preset unknown or unusable, 1 for a later problem.
    QCoreApplication::exit(status);
}

} // namespace

void saveWithPresetAndShowResults(const QString &name, const QStringList &paths)
{
    const PresetStore store;
    const std::optional<Preset> preset = store.preset(name);
    if (!preset) {
        refuse(Text::tr("There is no preset named \"%1\". The presets are: %2.")
                   .arg(name, store.names().join(QStringLiteral(", "))),
               2);
        return;
    }
    if (!preset->usable()) {
        refuse(Text::tr("The preset %1 cannot be used: %2.").arg(preset->name, preset->unusableBecause), 2);
        return;
    }
    const BatchOptions options = presetOptionsBesideEachFile(*preset, windowMetadataPolicy());
    QString problem = batchOptionsProblem(options);
    if (problem.isEmpty())
        problem = outputPlaceProblem(options);
    const QList<BatchSource> sources = sourcesForBatch(batchSources(paths), options);
    if (problem.isEmpty() && sources.isEmpty())
        problem = Text::tr("no image files were given");
    // The engine comes last, so a run already refused does not call on it, and the first reason
    // found is the one shown.
    if (problem.isEmpty() && !ensureImageEngine())
        problem = Text::tr("the image engine (libvips) did not start");
    if (!problem.isEmpty()) {
        refuse(Text::tr("Cannot save with the preset %1: %2.").arg(preset->name, problem), 1);
        return;
    }
    LongWork work;
    BatchResult result;
    {
        // The block destroys shown before the results window is made; work, declared outside,
        // outlives it.
        const WorkProgress shown(work, nullptr);
        LongWork::Command command(Text::tr("Saving with the preset %1...").arg(preset->name), LongWork::Command::CanStop);
        command.title = preset->name;
        result = work.run(command, [&](const LongWork::Progress &progress) {
            return saveMany(sources, options, *progress.stopFlag(), {}, progress.quitFlag());
        });
    }
    // On the heap, as the window must stay open after this function returns.
    auto *results = new BatchResults(result, nullptr);
    results->setWindowTitle(Text::tr("Saved with the preset %1").arg(preset->name));
    results->show();
}
