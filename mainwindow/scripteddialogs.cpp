/*
 * Answers without showing a dialog: each call records its texts joined by a bar, and a file
 * question takes the next queued answer. With none left it returns an empty string, as if
 * cancelled.
 */
#include "scripteddialogs.h"

QString ScriptedDialogs::openFileName(QWidget *, const QString &caption, const QString &dir)
{
    openQuestions << caption + QLatin1Char('|') + dir;
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &caption, const QString &dir)
{
    saveQuestions << caption + QLatin1Char('|') + dir;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

void ScriptedDialogs::information(QWidget *, const QString &title, const QString &text)
{
    messages << title + QLatin1Char('|') + text;
}
