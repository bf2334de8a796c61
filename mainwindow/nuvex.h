// The main window: the form, its slots and their wiring, over the open image and the helpers that run its commands.
#ifndef FENNICK_NUVEX_H
#define FENNICK_NUVEX_H

#include <QImage>
#include <QMainWindow>
#include <QString>

#include "estimatedisplay.h"
#include "formatqualities.h"
#include "imagedocument.h"
#include "longwork.h"
#include "savecommands.h"
#include "sizeestimator.h"
#include "ui_nuvex.h"
#include "userdialogs.h"
#include "workprogress.h"

class QKeyEvent;
class QLabel;
class CompareWindow;
class PresetMenu;
class RecentFilesMenu;
class QScrollArea;
class QComboBox;
class FrameOverlay;

class nuvex : public QMainWindow
{
    Q_OBJECT

public:
    explicit nuvex(QWidget *parent = nullptr);
    ~nuvex() override;

    // Replaces the toolkit dialogs, for tests; the window does not take ownership.
    void setUserDialogs(UserDialogs *replacement);

    // Paths from the command line: one file opens, several files or a folder are
    // saved together.
    void openPaths(const QStringList &paths);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void open();
    void save();
    void about();
    void fitToSize();
    void saveCurrent();
    void revert();
    void resizeCheckBox(int state);
    void proportionWidth(int width);
    void compression();
    void compression(int quality);
    void checkBoxShowComp(int state);
    void removeAllMetadata(bool remove);
    void saveMany();
    void saveUnderSize();
    void saveLosslessly();
    void focusWidthBox();
    void compare();
    void outputFormatChanged(int index);
    void qualityChosen(int quality);
    void refitToLatestSize();
    void copy();
    void paste();
    void rotateRight();
    void rotateLeft();
    void flipHorizontally();
    void flipVertically();
    void shapeChosen(int index);
    void frameMoved(const QRect &frame);

private:
    void connectControls();
    void addDesktopHabits();
    void addOptionsMenu();
    void addSaveActions();
    void addViewMenu();
    void addEditMenu();
    void addFormatChoice();
    // The Image menu's turns and the panel's Shape row, with the frame it draws.
    void addImageMenu();
    void addShapeRow();
    void turnPicture(const PictureTurn &step);
    // The document's frame drawn over the picture at the scale shown; none without one.
    void showFrame();
    // The ratio a choice of the Shape row keeps; empty for none.
    QSize chosenRatio() const;
    void fitPanelToContents();
    void fitToScreen();
    void setImageControlsEnabled(bool enabled);

    // The desktop around the window.
    void addOpenRecentMenu();
    void rememberOpenedFile();
    QString openDialogFilter() const;
    void restoreWindowPlaces();
    void restoreShowFileSize();
    void addShortcuts();
    // Whether keys go to the window's shortcut rather than to the text field that has
    // the focus: every shortcut of the window's but the standard editing keys.
    bool shortcutWinsOverField(const QKeyEvent *key) const;
    // A width typed but not yet entered applies before a command that uses the width.
    void commitTypedWidth();
    void addEmptyViewHint();
    void describeControls();
    void titleStep();

    // Image view.
    void openFile(const QString &path);
    // What a drop brought, once the drop has returned to the file manager.
    void openDropped(const QList<QByteArray> &paths);
    void reportUnreadableFile(const QString &path, const QString &reason);
    void showDamage(bool damaged);
    void showMemoryCost(qint64 bytes);

    // The display steps each command takes, in the order it needs them.
    void pixmapStep(const QImage &image);
    void labelSizeStep(const QImage &image);
    void widthStep(const QImage &image);
    // The width box set by the program, not the user.
    void setWidthBox(int width);
    void fileSizeStep();
    void sizeReadoutStep(QSize size);
    void captionReadoutStep(QSize size);
    void refitToWorkArea();
    QSize settledWorkArea();

    // Output.
    OutputFormat outputFormat() const;
    // The quality box set by the program, not the user.
    void setQualityBox(int quality);
    // The quality box's tooltip: the look of JPEG its quality gives.
    void showQualityLook();
    void rememberQualities() const;
    // The Quality box is greyed while the format has no quality (lossless PNG).
    void showWhetherQualityApplies();
    void showFileSizeEstimate(int quality);
    // Whether anything shows the file's figure or pictures now.
    bool estimateWanted() const;
    bool compareShown() const;

    ImageDocument document;
    // Every command's long work, and the estimate's, run here, one user of the
    // document at a time; the window shows the commands.
    LongWork work{this};
    SizeEstimator estimator{document, work, this};
    WorkProgress workProgress{work, this};
    QScrollArea *scrollArea;
    Ui_nuvexClass ui;
    UserDialogs defaultDialogs;
    UserDialogs *dialogs = &defaultDialogs;
    // The commands that save, and the file size figure, each a helper of its own.
    SaveCommands saves{this, ui, document, work, dialogs};
    EstimateDisplay estimateDisplay{estimator, document, ui, this};
    QAction *saveUnderSizeAction = nullptr;
    QAction *saveLosslesslyAction = nullptr;
    PresetMenu *presetMenu = nullptr;
    RecentFilesMenu *recentFiles = nullptr;
    QLabel *emptyViewHint = nullptr;
    // The form's title, which the open file's name comes before.
    QString formTitle;
    QAction *compareAction = nullptr;
    // The panel's commands in the menus.
    QAction *fitAction = nullptr;
    QAction *backToOriginalAction = nullptr;
    QAction *workareaAction = nullptr;
    QAction *saveCurrentAction = nullptr;
    QAction *copyAction = nullptr;
    CompareWindow *compareWindow = nullptr;
    // In the status bar while the open file is damaged.
    QLabel *damageLabel = nullptr;
    QLabel *memoryLabel = nullptr;
    bool refitPending = false;
    QComboBox *shapeBox = nullptr;
    FrameOverlay *frameOverlay = nullptr;
    // "Exact size...": the frame's size in the pixels shown; empty for any other shape.
    QSize exactFrame;
    // Whether the picture has turned a quarter since the ratio was chosen: the frame
    // turned with it, and keeps its ratio across.
    bool ratioTurned = false;
    // Set while the program sets the width box: a width the user types or steps
    // turns Size to Workarea off, one the program shows does not.
    bool settingWidthBox = false;
    // The quality each format is given, and whether the program sets the quality box:
    // a quality the user sets is kept for its format, one the program shows is not.
    FormatQualities qualities;
    bool settingQualityBox = false;
    // Set while the window is being resized: every estimate then follows its
    // command, and starts once the resizing has paused, so that the picture keeps
    // up with the window's edge.
    bool resizing = false;
    // The cache key of the image the label's pixmap was last made from.
    qint64 pixmapImageKey = 0;
};

#endif
