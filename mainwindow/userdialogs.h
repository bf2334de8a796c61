// The modal dialogs through which the window asks and tells the user.
#ifndef FENNICK_USERDIALOGS_H
#define FENNICK_USERDIALOGS_H

#include <QString>

class QWidget;

// The default implementation shows the toolkit's own dialogs; tests substitute
// a subclass that answers without a person.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir);
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir);
    virtual void information(QWidget *parent, const QString &title, const QString &text);
};

#endif
