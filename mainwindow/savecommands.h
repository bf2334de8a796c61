// The window's save commands: from the dialogs that ask where to the words that say why a save failed.
#ifndef FENNICK_SAVECOMMANDS_H
#define FENNICK_SAVECOMMANDS_H

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

#include "batchsources.h"
#include "imagedocument.h"
#include "longwork.h"
#include "outputformat.h"
#include "ui_nuvex.h"
#include "undersizesearch.h"

class QWidget;
class UserDialogs;

// Save (600 X 450), Save Current Size, Save Losslessly, Save Under Size and Save Many
// for the window: each asks what it needs, runs its save as a command of work, and
// says in the status bar where it saved, or why it did not. The window's slots run
// them and show what a save changed in the view. Its texts are the window's.
class SaveCommands
{
    Q_DECLARE_TR_FUNCTIONS(nuvex)

public:
    // The commands of window, whose form is set up before they run; dialogs is the
    // window's own pointer to its dialogs, which a test may replace.
    SaveCommands(QWidget *window, const Ui_nuvexClass &form, ImageDocument &document, LongWork &work,
                 UserDialogs *const &dialogs);

    // Save (600 X 450): the path saved to, with the picture in saved; empty when
    // nothing was saved.
    QString saveShorterSide450(QImage *saved);
    // Save Current Size at width, in the format the dialog picks, at the quality the
    // panel shows for it.
    void saveAtWidth(int width);
    // Save Losslessly of the file, whatever the width shown, which the status bar
    // then mentions.
    void saveLosslessly();

    // What Save Under Size saved, and where.
    struct UnderSizeSaved
    {
        QString path;
        UnderSizeResult found;
    };
    // Save Under Size at width, after asking the largest size and where; nothing when
    // nothing was saved. The window shows the quality and width it found, then
    // showUnderSizeSaved().
    std::optional<UnderSizeSaved> saveUnderSize(int width);
    void showUnderSizeSaved(const UnderSizeSaved &saved);

    // Save Many, its list starting with files.
    void saveMany(const QStringList &files);
    // The same for files and folders given by their own bytes (batchSourcesOfNames).
    void saveManyNames(const QList<QByteArray> &names);

    // Says why nothing can be saved at width, before any dialog asks where: the width
    // is 0, or the original is gone or damaged.
    bool refusedBeforeAsking(int width);

private:
    QString askSavePath(QSize savedSize);
    QString askSavePathAndFormat(const QString &proposed, OutputFormat *format);
    QString confirmedSavePath(const QString &path, OutputFormat format);
    bool reportedFailure(const SaveResult &result, const QString &path);
    void showSaved(const QString &path);

    QWidget *window;
    const Ui_nuvexClass &form;
    ImageDocument &document;
    LongWork &work;
    UserDialogs *const &dialogs;
    // Save Many's list when it was last cancelled.
    QList<BatchSource> listedBefore;
};

#endif
