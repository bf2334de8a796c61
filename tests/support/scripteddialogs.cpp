/*
 * Answers in place of a person: each call records what it was asked, then returns at once without
 * showing anything. Answers are taken from the front of their list, so they must be queued in the
 * order the dialogs will come. The recorded questions stay until the caller clears them.
 */
#include "scripteddialogs.h"

#include <QMessageBox>

QString ScriptedDialogs::openFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter)
{
    openQuestions << caption + QLatin1Char('|') + dir;
    openFilters << filter;
    // An empty name is what the real dialog returns on cancel, so an empty string in the list
    // scripts a cancel between two answers.
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter,
                                      QString *selectedFilter)
{
    saveQuestions << caption + QLatin1Char('|') + dir;
    saveFilters << filter;
    // A filter answer is used up only when the caller asks for the filter, and even if the file
    // name then turns out cancelled. Without one, "PNG (*.png);;JPEG (*.jpg)" gives "PNG (*.png)".
    if (selectedFilter)
        *selectedFilter = saveFilterAnswers.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0)
                                                      : saveFilterAnswers.takeFirst();
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

void ScriptedDialogs::information(QWidget *, const QString &title, const QString &text)
{
    messages << title + QLatin1Char('|') + text;
}

QStringList ScriptedDialogs::openFileNames(QWidget *, const QString &caption, const QString &dir)
{
    otherQuestions << caption + QLatin1Char('|') + dir;
    return openManyAnswers.isEmpty() ? QStringList() : openManyAnswers.takeFirst();
}

QString ScriptedDialogs::existingDirectory(QWidget *, const QString &caption, const QString &dir)
{
    otherQuestions << caption + QLatin1Char('|') + dir;
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

std::optional<int> ScriptedDialogs::integer(QWidget *, const QString &title, const QString &label, int value,
                                            int minimum, int maximum)
{
    // Shares its list with the folder, many-files and line dialogs, which keeps their order among
    // each other. An entry reads like "Quality|Percent|80|1-100".
    otherQuestions << QStringLiteral("%1|%2|%3|%4-%5").arg(title, label).arg(value).arg(minimum).arg(maximum);
    // The queued number is returned as it is, not held to minimum and maximum.
    return integerAnswers.isEmpty() ? std::nullopt : std::optional<int>(integerAnswers.takeFirst());
}

std::optional<QString> ScriptedDialogs::line(QWidget *, const QString &title, const QString &label,
                                             const QString &value)
{
    otherQuestions << QStringLiteral("%1|%2|%3").arg(title, label, value);
    // Only an exhausted list means cancelled here; a queued empty string is a line accepted empty.
    return lineAnswers.isEmpty() ? std::nullopt : std::optional<QString>(lineAnswers.takeFirst());
}

int ScriptedDialogs::question(QWidget *, const QString &title, const QString &text)
{
    questions << title + QLatin1Char('|') + text;
    return questionAnswers.isEmpty() ? int(QMessageBox::Cancel) : questionAnswers.takeFirst();
}
