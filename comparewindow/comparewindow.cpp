#include "comparewindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QSignalBlocker>

#include "readouts.h"

CompareWindow::CompareWindow(SizeEstimator &estimator, QWidget *owner)
    : QWidget(owner, Qt::Window), estimator(estimator)
{
    ui.setupUi(this);
    connect(&estimator, &SizeEstimator::counting, this, &CompareWindow::showCounting);
    connect(&estimator, &SizeEstimator::previewReady, this, &CompareWindow::showPreview);
    // Left open, it must not keep the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    owner->installEventFilter(this);
    addZoomControls();
    connect(ui.spinBoxQuality, &QSpinBox::valueChanged, this, &CompareWindow::qualityChanged);
    ui.comparisonView->setFocus();
}

// The buttons, Ctrl+plus and minus, and Ctrl+0 for Fit. The shortcuts act only while
// this window is active, so they never meet the main window's.
void CompareWindow::addZoomControls()
{
    auto *levels = new QButtonGroup(this);
    levels->addButton(ui.buttonFit, ComparisonView::fit);
    levels->addButton(ui.button100, 1);
    levels->addButton(ui.button200, 2);
    levels->addButton(ui.button400, 4);
    levels->addButton(ui.button800, 8);
    connect(levels, &QButtonGroup::idClicked, ui.comparisonView, &ComparisonView::setZoom);
    connect(ui.comparisonView, &ComparisonView::zoomChanged, this,
            [levels](int level) { levels->button(level)->setChecked(true); });

    const auto addShortcut = [this](const QString &name, const QList<QKeySequence> &keys) {
        auto *action = new QAction(this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    connect(addShortcut(QStringLiteral("action_ZoomIn"),
                        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
            &QAction::triggered, ui.comparisonView, &ComparisonView::zoomIn);
    connect(addShortcut(QStringLiteral("action_ZoomOut"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}),
            &QAction::triggered, ui.comparisonView, &ComparisonView::zoomOut);
    connect(addShortcut(QStringLiteral("action_ZoomFit"), {QKeySequence(Qt::CTRL | Qt::Key_0)}), &QAction::triggered,
            ui.comparisonView, [this] { ui.comparisonView->setZoom(ComparisonView::fit); });
}

void CompareWindow::showCounting()
{
    ui.labelCaption->setText(QStringLiteral("..."));
}

void CompareWindow::showPreview(const SavePreview &preview)
{
    if (preview.bytes.isEmpty() || preview.decoded.isNull()) {
        ui.comparisonView->setPictures(QImage(), QImage());
        ui.labelCaption->setText(QString());
        return;
    }
    ui.comparisonView->setPictures(preview.original, preview.decoded);
    const int smaller = percentSmaller(preview.fileBytes, preview.bytes.size());
    const QString caption = smaller >= 0 ? tr("%1 %2 at quality %3; original file %4: %5% smaller")
                                         : tr("%1 %2 at quality %3; original file %4: %5% larger");
    ui.labelCaption->setText(caption.arg(outputFormatName(preview.format), compactSizeText(preview.bytes.size()))
                                 .arg(preview.quality)
                                 .arg(compactSizeText(preview.fileBytes))
                                 .arg(std::abs(smaller)));
}

// The estimate makes the pictures only while they are shown.
void CompareWindow::showEvent(QShowEvent *event)
{
    estimator.setPicturesWanted(true);
    QWidget::showEvent(event);
}

void CompareWindow::hideEvent(QHideEvent *event)
{
    estimator.setPicturesWanted(false);
    QWidget::hideEvent(event);
}

// Set from the main window's box: no echo back to it.
void CompareWindow::setQuality(int quality)
{
    const QSignalBlocker quiet(ui.spinBoxQuality);
    ui.spinBoxQuality->setValue(quality);
}

bool CompareWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Close)
        close();
    return QWidget::eventFilter(watched, event);
}
