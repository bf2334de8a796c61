// The window's View menu: the Compare window, which it keeps up to date.
#include "nuvex.h"

#include "comparewindow.h"

// View sits between File and Options.
void nuvex::addViewMenu()
{
    auto *view = new QMenu(tr("&View"), ui.menubar);
    view->setObjectName(QStringLiteral("menu_View"));
    ui.menubar->insertMenu(ui.menu_Help->menuAction(), view);
    compareAction = new QAction(tr("&Compare with Original"), this);
    compareAction->setObjectName(QStringLiteral("action_Compare"));
    compareAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    view->addAction(compareAction);
    connect(compareAction, &QAction::triggered, this, &nuvex::compare);
}

// The window is made once and listens to the estimate; its quality box and the
// panel's are one.
void nuvex::compare()
{
    if (!compareWindow) {
        compareWindow = new CompareWindow(estimator, this);
        connect(ui.spinBox1, &QSpinBox::valueChanged, compareWindow, &CompareWindow::setQuality);
        connect(compareWindow, &CompareWindow::qualityChanged, ui.spinBox1, &QSpinBox::setValue);
    }
    compareWindow->setQuality(ui.spinBox1->value());
    compareWindow->show();
    compareWindow->raise();
    compareWindow->activateWindow();
    showFileSizeEstimate(ui.spinBox1->value());
}

bool nuvex::compareShown() const
{
    return compareWindow && compareWindow->isVisible();
}

bool nuvex::estimateWanted() const
{
    return ui.checkBoxShowCompression->isChecked() || compareShown();
}
