// The window's View menu: the Compare window, which it keeps up to date.
#include "nuvex.h"

#include <QMenu>

#include "comparewindow.h"

// View sits between File and Options. It holds the panel's display commands,
// so that their shortcuts are found in a menu too, and File gets Save Current Size.
void nuvex::addViewMenu()
{
    auto *view = new QMenu(tr("&View"), ui.menubar);
    view->setObjectName(QStringLiteral("menu_View"));
    ui.menubar->insertMenu(ui.menu_Help->menuAction(), view);
    const auto addButtonAction = [this](QMenu *menu, QAbstractButton *button, const QString &text,
                                        const QString &name) {
        auto *action = new QAction(text, this);
        action->setObjectName(name);
        action->setCheckable(button->isCheckable());
        menu->addAction(action);
        // click() does nothing while its button is disabled.
        connect(action, &QAction::triggered, button, &QAbstractButton::click);
        if (button->isCheckable())
            connect(button, &QAbstractButton::toggled, action, &QAction::setChecked);
        return action;
    };
    fitAction = addButtonAction(view, ui.tabpushButton1, tr("&Fit to Window"), QStringLiteral("action_FitToWindow"));
    backToOriginalAction = addButtonAction(view, ui.pushButtonRevert, tr("&Back to Original"),
                                           QStringLiteral("action_BackToOriginal"));
    workareaAction =
        addButtonAction(view, ui.checkBox1, tr("&Size to Workarea"), QStringLiteral("action_SizeToWorkarea"));
    view->addSeparator();
    compareAction = new QAction(tr("&Compare with Original"), this);
    compareAction->setObjectName(QStringLiteral("action_Compare"));
    compareAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    view->addAction(compareAction);
    connect(compareAction, &QAction::triggered, this, &nuvex::compare);

    saveCurrentAction = addButtonAction(ui.menu_File, ui.tabpushButton2, tr("Save &Current Size..."),
                                        QStringLiteral("action_SaveCurrentSize"));
    ui.menu_File->insertAction(saveUnderSizeAction, saveCurrentAction);
}

// The window is made once and listens to the estimate; its quality box and the
// panel's are one.
void nuvex::compare()
{
    commitTypedWidth();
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
