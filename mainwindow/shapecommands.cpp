// The window's shape commands: the Image menu's turns and flips, and the Shape row
// with the frame it draws over the picture.
#include "nuvex.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

#include <cmath>

#include "frameoverlay.h"

namespace {

// The ratios the Shape row lists after "As it is", then "Free" and "Exact size...".
const QSize listedRatios[] = {{1, 1}, {4, 5}, {3, 2}, {4, 3}, {16, 9}, {9, 16}};
constexpr int asItIs = 0;
constexpr int freeShape = 1 + int(std::size(listedRatios));
constexpr int exactSize = freeShape + 1;

} // namespace

// Image sits after View. Its turns follow image viewers on this desktop.
void nuvex::addImageMenu()
{
    auto *image = new QMenu(tr("&Image"), ui.menubar);
    image->setObjectName(QStringLiteral("menu_Image"));
    ui.menubar->insertMenu(ui.menu_Help->menuAction(), image);
    const auto add = [this, image](const QString &text, const QString &name, const QKeySequence &keys,
                                   void (nuvex::*slot)()) {
        auto *action = image->addAction(text);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, slot);
    };
    add(tr("Rotate &Right"), QStringLiteral("action_RotateRight"), QKeySequence(Qt::CTRL | Qt::Key_R),
        &nuvex::rotateRight);
    add(tr("Rotate &Left"), QStringLiteral("action_RotateLeft"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
        &nuvex::rotateLeft);
    add(tr("Flip &Horizontally"), QStringLiteral("action_FlipHorizontal"), QKeySequence(), &nuvex::flipHorizontally);
    add(tr("Flip &Vertically"), QStringLiteral("action_FlipVertical"), QKeySequence(), &nuvex::flipVertically);
}

// Under the width, in its group, so that it is enabled and disabled with it.
void nuvex::addShapeRow()
{
    auto *row = new QHBoxLayout;
    auto *caption = new QLabel(tr("Shape:"), ui.groupBoxProportion);
    caption->setObjectName(QStringLiteral("labelShape"));
    shapeBox = new QComboBox(ui.groupBoxProportion);
    shapeBox->setObjectName(QStringLiteral("comboBoxShape"));
    shapeBox->addItem(tr("As it is"));
    for (const QSize &ratio : listedRatios)
        shapeBox->addItem(QStringLiteral("%1:%2").arg(ratio.width()).arg(ratio.height()));
    shapeBox->addItem(tr("Free"));
    shapeBox->addItem(tr("Exact size..."));
    caption->setBuddy(shapeBox);
    row->addWidget(caption);
    row->addWidget(shapeBox);
    if (auto *grid = qobject_cast<QGridLayout *>(ui.groupBoxProportion->layout()))
        grid->addLayout(row, grid->rowCount(), 0);
    connect(shapeBox, &QComboBox::activated, this, &nuvex::shapeChosen);
    frameOverlay = new FrameOverlay(ui.label);
    frameOverlay->hide();
    connect(frameOverlay, &FrameOverlay::frameChanged, this, &nuvex::frameMoved);
    connect(frameOverlay, &FrameOverlay::removeRequested, this, [this] {
        shapeBox->setCurrentIndex(asItIs);
        shapeChosen(asItIs);
    });
}

QSize nuvex::chosenRatio() const
{
    const int index = shapeBox->currentIndex();
    if (index > asItIs && index < freeShape)
        return ratioTurned ? listedRatios[index - 1].transposed() : listedRatios[index - 1];
    return exactFrame;
}

