// Dialogs that answer from prepared lists and record every question, so that the
// tests and the benchmark can drive the real window without a person.
#ifndef FENNICK_SCRIPTEDDIALOGS_H
#define FENNICK_SCRIPTEDDIALOGS_H

#include <QStringList>

#include "userdialogs.h"

class ScriptedDialogs : public UserDialogs
{
public:
    QStringList openAnswers;
    QStringList saveAnswers;
    QStringList openQuestions;  // caption + "|" + directory
    QStringList saveQuestions;
    QStringList openFilters;    // the filter of each open question
    QStringList saveFilters;       // the filter each save question offered
    QStringList saveFilterAnswers; // the filter chosen; none: the first offered
    QStringList messages;       // title + "|" + text
    QList<QStringList> openManyAnswers;
    QStringList folderAnswers;
    QList<int> integerAnswers;
    QStringList lineAnswers; // a line typed; cancelled once they run out
    QStringList otherQuestions; // caption + "|" + directory, or title + "|" + label + "|" + value
    QStringList questions;      // title + "|" + text
    QList<int> questionAnswers; // QMessageBox::StandardButton; Cancel once they run out

    QString openFileName(QWidget *, const QString &caption, const QString &dir,
                         const QString &filter = QString()) override;
    QString saveFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter = QString(),
                         QString *selectedFilter = nullptr) override;
    void information(QWidget *, const QString &title, const QString &text) override;
    QStringList openFileNames(QWidget *, const QString &caption, const QString &dir) override;
    QString existingDirectory(QWidget *, const QString &caption, const QString &dir) override;
    int question(QWidget *, const QString &title, const QString &text) override;
    std::optional<int> integer(QWidget *, const QString &title, const QString &label, int value, int minimum,
                               int maximum) override;
    std::optional<QString> line(QWidget *, const QString &title, const QString &label, const QString &value) override;
};

#endif
