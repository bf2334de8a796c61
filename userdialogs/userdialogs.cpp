/*
 * Each method runs one of Qt's modal dialogs, waits until the user is done and hands back the
 * outcome as a plain value. On cancel the file and folder choosers give an empty string or list,
 * the two input dialogs std::nullopt. Other events are handled while a dialog is open, so a
 * caller's state may have changed when it returns.
 */
#include "userdialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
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
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::IntInput);
    // The range goes before the value, because the spin box holds its value to the range in force:
    // 640 set under the default limit of 99 would become 99.
    dialog.setIntRange(minimum, maximum);
    dialog.setIntValue(value);
    // The window manager cuts a title wider than the dialog, in the middle of a word:
    // room for it and for the title bar's buttons. The dialog takes its size from its
    // layout, which the label is part of.
    if (auto *labelWidget = dialog.findChild<QLabel *>())
        labelWidget->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(title) + titleBarButtonsWidth);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
}

std::optional<QString> UserDialogs::line(QWidget *parent, const QString &title, const QString &label,
                                         const QString &value)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(value);
    // Looked up after setLabelText, which gives the dialog its label. A title 300 pixels wide asks
    // for a label of at least 460.
    if (auto *labelWidget = dialog.findChild<QLabel *>())
        labelWidget->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(title) + titleBarButtonsWidth);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An empty line that was accepted comes back as an empty string, which callers can tell from a
    // cancel.
    return dialog.textValue();
}

int UserDialogs::question(QWidget *parent, const QString &title, const QString &text)
{
    // The last argument is the default button, so Enter answers Yes, while Esc or closing the box
    // answers Cancel.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                 QMessageBox::Yes);
}
