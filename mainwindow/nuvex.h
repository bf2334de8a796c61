// The main window: owns the open image, wires every control to its command.
#ifndef FENNICK_NUVEX_H
#define FENNICK_NUVEX_H

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

#include "backgroundwork.h"
#include "imagedocument.h"
#include "ui_nuvex.h"
#include "userdialogs.h"

class QScrollArea;

class nuvex : public QMainWindow
{
    Q_OBJECT

public:
    explicit nuvex(QWidget *parent = nullptr);
    ~nuvex() override;

    // Replaces the toolkit dialogs, for tests; the window does not take ownership.
    void setUserDialogs(UserDialogs *replacement);

protected:
    bool event(QEvent *event) override;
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
    void outputFormatChanged(int index);

private:
    void connectControls();
    void addDesktopHabits();
    void addOptionsMenu();
    void addSaveActions();
    void addFormatChoice();
    void fitPanelToContents();
    void fitToScreen();
    void setImageControlsEnabled(bool enabled);

    // Image view.
    void openFile(const QString &path);
    void reportUnreadableFile(const QString &path);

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
    // meanwhile runs once no command is running.
    template <typename Work>
    auto inBackground(Work work) -> decltype(work())
    {
        ++commandsRunning;
        auto result = waitFor(std::move(work));
        if (--commandsRunning == 0 && refitPending)
            QMetaObject::invokeMethod(this, &nuvex::refitToLatestSize, Qt::QueuedConnection);
        return result;
    }

    // JPEG output.
    void saveManyFiles(const QStringList &files);
    QString askSavePath(QSize savedSize);
    QString askSavePathAndFormat(QSize savedSize, OutputFormat *format);
    OutputFormat outputFormat() const;
    bool reportedSaveFailure(const SaveResult &result, const QString &path);
    void showFileSizeEstimate(int quality);
    void startQueuedEstimate();
    void estimateArrived(qint64 bytes, int request);
    void showFileSize(qint64 bytes);
    void showFileSizeComparison(qint64 estimatedBytes);

    ImageDocument document;
    QScrollArea *scrollArea;
    Ui_nuvexClass ui;
    QAction *saveUnderSizeAction = nullptr;
    int commandsRunning = 0;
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
    // Set while the window is being resized: every estimate then follows its
    // command, and starts once the resizing has paused, so that the picture keeps
    // up with the window's edge.
    bool estimateAfterCommand = false;
    QTimer estimateDelay;
    UserDialogs defaultDialogs;
    UserDialogs *dialogs = &defaultDialogs;
};

#endif
