// fennick-batch: Save Many from the command line, over the window's own batch engine.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTextStream>

#include <atomic>
#include <optional>

#include <unistd.h>

#include "batchcommandline.h"
#include "batchjson.h"
#include "shapeoptions.h"
#include "batchreport.h"
#include "batchrunoptions.h"
#include "batchsave.h"
#include "fennickversion.h"
#include "imageengine.h"
#include "optionadvice.h"
#include "presetoptions.h"
#include "translation.h"

namespace {

// Exit statuses.
constexpr int everyFileSaved = 0;
// Also returned when nothing could be tried: the image engine did not start, the output folder
// cannot be used, or no image files were found.
constexpr int someNotSaved = 1;
// Comes only from usageError in main, for Qt's parse errors and for what optionsFrom refuses.
constexpr int wrongUsage = 2;

// The translators' context of this file's texts.
struct Text
{
    // Gives free functions a static tr() with the context BatchCommand. The table below marks its
    // texts with the same context, or Text::tr would not find their translations.
    Q_DECLARE_TR_FUNCTIONS(BatchCommand)
};

// "12 of 36: photo.jpg", rewritten in place on a terminal; none for a total of 0.
class ProgressLine
{
public:
    explicit ProgressLine(int total)
        : total(total), shown(total > 0 && ::isatty(STDERR_FILENO) == 1)
    {
    }
    ~ProgressLine()
    {
        if (shown)
            err << "\r\033[K" << Qt::flush;
    }

    BatchFileEvents events()
    {
        if (!shown)
            return {};
        return {[this](const QString &source) { show(source, 0); },
                [this](const BatchFileResult &) { show(QString(), 1); },
                {}};
    }

private:
    // For three files, beginning a.jpg shows "0 of 3: a.jpg", finishing it "1 of 3: a.jpg", and
    // beginning b.jpg "1 of 3: b.jpg". A finished file passes no name, so the last one begun stays
    // on the line.
    void show(const QString &source, int finished)
    {
        // Callbacks may come from several threads: the count, the name and the stream are changed
        // under one lock, so that lines do not mix.
        const QMutexLocker locker(&lock);
        done += finished;
        if (!source.isEmpty())
            writing = printable(QFileInfo(source).fileName());
        // The name goes in last, so that a "%2" within a file name is not taken for a place to
        // fill. The flush is needed because QTextStream holds text back and no line end follows.
        err << "\r\033[K" << Text::tr("%1 of %2: %3").arg(done).arg(total).arg(writing) << Qt::flush;
    }

    QTextStream err{stderr};
    const int total;
    const bool shown;
    QMutex lock;
    int done = 0;
    QString writing;
};

// A line for each file, with the engine's words under it when verbose, then the totals.
void printForPeople(QTextStream &people, const BatchResult &result, bool dryRun, bool verbose)
{
    for (const BatchFileResult &file : result.files) {
        people << (dryRun ? batchPlannedLine(file) : batchFileLine(file)) << '\n';
        const QString detail = batchDetailLines(file);
        if (verbose && !detail.isEmpty())
            people << detail << '\n';
    }
    people << (dryRun ? batchWouldSaveText(result) : batchSavedText(result));
    if (result.savedCount() > 0)
        people << ' ' << batchTotalsText(result);
    people << '\n';
}

// The files and folders given, by their own bytes: the arguments as Qt gives them
// are text, which loses what of a name is no valid UTF-8. Each is found among argv
// by the text it makes, in their order.
QList<QByteArray> givenNames(const QStringList &positional, int argc, char *argv[])
{
    QList<QByteArray> names;
    int next = 1;
    for (const QString &given : positional) {
        QByteArray name = QFile::encodeName(given);
        for (int at = next; at < argc; ++at) {
            if (QFile::decodeName(QByteArray(argv[at])) == given) {
                name = QByteArray(argv[at]);
                next = at + 1;
                break;
            }
        }
        names << name;
    }
    return names;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fennick-batch"));
    installTranslations(app);
    QCoreApplication::setApplicationVersion(QStringLiteral(FENNICK_VERSION));
    QTextStream out(stdout), err(stderr);
    QCommandLineParser parser;
    describeOptions(parser);
    describePresetOptions(parser);
    describeRunOptions(parser);
    const auto usageError = [&](QString problem) {
        // Qt's own parse errors end in a full stop already; a question needs none.
        if (problem.endsWith(QLatin1Char('.')))
            problem.chop(1);
        err << (problem.endsWith(QLatin1Char('?')) ? Text::tr("fennick-batch: %1") : Text::tr("fennick-batch: %1."))
                   .arg(problem)
            << '\n'
            << Text::tr("Try \"fennick-batch --help\" for the options.") << '\n';
        return wrongUsage;
    };
    const bool parsed = parser.parse(withPadColourApart(app.arguments()));
    const QString advice = mistypedOptionAdvice(parser, withPadColourApart(app.arguments()));
    if (!advice.isEmpty())
        return usageError(advice);
    if (!parsed)
        return usageError(parser.errorText());
    // Without a display there are no Qt options to add: all the help is the help.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        out << parser.helpText();
        return everyFileSaved;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out << "fennick-batch " << QCoreApplication::applicationVersion() << '\n';
        return everyFileSaved;
    }
    const PresetStore presets;
    if (parser.isSet(QStringLiteral("list-presets"))) {
        out << presetListText(presets) << '\n';
        return everyFileSaved;
    }
    QString problem;
    const std::optional<QList<BatchOptions>> outputs = outputsFrom(parser, presets, &problem);
    if (!outputs)
        return usageError(withLettersReading(parser, app.arguments(), problem));
    const std::optional<QList<QByteArray>> namesListed = namesInList(parser, &problem);
    if (!namesListed)
        return usageError(problem);
    const BatchPrinting printing = printingFrom(parser);

