// The bomb table: each file that costs far more to read than its bytes suggest,
// saved in a process of its own, timed, and its peak memory read.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "batchsave.h"
#include "benchcommands.h"
#include "bombs.h"
#include "filesaves.h"

namespace bench {

namespace {

// One child's measurements: runChild fills it in, and bombTable prints it as a row and then takes
// the largest figures over the whole list.
struct Run
{
    QString file;
    QString mode;
    double seconds = 0;
    double peakMb = 0;
    // Stays -1 for a child that did not exit by itself, such as one killed by a signal, so it
    // can't be mistaken for a real exit code, which is 0 to 255.
    int exitCode = -1;
};

// Runs this program's bombsave on file in mode, with its output going to log.
Run runChild(const QString &file, const QString &mode, const QString &outFolder, const QString &log)
{
    Run run{file, mode};
    // The strings are encoded before the fork, so the child has only ready pointers to pass on.
    // They are named variables because execl reads their bytes through constData.
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray path = QFile::encodeName(file);
    const QByteArray how = mode.toLatin1();
    const QByteArray folder = QFile::encodeName(outFolder);
    const QByteArray logPath = QFile::encodeName(log);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child == 0) {
        // The child sends its output to the log before it becomes bombsave. Both streams share one
        // open file and so one position: their lines follow each other and don't overwrite. If the
        // log can't be opened, the output goes to the benchmark's own streams.
        FILE *sink = ::fopen(logPath.constData(), "w");
        if (sink) {
            ::dup2(::fileno(sink), STDOUT_FILENO);
            ::dup2(::fileno(sink), STDERR_FILENO);
        }
        ::execl(program.constData(), program.constData(), "bombsave", path.constData(), how.constData(),
                folder.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    // wait4 reports the usage of the child it reaps. Totals over all children would carry the peak
    // of one large bomb into every later row.
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // Covers the whole process: its start, the save and its exit.
    run.seconds = timer.nsecsElapsed() / 1e9;
    // Linux gives ru_maxrss in kilobytes: 512000 becomes 500 MB.
    run.peakMb = usage.ru_maxrss / 1024.0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

int bombSave(const QString &in, const QString &mode, const QString &outFolder)
{
    if (mode == "save600") {
        const SaveResult saved =
            saveFileShorterSide450(in, QDir(outFolder).filePath("save600.jpg"), MetadataPolicy::KeepDescriptive);
        out << (saved.outcome == SaveResult::Outcome::Saved ? QStringLiteral("saved") : "refused: " + saved.failure)
            << "\n";
        // A refusal also returns 0: it is a result for the table, told by the printed line.
        // Another code makes bombTable print the code in place of that line.
        return 0;
    }
    BatchOptions options; // Save Many's defaults: shorter side 450, quality 85
    options.outputFolder = outFolder;
    // The modes share one output folder, and the table can be run again over the files of an
    // earlier run.
    options.onClash = OnClash::Replace;
    // A mode that matches none of these tests, "batch" among them, runs with the defaults above.
    options.lossless = mode == "lossless" || mode == "lossless-jxl";
    if (mode == "lossless-jxl")
        options.format = OutputFormat::JpegXl;
    if (mode == "undersize")
        options.underKb = 100;
    const std::atomic<bool> cancel{false};
    const BatchResult result = saveMany(batchSources({in}), options, cancel);
    const BatchFileResult &file = result.files.first();
    out << (file.saved() ? QStringLiteral("saved") : "refused: " + file.reason) << "\n";
    return 0;
}

int bombTable(const QString &folder)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    QList<Run> runs;
    for (const bombs::Bomb &bomb : bombs::table()) {
        const QString path = dir.filePath(bomb.name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bomb.bytes) != bomb.bytes.size())
            return 1;
        // Closed before the child starts: QFile buffers its writes, and the child must find the
        // whole file on disk.
        file.close();
        QStringList modes;
        // These strings must match the ones bombSave tests, since an unknown one would run as a
        // plain batch there. A Shorter450 bomb gives two rows, one for each way of saving.
        switch (bomb.save) {
        case bombs::SaveKind::Shorter450:
            modes = {"save600", "batch"};
            break;
        case bombs::SaveKind::Lossless:
            modes = {"lossless"};
            break;
        case bombs::SaveKind::LosslessJpegXl:
            modes = {"lossless-jxl"};
            break;
        case bombs::SaveKind::UnderSize:
            modes = {"undersize"};
            break;
        }
        for (const QString &mode : modes) {
            // The mode is part of the name, so the two runs of one bomb keep separate logs.
            const QString log = dir.filePath(bomb.name + "." + mode + ".log");
            QDir().mkpath(dir.filePath("out"));
            Run run = runChild(path, mode, dir.filePath("out"), log);
            QFile said(log);
            // The outcome is the last line, after anything the libraries printed. Trimming comes
            // first, or the final line break would leave an empty last section: "warning\nsaved\n"
            // gives "saved".
            const QString outcome =
                said.open(QIODevice::ReadOnly) ? QString::fromUtf8(said.readAll()).trimmed().section('\n', -1) : QString();
            out << QStringLiteral("%1 (%2 KB) %3: %4 s, %5 MB, %6\n")
                       .arg(bomb.name)
                       .arg(bomb.bytes.size() / 1000)
                       .arg(mode)
                       .arg(run.seconds, 0, 'f', 2)
                       .arg(run.peakMb, 0, 'f', 0)
                       .arg(run.exitCode == 0 ? outcome : QStringLiteral("exit %1").arg(run.exitCode));
            // Shows the row at once, since the next bomb may take long.
            out.flush();
            runs << run;
        }
    }
    // The two maxima are taken separately and may come from different rows. Failed runs count too.
    double seconds = 0, peakMb = 0;
    for (const Run &run : runs) {
        seconds = qMax(seconds, run.seconds);
        peakMb = qMax(peakMb, run.peakMb);
    }
    out << "largest time: " << QString::number(seconds, 'f', 2) << " s\n";
    out << "largest peak memory: " << QString::number(peakMb, 'f', 0) << " MB\n";
    return 0;
}

} // namespace bench
