#include "comparewindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>


#include "readouts.h"
#include "screenfit.h"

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
    addKeys();
    connect(ui.spinBoxQuality, &QSpinBox::valueChanged, this, &CompareWindow::qualityChanged);
    ui.comparisonView->setFocus();
    placeOnScreen(owner);
}

static const char geometryKey[] = "compare/geometry";

// Where it was last left, when that fits a screen there is now; otherwise the form's
// size, shrunk to the owner's screen where that is smaller, in its middle. Its frame
// is allowed for, so that the caption is never off the screen.
void CompareWindow::placeOnScreen(QWidget *owner)
{
    const QRect remembered = QSettings().value(geometryKey).toRect();
    if (remembered.isValid() && fitsOnAScreen(remembered, this)) {
        setGeometry(remembered);
        return;
    }
    QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect room = roomForWindow(screen, this);
    const QSize fitted = size().boundedTo(room.size()).expandedTo(minimumSizeHint().boundedTo(room.size()));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, fitted, room));
}

// Esc closes the window. The space bar shows the original wherever the focus is:
// the quality box and the zoom buttons give it up.
void CompareWindow::addKeys()
{
    auto *close = new QAction(this);
    close->setObjectName(QStringLiteral("action_CloseCompare"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    for (QWidget *child : findChildren<QWidget *>()) {
        if (child != ui.comparisonView)
            child->installEventFilter(this);
    }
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
        ui.labelCaption->setText(preview.notMade);
        return;
    }
    ui.comparisonView->setPictures(preview.original, preview.decoded);
    ui.comparisonView->setCaptions(
        tr("Original"), tr("%1, quality %2").arg(outputFormatName(preview.format)).arg(preview.quality));
    ui.labelCaption->setText(tr("%1 %2 at quality %3; original file %4: %5")
                                 .arg(outputFormatName(preview.format), byteSizeText(preview.bytes.size()))
                                 .arg(preview.quality)
                                 .arg(byteSizeText(preview.fileBytes),
                                      sizeChangeText(preview.fileBytes, preview.bytes.size())));
}

// The estimate makes the pictures only while they are shown.
void CompareWindow::showEvent(QShowEvent *event)
{
    estimator.setPicturesWanted(true);
    QWidget::showEvent(event);
}

// A divider left closer than a tenth of the width to an edge would show only one
// half when the window opens again, with nothing to tell that the other is there: it
// opens in the middle instead.
void CompareWindow::hideEvent(QHideEvent *event)
{
    estimator.setPicturesWanted(false);
    const qreal divider = ui.comparisonView->dividerPosition();
    if (divider < ComparisonView::keptDividerMargin || divider > 1 - ComparisonView::keptDividerMargin)
        ui.comparisonView->setDividerPosition(0.5);
    QSettings().setValue(geometryKey, geometry());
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
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched != parent()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            ui.comparisonView->setShowingOriginal(event->type() == QEvent::KeyPress);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
