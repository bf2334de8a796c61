// The window as a desktop program: paths from the command line, the open file in
// the title, recent files and remembered places, keyboard shortcuts, the empty
// view's hint, and names and order for assistive technology and the Tab key.
#include "nuvex.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>

#include <tuple>

#include "documentnames.h"
#include "formatchoice.h"
#include "formatpolicy.h"
#include "recentfiles.h"
#include "screenfit.h"
#include "recentfilesmenu.h"

static const char geometryKey[] = "window/geometry";
static const char maximizedKey[] = "window/maximized";
static const char dockStateKey[] = "window/state";
static const char showFileSizeKey[] = "view/showFileSize";

// One file opens in the window; several, or a folder, go to the Save Many dialog,
// which takes a folder with its subfolders.
void nuvex::openPaths(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    const QFileInfo first(paths.first());
    if (paths.size() == 1 && !first.isDir()) {
        openFile(first.absoluteFilePath());
        return;
    }
    QStringList absolutePaths;
    for (const QString &path : paths)
        absolutePaths << QFileInfo(path).absoluteFilePath();
    saves.saveMany(absolutePaths);
}

// "photo.jpg - " before the form's own title.
void nuvex::titleStep()
{
    const QString name = document.isPasted() ? documentName(document) : QFileInfo(document.fileName()).fileName();
    setWindowTitle(name.isEmpty() ? formTitle : QStringLiteral("%1 - %2").arg(name, formTitle));
}

// What a successful open leaves behind: the file in Open Recent, and its folder
// for the next Open dialog. The empty view's hint goes.
void nuvex::rememberOpenedFile()
{
    emptyViewHint->hide();
    // A pasted picture's file is the program's own, gone once it quits.
    if (document.isPasted())
        return;
    const QFileInfo opened(document.fileName());
    rememberOpenedFolder(opened.absolutePath());
    recentFiles->remember(opened.absoluteFilePath());
}

QString nuvex::openDialogFilter() const
{
    QStringList patterns;
    for (const QString &suffix : readableFileSuffixes())
        patterns << QStringLiteral("*.") + suffix;
    return tr("Images (%1)").arg(patterns.join(QLatin1Char(' '))) + QStringLiteral(";;") + allFilesFilter();
}

// File, Open Recent follows Open. A file chosen there that is gone gets the box every
// failed open gives.
void nuvex::addOpenRecentMenu()
{
    recentFiles = new RecentFilesMenu(ui.menu_File, ui.action_Save, this);
    connect(recentFiles, &RecentFilesMenu::openChosen, this, &nuvex::openFile);
    connect(recentFiles, &RecentFilesMenu::chosenFileGone, this,
            [this](const QString &path) { reportUnreadableFile(path, readProblemText(ReadProblem::Gone, false)); });
}

