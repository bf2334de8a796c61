#include "nuvex.h"
#include "presetmenu.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusTipEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "readouts.h"
#include "righttoleftlabel.h"
#include "screenfit.h"

nuvex::nuvex(QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags())
{
    ui.setupUi(this);
    work.setObjectName(QStringLiteral("longWork"));
    estimator.setObjectName(QStringLiteral("sizeEstimator"));
    ui.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ui.spinBox1->setValue(85);
    ui.spinBox1->setRange(0, 100);

    scrollArea = new QScrollArea;
    scrollArea->setBackgroundRole(QPalette::Midlight);
    scrollArea->setAlignment(Qt::AlignCenter);
    // The label must leave the form's central widget before setCentralWidget deletes it.
    scrollArea->setWidget(ui.label);
    setCentralWidget(scrollArea);

    addSaveActions();
    restoreShowFileSize();
    addViewMenu();
    addImageMenu();
    addEditMenu();
    connectControls();
    addFormatChoice();
    addShapeRow();
    setImageControlsEnabled(false);
    ui.labelTest->setEnabled(ui.checkBoxShowCompression->isChecked());
    ui.statusbar->showMessage(tr("Ready"), 0);
    addDesktopHabits();
    addOptionsMenu();
    addOpenRecentMenu();
    addShortcuts();
    addEmptyViewHint();
    describeControls();
    formTitle = windowTitle();
    fitPanelToContents();
    fitToScreen();
    restoreWindowPlaces();
}

// The width box commits a typed value when it loses focus, which it does while the
// window's widgets are destroyed, after this class's part of the window is gone.
// The qualities set since the format last changed are kept for the next run.
nuvex::~nuvex()
{
    disconnect(ui.spinBoxWidth, nullptr, this, nullptr);
    rememberQualities();
}

void nuvex::setUserDialogs(UserDialogs *replacement)
{
    dialogs = replacement ? replacement : &defaultDialogs;
}

void nuvex::connectControls()
{
    // A typed width applies on Enter or on leaving the box, not at every keystroke;
    // arrows, the wheel and the step buttons still apply at once.
    ui.spinBoxWidth->setKeyboardTracking(false);
    connect(ui.action_Open, &QAction::triggered, this, &nuvex::open);
    connect(ui.action_Save, &QAction::triggered, this, &nuvex::save);
    connect(ui.action_Exit, &QAction::triggered, this, &QWidget::close);
    connect(ui.action_About, &QAction::triggered, this, &nuvex::about);
    connect(ui.tabpushButton1, &QPushButton::clicked, this, &nuvex::fitToSize);
    connect(ui.tabpushButton2, &QPushButton::clicked, this, &nuvex::saveCurrent);
    connect(ui.pushButtonRevert, &QPushButton::clicked, this, &nuvex::revert);
    connect(ui.checkBox1, &QCheckBox::stateChanged, this, &nuvex::resizeCheckBox);
    connect(ui.spinBoxWidth, &QSpinBox::valueChanged, this, &nuvex::proportionWidth);
    connect(ui.spinBox1, &QSpinBox::valueChanged, this, qOverload<int>(&nuvex::compression));
    connect(ui.checkBoxShowCompression, &QCheckBox::stateChanged, this, &nuvex::checkBoxShowComp);
    // A resize that came while a command ran refits once no command runs.
    connect(&work, &LongWork::idle, this, &nuvex::refitToLatestSize);
}

// Keyboard shortcuts where the platform has standard ones, dropping files, the icon.
void nuvex::addDesktopHabits()
{
    ui.action_Open->setShortcuts(QKeySequence::Open);
    ui.action_Save->setShortcuts(QKeySequence::Save);
    ui.action_Exit->setShortcuts(QKeySequence::Quit);
    setAcceptDrops(true);
    setWindowIcon(QIcon(QStringLiteral(":/icons/fennick.svg")));
}

