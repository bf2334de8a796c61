// The About dialog: a short description of every command.
#ifndef FENNICK_ABOUT_H
#define FENNICK_ABOUT_H

#include <QDialog>

#include "ui_about.h"

class About : public QDialog
{
    Q_OBJECT

public:
    explicit About(QWidget *parent = nullptr);

private:
    void showVersion();

    Ui_About ui;
};

#endif