// The size, place and dock of the last run, where they fit a screen there is now;
// otherwise the window keeps the size the constructor fitted it to.
void nuvex::restoreWindowPlaces()
{
    const QSettings settings;
    const QRect geometry = settings.value(geometryKey).toRect();
    if (!geometry.isValid())
        return;
    if (!fitsOnAScreen(geometry, this))
        return;
    setGeometry(geometry);
    restoreState(settings.value(dockStateKey).toByteArray());
    if (settings.value(maximizedKey, false).toBool())
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Whatever runs stops through its flag: the user has left the window, and with it
// what they asked of it.
void nuvex::closeEvent(QCloseEvent *event)
{
    work.stopEverything();
    QSettings settings;
    settings.setValue(geometryKey, normalGeometry().isValid() ? normalGeometry() : geometry());
    settings.setValue(maximizedKey, isMaximized());
    settings.setValue(dockStateKey, saveState());
    QMainWindow::closeEvent(event);
}

// Show File Size as the user last left it; set before the box is connected, so
// nothing is counted before a picture is open.
void nuvex::restoreShowFileSize()
{
    ui.checkBoxShowCompression->setChecked(QSettings().value(showFileSizeKey, false).toBool());
    connect(ui.checkBoxShowCompression, &QCheckBox::toggled, this,
            [](bool checked) { QSettings().setValue(showFileSizeKey, checked); });
}

// An action's shortcut is shown in its menu, a control's in its tooltip too. The
// panel's buttons act through menu actions of the window's own: a button's shortcut
// would be replaced by the mnemonic of every caption it is given, as Save Current
// Size's is at each open.
void nuvex::addShortcuts()
{
    const auto showShortcut = [this](QWidget *control, const QKeySequence &keys) {
        control->setToolTip(tr("Shortcut: %1").arg(keys.toString(QKeySequence::NativeText)));
    };
    // Ctrl+W closes windows on many desktops; Ctrl+2 sits beside Fit (Ctrl+0) and
    // Back to Original (Ctrl+1), and neither the desktops nor Qt take it.
    const QList<std::tuple<QAbstractButton *, QAction *, QKeySequence>> buttons = {
        {ui.tabpushButton1, fitAction, QKeySequence(Qt::CTRL | Qt::Key_0)},
        {ui.pushButtonRevert, backToOriginalAction, QKeySequence(Qt::CTRL | Qt::Key_1)},
        {ui.checkBox1, workareaAction, QKeySequence(Qt::CTRL | Qt::Key_2)},
        {ui.tabpushButton2, saveCurrentAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
    };
    for (const auto &[button, action, keys] : buttons) {
        showShortcut(button, keys);
        action->setShortcut(keys);
    }
    auto *toWidthBox = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    toWidthBox->setObjectName(QStringLiteral("shortcut_spinBoxWidth"));
    showShortcut(ui.spinBoxWidth, toWidthBox->key());
    connect(toWidthBox, &QShortcut::activated, this, &nuvex::focusWidthBox);
    findChild<QAction *>(QStringLiteral("action_SaveMany"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    saveUnderSizeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    // The text fields would take Ctrl+U, Ctrl+K and the rest for their own editing.
    for (QWidget *field : {static_cast<QWidget *>(ui.spinBoxWidth), static_cast<QWidget *>(ui.spinBox1)}) {
        field->installEventFilter(this);
        for (QLineEdit *edit : field->findChildren<QLineEdit *>())
            edit->installEventFilter(this);
    }
}

bool nuvex::shortcutWinsOverField(const QKeyEvent *key) const
{
    static const QKeySequence::StandardKey editingKeys[] = {
        QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::SelectAll,
        QKeySequence::Undo, QKeySequence::Redo};
    for (QKeySequence::StandardKey editing : editingKeys) {
        if (key->matches(editing))
            return false;
    }
    const QKeySequence pressed(key->keyCombination());
    const QList<QAction *> actions = findChildren<QAction *>();
    const QList<QShortcut *> shortcuts = findChildren<QShortcut *>();
    return std::any_of(actions.cbegin(), actions.cend(),
                       [&](const QAction *action) { return action->shortcuts().contains(pressed); })
        || std::any_of(shortcuts.cbegin(), shortcuts.cend(),
                       [&](const QShortcut *shortcut) { return shortcut->key() == pressed; });
}

void nuvex::focusWidthBox()
{
    if (!ui.spinBoxWidth->isEnabled())
        return;
    ui.spinBoxWidth->setFocus(Qt::ShortcutFocusReason);
    ui.spinBoxWidth->selectAll();
}

// Centred in the view until a picture shows; drops pass through it to the window.
void nuvex::addEmptyViewHint()
{
    emptyViewHint = new QLabel(tr("Open a photo (Ctrl+O) or drop one here."), scrollArea);
    emptyViewHint->setObjectName(QStringLiteral("emptyViewHint"));
    emptyViewHint->setAlignment(Qt::AlignCenter);
    emptyViewHint->setWordWrap(true);
    emptyViewHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyViewHint->setForegroundRole(QPalette::PlaceholderText);
    scrollArea->viewport()->installEventFilter(this);
    emptyViewHint->setGeometry(scrollArea->viewport()->geometry());
}

bool nuvex::eventFilter(QObject *watched, QEvent *event)
{
    if (emptyViewHint && watched == scrollArea->viewport() && event->type() == QEvent::Resize)
        emptyViewHint->setGeometry(scrollArea->viewport()->geometry());
    // Left unaccepted, the keys go on to the window's shortcut.
    if (event->type() == QEvent::ShortcutOverride && shortcutWinsOverField(static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Names for controls whose caption does not say what they hold, and Tab in the
// order the panel shows them.
void nuvex::describeControls()
{
    ui.spinBoxWidth->setAccessibleName(tr("Width"));
    ui.spinBoxWidth->setAccessibleDescription(tr("Width in pixels"));
    ui.labelWidth->setBuddy(ui.spinBoxWidth);
    ui.spinBox1->setAccessibleName(tr("Quality"));
    ui.spinBox1->setAccessibleDescription(tr("Quality of the format chosen, 0 to 100"));
    // The caption is written backwards to be painted right to left.
    ui.labelQuality->setAccessibleName(tr("Quality"));
    ui.labelQuality->setBuddy(ui.spinBox1);
    ui.labelTest->setAccessibleName(tr("File size"));
    ui.labelTest->setAccessibleDescription(tr("The size of the JPEG file Save Current Size would write now"));
    ui.label->setAccessibleName(tr("Picture"));
    ui.label->setAccessibleDescription(tr("The open picture at the size it is shown"));
    scrollArea->setAccessibleName(tr("Picture view"));

    const QList<QWidget *> panelOrder = {ui.tabpushButton1, ui.pushButtonRevert, ui.tabpushButton2,
                                         ui.checkBox1,      ui.spinBoxWidth,     ui.spinBox1,
                                         ui.comboBoxFormat, ui.checkBoxShowCompression};
    for (qsizetype i = 1; i < panelOrder.size(); ++i)
        setTabOrder(panelOrder.at(i - 1), panelOrder.at(i));
}