static const char removeMetadataKey[] = "output/removeAllMetadata";

// Save Many, Save Under Size and Save Losslessly follow Save (600 X 450) in the File menu.
void nuvex::addSaveActions()
{
    auto *saveManyAction = new QAction(tr("Save &Many..."), this);
    saveManyAction->setObjectName(QStringLiteral("action_SaveMany"));
    saveUnderSizeAction = new QAction(tr("Save &Under Size..."), this);
    saveUnderSizeAction->setObjectName(QStringLiteral("action_SaveUnderSize"));
    const QList<QAction *> fileActions = ui.menu_File->actions();
    const qsizetype afterSave = fileActions.indexOf(ui.action_Save) + 1;
    QAction *before = afterSave < fileActions.size() ? fileActions.at(afterSave) : nullptr;
    saveLosslesslyAction = new QAction(tr("Save &Losslessly..."), this);
    saveLosslesslyAction->setObjectName(QStringLiteral("actionSaveLosslessly"));
    saveLosslesslyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    ui.menu_File->insertAction(before, saveManyAction);
    ui.menu_File->insertAction(before, saveUnderSizeAction);
    ui.menu_File->insertAction(before, saveLosslesslyAction);
    presetMenu = new PresetMenu(this, ui, before, document, work, dialogs);
    connect(saveManyAction, &QAction::triggered, this, &nuvex::saveMany);
    connect(saveLosslesslyAction, &QAction::triggered, this, &nuvex::saveLosslessly);
    connect(saveUnderSizeAction, &QAction::triggered, this, &nuvex::saveUnderSize);
}

// Options sits between File and Help; its choices are remembered between runs.
void nuvex::addOptionsMenu()
{
    auto *options = new QMenu(tr("&Options"), ui.menubar);
    options->setObjectName(QStringLiteral("menu_Options"));
    ui.menubar->insertMenu(ui.menu_Help->menuAction(), options);
    auto *removeMetadata = new QAction(tr("Remove All &Metadata"), this);
    removeMetadata->setObjectName(QStringLiteral("action_RemoveMetadata"));
    removeMetadata->setCheckable(true);
    removeMetadata->setChecked(QSettings().value(removeMetadataKey, false).toBool());
    options->addAction(removeMetadata);
    removeAllMetadata(removeMetadata->isChecked());
    connect(removeMetadata, &QAction::toggled, this, &nuvex::removeAllMetadata);
}

void nuvex::removeAllMetadata(bool remove)
{
    document.setMetadataPolicy(remove ? MetadataPolicy::RemoveAll : MetadataPolicy::KeepDescriptive);
    QSettings().setValue(removeMetadataKey, remove);
    fileSizeStep();
}

// The controls that need an image. The file size text is left out: it follows
// its own check box.
void nuvex::setImageControlsEnabled(bool enabled)
{
    ui.action_Save->setEnabled(enabled);
    saveUnderSizeAction->setEnabled(enabled);
    presetMenu->setEnabled(enabled);
    for (QAction *action : {saveLosslesslyAction, compareAction, copyAction, fitAction, backToOriginalAction,
                            workareaAction, saveCurrentAction})
        action->setEnabled(enabled);
    const QList<QWidget *> controls = {ui.tabpushButton1, ui.tabpushButton2, ui.checkBox1, ui.spinBox1,
                                       ui.labelQuality, ui.groupBoxProportion, ui.labelWidth, ui.spinBoxWidth,
                                       ui.checkBoxShowCompression, ui.pushButtonRevert, ui.labelFormat,
                                       ui.comboBoxFormat};
    for (QWidget *control : controls)
        control->setEnabled(enabled);
    for (QAction *turn : findChild<QMenu *>(QStringLiteral("menu_Image"))->actions())
        turn->setEnabled(enabled);
    showWhetherQualityApplies();
}

