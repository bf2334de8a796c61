/*
 * Passes each call to Qt's static dialog functions, which block until the user answers. A
 * cancelled file dialog returns a null string, so callers test the path for being empty.
 */
#include "userdialogs.h"

#include <QFileDialog>
#include <QMessageBox>

QString UserDialogs::openFileName(QWidget *parent, const QString &caption, const QString &dir)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, QString());
}

QString UserDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &dir)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, QString());
}

void UserDialogs::information(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}
