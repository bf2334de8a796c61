#include "nuvex.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QSettings>

nuvex::nuvex(QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags())
{
    ui.setupUi(this);
    ui.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ui.spinBox1->setValue(85);
    ui.spinBox1->setRange(0, 100);

    scrollArea = new QScrollArea;
    scrollArea->setBackgroundRole(QPalette::Midlight);
    // The label must leave the form's central widget before setCentralWidget deletes it.
    scrollArea->setWidget(ui.label);
    setCentralWidget(scrollArea);

    connectControls();
    setImageControlsEnabled(false);
    ui.labelTest->setEnabled(false);
    ui.statusbar->showMessage(tr("Ready"), 0);
    addDesktopHabits();
    addOptionsMenu();
}

nuvex::~nuvex() = default;

void nuvex::setUserDialogs(UserDialogs *replacement)
{
    dialogs = replacement ? replacement : &defaultDialogs;
}

void nuvex::connectControls()
{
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
    const QList<QWidget *> controls = {ui.tabpushButton1, ui.tabpushButton2, ui.checkBox1, ui.spinBox1,
                                       ui.labelQuality, ui.groupBoxProportion, ui.labelWidth, ui.spinBoxWidth,
                                       ui.checkBoxShowCompression, ui.pushButtonRevert};
    for (QWidget *control : controls)
        control->setEnabled(enabled);
}

void nuvex::resizeEvent(QResizeEvent *)
{
    if (!ui.checkBox1->isChecked()) {
        ui.statusbar->showMessage(QString(), 0);
        return;
    }
    refitToWorkArea();
}

// Only a single local file can be opened; anything else gets no drop cursor.
static QString droppedLocalFile(const QMimeData *data)
{
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return QString();
    return data->urls().first().toLocalFile();
}

void nuvex::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void nuvex::dropEvent(QDropEvent *event)
{
    const QString path = droppedLocalFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openFile(path);
}
