// The main window: owns the open image, wires every control to its command.
#ifndef FENNICK_NUVEX_H
#define FENNICK_NUVEX_H

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "backgroundwork.h"
#include "imagedocument.h"
#include "ui_nuvex.h"
#include "userdialogs.h"

class QLabel;
class QMenu;
class CompareWindow;
class QScrollArea;

class nuvex : public QMainWindow
{
    Q_OBJECT

public:
    explicit nuvex(QWidget *parent = nullptr);
    ~nuvex() override;

    // Replaces the toolkit dialogs, for tests; the window does not take ownership.
    void setUserDialogs(UserDialogs *replacement);
    // For tests: called on each command's worker thread before its work, so that a
    // test can hold a command while something else arrives.
    void setBeforeCommandWork(std::function<void()> hook) { beforeCommandWork = std::move(hook); }

    // Paths from the command line: one file opens, several files or a folder are
    // saved together.
    void openPaths(const QStringList &paths);

signals:
    // For the Compare window: a new JPEG for the current width, quality and file is
    // being made, and here it is.
    void previewCounting();
    void previewReady(const SavePreview &preview);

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
    void openRecentFile();
    void clearRecentFiles();
    void focusWidthBox();
    void compare();
    void outputFormatChanged(int index);

private:
    void connectControls();
    void addDesktopHabits();
    void addOptionsMenu();
    void addSaveActions();
    void addViewMenu();
    void addFormatChoice();
    void fitPanelToContents();
    void fitToScreen();
    void setImageControlsEnabled(bool enabled);

    // The desktop around the window.
    void addOpenRecentMenu();
    void updateRecentFilesMenu();
    void rememberOpenedFile();
    QString openDialogFolder() const;
    QString openDialogFilter() const;
    void restoreWindowPlaces();
    void restoreShowFileSize();
    void addShortcuts();
    void addEmptyViewHint();
    void describeControls();
    void titleStep();

    // Image view.
    void openFile(const QString &path);
    void reportUnreadableFile(const QString &path, const QString &reason);
    void showDamage(bool damaged);

    // The display steps each command takes, in the order it needs them.
    void pixmapStep(const QImage &image);
    void labelSizeStep(const QImage &image);
    void widthStep(const QImage &image);
    void fileSizeStep();
    void sizeReadoutStep(QSize size);
    void captionReadoutStep(QSize size);
    void refitToWorkArea();
    void refitToLatestSize();

    // A command's long work, on a thread of its own (waitFor); a refit asked for
    // meanwhile runs once no command is running. Work that takes longer than half a
    // second shows busyText in a progress dialog, with Cancel when cancel is given.
    template <typename Work>
    auto inBackground(Work work, const QString &busyText = QString(), std::atomic<bool> *cancel = nullptr)
        -> decltype(work())
    {
        ++commandsRunning;
        CommandProgress progress(this, busyText.isEmpty() ? tr("Working...") : busyText, cancel);
        CommandProgress *outer = std::exchange(commandProgress, &progress);
        auto result = waitFor([&] {
            if (beforeCommandWork)
                beforeCommandWork();
            return work();
        });
        commandProgress = outer;
        if (--commandsRunning == 0) {
            if (refitPending)
                QMetaObject::invokeMethod(this, &nuvex::refitToLatestSize, Qt::QueuedConnection);
            QMetaObject::invokeMethod(this, &nuvex::resumeEstimates, Qt::QueuedConnection);
        }
        return result;
    }
    // Shows text in the running command's progress dialog; callable from its work.
    void showProgress(const QString &text);

    // JPEG output.
    void saveManyFiles(const QStringList &files);
    QString askSavePath(QSize savedSize);
    // Says why nothing can be saved at width, before any dialog asks where.
    bool refusedBeforeAsking(int width);
    QString askSavePathAndFormat(const QString &proposed, OutputFormat *format);
    QString confirmedSavePath(const QString &path, OutputFormat format);
    OutputFormat outputFormat() const;
    bool reportedSaveFailure(const SaveResult &result, const QString &path);
    void showFileSizeEstimate(int quality);
    void startQueuedEstimate();
    void estimateArrived(const SavePreview &preview, int request);
    void resumeEstimates();
    void showPreview(const SavePreview &preview);
    void figureArrived(qint64 bytes, int request);
    // Whether anything shows the JPEG's figure or pictures now.
    bool estimateWanted() const;
    bool compareShown() const;
    void showFileSize(qint64 bytes);
    void showFileSizeComparison(qint64 estimatedBytes);

    ImageDocument document;
    QScrollArea *scrollArea;
    Ui_nuvexClass ui;
    QAction *saveUnderSizeAction = nullptr;
    QMenu *recentFilesMenu = nullptr;
    QLabel *emptyViewHint = nullptr;
    // The form's title, which the open file's name comes before.
    QString formTitle;
    QAction *compareAction = nullptr;
    CompareWindow *compareWindow = nullptr;
    // In the status bar while the open file is damaged.
    QLabel *damageLabel = nullptr;
    int commandsRunning = 0;
    CommandProgress *commandProgress = nullptr;
    bool refitPending = false;
    // The cache key of the image the label's pixmap was last made from.
    qint64 pixmapImageKey = 0;
    // Estimates that are not quick run after their command, one at a time; the
    // latest one asked for waits its turn, and only the latest request's figure
    // is shown.
    struct EstimateRequest
    {
        int width = 0;
        int quality = 0;
        OutputFormat format = OutputFormat::Jpeg;
    };
    std::unique_ptr<QThread> estimateThread;
    std::optional<EstimateRequest> queuedEstimate;
    // Counts the figures asked for; read by the estimate running, to tell whether
    // it is still wanted.
    std::atomic<int> estimateRequests{0};
    // The document is worked on by one thread at a time: while a command's work
    // runs on its worker, a figure that arrives waits here, and the next estimate
    // waits to start, until the command has ended.
    struct HeldFigure
    {
        SavePreview preview;
        int request = 0;
    };
    std::optional<HeldFigure> figureHeldDuringCommand;
    // Set when the window goes: a running estimate stops instead of being waited for.
    std::atomic<bool> stopEstimates{false};
    std::function<void()> beforeCommandWork;
    // Set while the window is being resized: every estimate then follows its
    // command, and starts once the resizing has paused, so that the picture keeps
    // up with the window's edge.
    bool estimateAfterCommand = false;
    QTimer estimateDelay;
    UserDialogs defaultDialogs;
    UserDialogs *dialogs = &defaultDialogs;
};

#endif