// Actions without a status tip would clear the size readout whenever a menu is
// hovered; only real tips are shown.
bool nuvex::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent *>(event)->tip().isEmpty())
        return true;
    return QMainWindow::event(event);
}

// The panel's controls sit at a fixed 113 by 280 in the form, which cuts their
// captions at larger fonts or scale factors. They get the room their captions
// need, never less than that, inside a scroll area for windows too short for them.
void nuvex::fitPanelToContents()
{
    static const QSize formPanelSize(113, 280);
    // The widest text the file size shows, so the panel need not grow later.
    ui.labelTest->setMinimumWidth(ui.labelTest->fontMetrics().horizontalAdvance(fileSizeText(99999990)));
    ui.layoutWidget->setMinimumSize(formPanelSize.expandedTo(ui.gridLayout1->minimumSize()));

    auto *panelScroll = new QScrollArea(ui.tab_1);
    panelScroll->setObjectName(QStringLiteral("panelScrollArea"));
    panelScroll->setFrameShape(QFrame::NoFrame);
    panelScroll->setWidgetResizable(true);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelScroll->setWidget(ui.layoutWidget);
    panelScroll->setMinimumWidth(ui.layoutWidget->minimumWidth() + panelScroll->verticalScrollBar()->sizeHint().width());
    auto *tabLayout = new QVBoxLayout(ui.tab_1);
    tabLayout->setContentsMargins(6, 6, 6, 6);
    tabLayout->addWidget(panelScroll);

    new RightToLeftLabelText(ui.labelQuality);
    ui.dockWidget->setMinimumWidth(qMax(ui.dockWidget->minimumWidth(), ui.dockWidget->minimumSizeHint().width()));
}

// The form's 950 by 650 where the screen holds it with its frame; otherwise as much
// of the screen as there is, centred.
void nuvex::fitToScreen()
{
    const QRect room = roomForWindow(screen(), this);
    if (room.width() >= width() && room.height() >= height())
        return;
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size().boundedTo(room.size()), room));
}

// Dragging the window's edge sends a stream of resizes: the picture is refitted
// once per turn of the event loop, to the latest size, and never while a command runs.
void nuvex::resizeEvent(QResizeEvent *)
{
    if (!ui.checkBox1->isChecked()) {
        ui.statusbar->showMessage(QString(), 0);
        return;
    }
    if (refitPending)
        return;
    refitPending = true;
    QMetaObject::invokeMethod(this, &nuvex::refitToLatestSize, Qt::QueuedConnection);
}

void nuvex::refitToLatestSize()
{
    if (work.commandRunning() || !refitPending)
        return;
    refitPending = false;
    if (!ui.checkBox1->isChecked())
        return;
    // While the window is being resized the picture follows its edge at once, and
    // the file size follows once counted.
    const QScopedValueRollback<bool> whileResizing(resizing, true);
    refitToWorkArea();
}

// Local files only; anything else gets no drop cursor.
// By their own bytes, which a URL keeps where they are no valid UTF-8 and its text
// form would lose: Save Many reads such a file by them.
static QList<QByteArray> droppedLocalFiles(const QMimeData *data)
{
    QList<QByteArray> paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths << QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    }
    return paths;
}

void nuvex::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// The file manager waits for the drop to return: what it brought opens after, and
// after any command that starts meanwhile, as the document has one user at a time.
void nuvex::dropEvent(QDropEvent *event)
{
    const QList<QByteArray> paths = droppedLocalFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this, [this, paths] { work.whenIdle([this, paths] { openDropped(paths); }); }, Qt::QueuedConnection);
}

// One file opens; several, or a folder, go to Save Many. A window closed meanwhile
// opens nothing more.
void nuvex::openDropped(const QList<QByteArray> &paths)
{
    if (!isVisible())
        return;
    const QString first = QFile::decodeName(paths.first());
    if (paths.size() == 1 && !QFileInfo(first).isDir())
        openFile(first);
    else
        saves.saveManyNames(paths);
}
