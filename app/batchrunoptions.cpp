// fennick-batch's options of how it runs, and the list of files it reads.
#include "batchrunoptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

namespace {

// The translators' context of fennick-batch's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchCommand)
};

const QString jsonOption = QStringLiteral("json");
const QString quietOption = QStringLiteral("quiet");
const QString filesFromOption = QStringLiteral("files-from");
// The option's name is the digit alone, without its dash, as QCommandLineParser takes names.
const QString nulOption = QStringLiteral("0");
const QString shardOption = QStringLiteral("shard");
const QString jobsOption = QStringLiteral("jobs");
const QString dryRunOption = QStringLiteral("dry-run");

std::optional<BatchShare> shareFromText(const QString &text)
{
    // At most nine digits a side, so the largest number, 999999999, fits an int and toInt below
    // needs no check of its own. Signs, spaces and a missing half do not match.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})/(\\d{1,9})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const BatchShare share{match.captured(1).toInt(), match.captured(2).toInt()};
    // "0/4" fails the first test and "5/4" the second. A count of zero needs no test of its own:
    // for "1/0", 1 is greater than 0.
    if (share.number < 1 || share.number > share.count)
        return std::nullopt;
    return share;
}

} // namespace

void describeRunOptions(QCommandLineParser &parser)
{
    parser.addOption({jsonOption, Text::tr("Print one JSON object a line on standard output: one for each file, then "
                                           "one for the totals (the README gives the fields). The lines for people go "
                                           "to standard error.")});
    parser.addOption({quietOption, Text::tr("Print no lines for people: only what stops the run, and the JSON lines.")});
    parser.addOption({filesFromOption,
                      Text::tr("Also the files and folders listed in LIST, one a line; - reads the list from "
                               "standard input."),
                      Text::tr("LIST")});
    // Two names of one option, so asking the parser for nulOption answers for -0 and --null alike.
    parser.addOption({{nulOption, QStringLiteral("null")},
                      Text::tr("With --files-from: the names in the list end in NUL bytes, not newlines (as from "
                               "find -print0), so that they may hold any character.")});
    parser.addOption({shardOption,
                      Text::tr("Write only share K of N of the files, chosen by each one's path below the folder "
                               "given, naming them as one run of them all would: N runs, on one machine or many, "
                               "write the files of one run."),
                      QStringLiteral("K/N")});
    parser.addOption({jobsOption, Text::tr("Save at most N files at once, to leave room on a shared machine (the "
                                           "default: as many as keep every core busy)."),
                      QStringLiteral("N")});
    parser.addOption({dryRunOption, Text::tr("Write nothing: print what each file would become, its name, size and "
                                             "format.")});
}

// The fields are filled as the checks go, so after false they may be half set: with --shard 1/4
// --jobs 0 the share is already stored. A share or number of jobs not given leaves the caller's
// value as it was.
bool runOptionsFrom(const QCommandLineParser &parser, BatchOptions *options, QString *problem)
{
    if (parser.isSet(shardOption)) {
        const std::optional<BatchShare> share = shareFromText(parser.value(shardOption));
        if (!share) {
            *problem = Text::tr("--shard takes K/N, share K of N from 1 to N, not \"%1\"").arg(parser.value(shardOption));
            return false;
        }
        options->share = *share;
    }
    if (parser.isSet(jobsOption)) {
        bool ok = false;
        const int jobs = parser.value(jobsOption).toInt(&ok);
        // Text that is no number, or one too large for an int, clears ok; zero and negative
        // numbers parse and are caught by the second test.
        if (!ok || jobs < 1) {
            *problem = Text::tr("--jobs takes a whole number from 1 up, not \"%1\"").arg(parser.value(jobsOption));
            return false;
        }
        options->jobs = jobs;
    }
    if (parser.isSet(nulOption) && !namesAList(parser)) {
        *problem = Text::tr("-0 is for the names of a list: give it with --files-from");
        return false;
    }
    options->dryRun = parser.isSet(dryRunOption);
    return true;
}

bool namesAList(const QCommandLineParser &parser)
{
    return parser.isSet(filesFromOption);
}

BatchPrinting printingFrom(const QCommandLineParser &parser)
{
    // Filled by position, json and then quiet, as BatchPrinting declares them. Both are bool, so
    // another order there would swap them without a compile error.
    return {parser.isSet(jsonOption), parser.isSet(quietOption)};
}

std::optional<QList<QByteArray>> namesInList(const QCommandLineParser &parser, QString *problem)
{
    if (!namesAList(parser))
        return QList<QByteArray>();
    const QString listName = parser.value(filesFromOption);
    const bool fromStandardInput = listName == QStringLiteral("-");
    QFile list(fromStandardInput ? QString() : listName);
    const bool opened = fromStandardInput ? list.open(stdin, QIODevice::ReadOnly) : list.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? list.readAll() : QByteArray();
    // readAll cannot report a failure itself, so the file's error is asked after it. Without this,
    // a list broken off midway would pass for a whole one and the files after the break would be
    // left out silently.
    if (!opened || list.error() != QFileDevice::NoError) {
        *problem = Text::tr("the list %1 cannot be read: %2").arg(listName, list.errorString());
        return std::nullopt;
    }
    return namesListed(bytes, parser.isSet(nulOption) ? '\0' : '\n');
}

QList<QByteArray> namesListed(const QByteArray &list, char separator)
{
    // "a\nb\n" splits into a, b and an empty piece after the last newline, which removeAll drops
    // along with blank lines. Names are not trimmed, so spaces in them count.
    QList<QByteArray> names = list.split(separator);
    names.removeAll(QByteArray());
    return names;
}