    if (!ensureImageEngine()) {
        err << Text::tr("fennick-batch: the image engine (libvips) did not start.") << '\n';
        return someNotSaved;
    }
    const bool dryRun = outputs->first().dryRun;
    for (const BatchOptions &options : *outputs) {
        // A dry run writes nothing, not even the probe of a folder.
        const QString folderProblem = dryRun ? QString() : outputPlaceProblem(options);
        if (!folderProblem.isEmpty()) {
            err << Text::tr("fennick-batch: cannot save: %1.").arg(folderProblem) << '\n';
            return someNotSaved;
        }
    }
    int madeByFennick = 0;
    const QList<BatchSource> listed =
        batchSourcesOfNames(givenNames(parser.positionalArguments(), argc, argv) + *namesListed, &madeByFennick);
    if (madeByFennick > 0)
        err << Text::tr("fennick-batch: %1.").arg(leftOutAsOursText(madeByFennick)) << '\n';
    QList<BatchSource> sources = listed;
    for (const BatchOptions &options : *outputs) {
        const QString inside = outputInsideInputText(listed, options);
        if (!inside.isEmpty() && !printing.quiet)
            err << Text::tr("fennick-batch: %1").arg(inside) << '\n';
        sources = sourcesForBatch(sources, options);
    }
    if (sources.isEmpty()) {
        err << Text::tr("fennick-batch: no image files found in %1.")
                   .arg(printable(parser.positionalArguments().isEmpty()
                                      ? parser.value(QStringLiteral("files-from"))
                                      : parser.positionalArguments().join(QStringLiteral(", "))))
            << '\n';
        return someNotSaved;
    }
    // With --json, standard output is the JSON lines' alone, each file's written as
    // soon as it has its name, so that a script sees them as the run goes.
    QFile json;
    if (printing.json)
        json.open(stdout, QIODevice::WriteOnly);
    // A script takes the run by its lines: a run whose lines were lost is no success.
    bool jsonWritten = true;
    const auto writeJson = [&](const QByteArray &line) {
        jsonWritten = json.write(line + '\n') == line.size() + 1 && json.flush() && jsonWritten;
    };
    const std::atomic<bool> neverCancelled{false};
    BatchResult result;
    QElapsedTimer clock;
    clock.start();
    {
        ProgressLine progress(printing.quiet ? 0 : int(sources.size()));
        BatchFileEvents events = progress.events();
        if (printing.json)
            events.named = [&](const BatchFileResult &file) {
                writeJson(jsonFileLine(file, outputs->at(file.outputIndex)));
            };
        result = saveMany(sources, *outputs, neverCancelled, events);
    }
    const qint64 milliseconds = clock.elapsed();
    if (printing.json)
        writeJson(jsonTotalsLine(result, milliseconds, dryRun));
    if (!printing.quiet)
        printForPeople(printing.json ? err : out, result, dryRun, parser.isSet(QStringLiteral("verbose")));
    if (!jsonWritten) {
        err << Text::tr("fennick-batch: the JSON lines could not be written: %1.").arg(json.errorString()) << '\n';
        return someNotSaved;
    }
    return result.savedCount() == result.files.size() ? everyFileSaved : someNotSaved;
}
