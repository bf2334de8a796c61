#include "optionadvice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// The translators' context of fennick-batch's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchCommand)
};

// An option as --help lists it: "  -q, --quality <Q>   Quality Q...".
struct ListedOption
{
    QStringList names;
    bool takesValue = false;
};

// Read from the help, which lists every option that may be suggested, whoever added
// it; hidden ones are known to the parser all the same.
QList<ListedOption> listedOptions(const QCommandLineParser &parser)
{
    static const QRegularExpression optionLine(QStringLiteral("^  (-[^ ].*?)(?:  |$)"));
    static const QRegularExpression name(QStringLiteral("--?([^\\s,<]+)"));
    QList<ListedOption> options;
    for (const QString &line : parser.helpText().split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = optionLine.match(line);
        if (!match.hasMatch())
            continue;
        ListedOption option;
        const QString names = match.captured(1);
        for (const QRegularExpressionMatch &each : name.globalMatch(names.section(QLatin1Char('<'), 0, 0)))
            option.names << each.captured(1);
        option.takesValue = names.contains(QLatin1Char('<'));
        options << option;
    }
    return options;
}

const ListedOption *optionNamed(const QList<ListedOption> &options, const QString &name)
{
    for (const ListedOption &option : options)
        if (option.names.contains(name))
            return &option;
    return nullptr;
}

// The long name nearest to word, when near enough to be what was meant: a slip of a
// letter or two, more in a longer word.
QString nearestLongName(const QList<ListedOption> &options, const QString &word)
{
    const int allowed = qBound(1, int(word.size()) / 3, 3);
    QString nearest;
    int nearestDistance = allowed + 1;
    for (const ListedOption &option : options) {
        for (const QString &name : option.names) {
            if (name.size() < 2)
                continue;
            const int distance = editDistance(word.toLower(), name);
            if (distance < nearestDistance) {
                nearest = name;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

QString advice(const QString &written, const QString &nearest)
{
    return nearest.isEmpty() ? Text::tr("unknown option %1").arg(written)
                             : Text::tr("unknown option %1: did you mean --%2?").arg(written, nearest);
}

} // namespace

QString withLettersReading(const QCommandLineParser &parser, const QStringList &arguments, const QString &problem)
{
    const QList<ListedOption> options = listedOptions(parser);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (argument.size() < 4 || argument.startsWith(QLatin1String("--")) || !argument.startsWith(QLatin1Char('-')))
            continue;
        const QString letter = argument.mid(1, 1);
        const QString value = argument.mid(2);
        // Only a word can have been meant as a long name: "-q80x" is a value mistyped.
        static const QRegularExpression word(QStringLiteral("^[a-zA-Z-]+$"));
        const ListedOption *given = optionNamed(options, letter);
        if (!word.match(value).hasMatch() || !given || !given->takesValue || !problem.contains(QLatin1Char('"') + value + QLatin1Char('"')))
            continue;
        return Text::tr("%1; %2 is read as -%3 %4: a long option takes two dashes")
            .arg(problem, argument, letter, value);
    }
    return problem;
}

int editDistance(const QString &from, const QString &to)
{
    const qsizetype m = from.size(), n = to.size();
    std::vector<std::vector<int>> d(m + 1, std::vector<int>(n + 1));
    for (qsizetype i = 0; i <= m; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= n; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= m; ++i) {
        for (qsizetype j = 1; j <= n; ++j) {
            const int cost = from.at(i - 1) == to.at(j - 1) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && from.at(i - 1) == to.at(j - 2) && from.at(i - 2) == to.at(j - 1))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[m][n];
}

QString mistypedOptionAdvice(const QCommandLineParser &parser, const QStringList &arguments)
{
    const QList<ListedOption> options = listedOptions(parser);
    const QStringList unknown = parser.unknownOptionNames();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-')))
            continue;
        const bool longForm = argument.startsWith(QLatin1String("--"));
        const QString written = argument.section(QLatin1Char('='), 0, 0);
        const QString word = written.mid(longForm ? 2 : 1);
        if (longForm) {
            // Qt's own message names it when nothing is near.
            if (unknown.contains(word)) {
                const QString nearest = nearestLongName(options, word);
                return nearest.isEmpty() ? QString() : advice(written, nearest);
            }
        } else if (word.size() > 1 && optionNamed(options, word)) {
            // A long name after one dash, which would be read as letters.
            return advice(written, word);
        } else if (word.size() > 1 && !optionNamed(options, word.left(1))) {
            // Not a letter with its value written on: a long name after one dash.
            return advice(written, nearestLongName(options, word));
        }
        // The value given after an option that takes one is no option, whatever it
        // starts with; "-q80" and "--quality=80" carry theirs.
        const bool valueFollows = (longForm || word.size() == 1) && !argument.contains(QLatin1Char('='));
        const ListedOption *given = optionNamed(options, word);
        if (valueFollows && given && given->takesValue)
            ++i;
    }
    return QString();
}
