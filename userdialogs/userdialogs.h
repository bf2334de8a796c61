// The modal dialogs through which the window asks and tells the user.
#ifndef FENNICK_USERDIALOGS_H
#define FENNICK_USERDIALOGS_H

#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

// The default implementation shows the toolkit's own dialogs; tests substitute
// a subclass that answers without a person.
class UserDialogs
{
public:
    // What a title bar's buttons and icon take beside its text, at most.
    static constexpr int titleBarButtonsWidth = 160;
    virtual ~UserDialogs() = default;
    // filter as QFileDialog takes it: "Images (*.jpg *.png);;All Files (*)".
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter = QString());
    // filter lists the file types offered, ";;" between them, the first shown first;
    // selectedFilter, when given, receives the one chosen.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter = QString(), QString *selectedFilter = nullptr);
    virtual void information(QWidget *parent, const QString &title, const QString &text);
    virtual QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir);
    virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir);
    // Yes, No or Cancel, as QMessageBox::StandardButton.
    virtual int question(QWidget *parent, const QString &title, const QString &text);
    // The number chosen, or nothing when the user cancelled. The dialog is wide enough
    // for its whole title.
    virtual std::optional<int> integer(QWidget *parent, const QString &title, const QString &label, int value,
                                       int minimum, int maximum);
    // The line typed, or nothing when the user cancelled.
    virtual std::optional<QString> line(QWidget *parent, const QString &title, const QString &label,
                                        const QString &value);
};

#endif