// A shape's frame starts as large as fits, centred; "Free" starts a little inside the
// picture, "Exact size..." at the size asked in the pixels shown.
void nuvex::shapeChosen(int index)
{
    const QSize source = document.sourceImage().size();
    exactFrame = QSize();
    ratioTurned = false;
    QRect frame;
    if (index == exactSize) {
        const QSize shown = ui.label->size();
        const std::optional<int> wide = dialogs->integer(this, tr("Exact Size"), tr("Width in pixels:"),
                                                         qMin(1080, shown.width()), 1, shown.width());
        const std::optional<int> high =
            wide ? dialogs->integer(this, tr("Exact Size"), tr("Height in pixels:"), qMin(*wide, shown.height()), 1,
                                    shown.height())
                 : std::nullopt;
        if (!high) {
            shapeBox->setCurrentIndex(document.frame().isNull() ? asItIs : freeShape);
            return;
        }
        exactFrame = QSize(*wide, *high);
        const double toSource = double(source.width()) / qMax(1, shown.width());
        const QSize framed(qMin(source.width(), int(std::lround(wide.value() * toSource))),
                           qMin(source.height(), int(std::lround(high.value() * toSource))));
        frame = QRect(QPoint((source.width() - framed.width()) / 2, (source.height() - framed.height()) / 2), framed);
    } else if (index == freeShape) {
        frame = QRect(QPoint(0, 0), source).adjusted(source.width() / 10, source.height() / 10,
                                                     -source.width() / 10, -source.height() / 10);
    } else if (index > asItIs) {
        const QSize framed = ratioBox(source, listedRatios[index - 1], ShapeFit::Fill);
        frame = QRect(QPoint((source.width() - framed.width()) / 2, (source.height() - framed.height()) / 2), framed);
    }
    document.setFrame(frame);
    showFrame();
    if (!frame.isNull())
        frameOverlay->setFocus(Qt::OtherFocusReason);
    captionReadoutStep(ui.label->size());
    fileSizeStep();
}

void nuvex::showFrame()
{
    if (!frameOverlay)
        return;
    const QRect frame = document.frame();
    const QSize source = document.sourceImage().size();
    if (frame.isNull() || source.isEmpty()) {
        frameOverlay->hide();
        return;
    }
    const double scale = double(ui.label->width()) / source.width();
    QRect onLabel = scaledRect(frame, scale);
    // An exact size stays that many pixels as shown, whatever the scale: the
    // document's frame follows, so that the saves agree with what is drawn.
    if (!exactFrame.isEmpty()) {
        onLabel.setSize(exactFrame.boundedTo(ui.label->size()));
        onLabel.moveLeft(qBound(0, onLabel.left(), ui.label->width() - onLabel.width()));
        onLabel.moveTop(qBound(0, onLabel.top(), ui.label->height() - onLabel.height()));
        document.setFrame(scaledRect(onLabel, 1.0 / scale));
    }
    frameOverlay->setFrame(onLabel, chosenRatio(), !exactFrame.isEmpty());
    frameOverlay->show();
    frameOverlay->raise();
}

// The frame as the user left it, in the picture's own pixels; the figure follows as
// it does a width change.
void nuvex::frameMoved(const QRect &frame)
{
    const QSize source = document.sourceImage().size();
    document.setFrame(scaledRect(frame, double(source.width()) / qMax(1, ui.label->width())));
    captionReadoutStep(ui.label->size());
    fileSizeStep();
}

void nuvex::rotateRight()
{
    turnPicture({1, false, false});
}

void nuvex::rotateLeft()
{
    turnPicture({3, false, false});
}

void nuvex::flipHorizontally()
{
    turnPicture({0, true, false});
}

void nuvex::flipVertically()
{
    turnPicture({0, false, true});
}

// The picture, its frame and every save turn together; a fitted picture is fitted anew.
void nuvex::turnPicture(const PictureTurn &step)
{
    commitTypedWidth();
    work.run({}, [&](const LongWork::Progress &) { document.turnBy(step); });
    if (step.swapsSides())
        ratioTurned = !ratioTurned;
    if (ui.checkBox1->isChecked()) {
        refitToWorkArea();
        fileSizeStep();
        return;
    }
    const bool sameWidth = ui.spinBoxWidth->value() == document.shownImage().width();
    pixmapStep(document.shownImage());
    labelSizeStep(document.shownImage());
    widthStep(document.shownImage());
    if (sameWidth)
        fileSizeStep();
    sizeReadoutStep(document.shownImage().size());
    captionReadoutStep(document.shownImage().size());
}
