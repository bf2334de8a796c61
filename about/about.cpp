#include "about.h"

About::About(QWidget *parent)
    : QDialog(parent, Qt::WindowFlags())
{
    ui.setupUi(this);
}
