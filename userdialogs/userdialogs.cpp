#include "userdialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

QString UserDialogs::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                  const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString UserDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                                  QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

void UserDialogs::information(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QStringList UserDialogs::openFileNames(QWidget *parent, const QString &caption, const QString &dir)
{
    return QFileDialog::getOpenFileNames(parent, caption, dir, QString());
}

QString UserDialogs::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

std::optional<int> UserDialogs::integer(QWidget *parent, const QString &title, const QString &label, int value,
                                        int minimum, int maximum)
{
    bool ok = false;
    const int chosen = QInputDialog::getInt(parent, title, label, value, minimum, maximum, 1, &ok);
    return ok ? std::optional<int>(chosen) : std::nullopt;
}

int UserDialogs::question(QWidget *parent, const QString &title, const QString &text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                 QMessageBox::Yes);
}
