// Every top-level window and prompt on a small screen: the program runs offscreen on
// a screen of a netbook's 1024 x 600, or of 1920 x 1080 at QT_SCALE_FACTOR=2 (960 x 540
// to the windows), in English or in German, whose texts are longer. Each window lies
// on the screen's available area, frame included, with every button of it inside;
// buttons in a scrolled area are inside once the area is.
#include <QtTest>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QProgressDialog>
#include <QScrollArea>

#include "about.h"
#include "batchdialog.h"
#include "batchresults.h"
#include "fixtures.h"
#include "heldcommands.h"
#include "longwork.h"
#include "translation.h"
#include "userdialogs.h"

class WindowFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mainWindow();
    void saveMany();
    void results();
    void compare();
    void about();
    void commandProgress();
    void prompts_data();
    void prompts();

private:
    QTemporaryDir dir;
    QString picture;
};

// Where a button that a scroll area holds is seen: its area's viewport, which scrolls
// to it.
static QWidget *shownPartOf(QWidget *button)
{
    for (QWidget *up = button->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QAbstractScrollArea *>(up))
            return scroll->viewport();
    }
    return button;
}

static QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The window's frame and every button shown in it lie inside the screen's available area.
static void expectOnScreen(QWidget *window)
{
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect available = window->screen()->availableGeometry();
    const QString name = window->objectName().isEmpty() ? window->metaObject()->className() : window->objectName();
    const auto rectText = [](const QRect &rect) {
        return QString("%1x%2 at %3,%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
    };
    QVERIFY2(available.contains(window->frameGeometry()),
             qPrintable(QString("%1: %2 on %3").arg(name, rectText(window->frameGeometry()), rectText(available))));
    int buttons = 0;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->window() != window)
            continue;
        ++buttons;
        const QRect shown = globalRect(shownPartOf(button));
        QVERIFY2(available.contains(shown), qPrintable(QString("%1's %2 (%3): %4 on %5")
                                                           .arg(name, button->objectName(), button->text(),
                                                                rectText(shown), rectText(available))));
    }
    QVERIFY2(buttons > 0, qPrintable(name));
}

// Runs open, which shows a modal window and waits for it, and checks that window.
static void expectModalOnScreen(const std::function<void()> &open)
{
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QWidget *shown = QApplication::activeModalWidget();
        QVERIFY(shown);
        expectOnScreen(shown);
        checked = true;
        qobject_cast<QDialog *>(shown)->reject();
    });
    open();
    QVERIFY(checked);
}

void WindowFitTest::initTestCase()
{
    QVERIFY(dir.isValid());
    installTranslations(*qApp);
    picture = fixtures::jpegIn(dir, "picture.jpg", QSize(1600, 1200));
}

void WindowFitTest::mainWindow()
{
    WindowUnderTest w;
    expectOnScreen(&w.window());
    w.open(picture);
    expectOnScreen(&w.window());
}

// With files in it, as a folder dropped on the window opens it.
void WindowFitTest::saveMany()
{
    WindowUnderTest w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window()));
    LongWork work;
    BatchDialog dialog({picture, dir.path()}, MetadataPolicy::KeepDescriptive, work, w.dialogs, &w.window());
    dialog.show();
    expectOnScreen(&dialog);
    // Save and Cancel stay in view, whatever scrolls.
    auto *box = dialog.findChild<QDialogButtonBox *>("buttonBox");
    QVERIFY(box);
    for (QAbstractButton *button : box->buttons())
        QCOMPARE(shownPartOf(button), button);
}

void WindowFitTest::results()
{
    WindowUnderTest w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window()));
    BatchResult result;
    result.outputFolder = dir.path();
    for (int i = 0; i < 40; ++i) {
        BatchFileResult file;
        file.outcome = i % 3 ? BatchFileResult::Outcome::Saved : BatchFileResult::Outcome::Unreadable;
        file.source = dir.filePath(QString("a rather long name of a holiday photo %1.jpg").arg(i));
        file.sourceBytes = 2'400'000;
        file.sourceSize = QSize(4000, 3000);
        file.output = dir.filePath(QString("a rather long name of a holiday photo %1-1600x1200.jpg").arg(i));
        file.outputBytes = 400'000;
        file.outputSize = QSize(1600, 1200);
        file.quality = 85;
        file.reason = QCoreApplication::translate("BatchReport", "it is not an image file");
        result.files << file;
    }
    auto *results = new BatchResults(result, &w.window());
    results->show();
    expectOnScreen(results);
    results->close();
}

void WindowFitTest::compare()
{
    WindowUnderTest w;
    w.open(picture);
    w.control<QAction>("action_Compare")->trigger();
    QWidget *compare = nullptr;
    QTRY_VERIFY((compare = w.window().findChild<QWidget *>("compareWindow")) && compare->isVisible());
    expectOnScreen(compare);
}

void WindowFitTest::about()
{
    expectModalOnScreen([] {
        About dialog(nullptr);
        dialog.exec();
    });
}

// The progress dialog of a command that runs on, held until it has been checked:
// opening a file, which has Cancel.
void WindowFitTest::commandProgress()
{
    WindowUnderTest w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window()));
    std::atomic<bool> checked{false};
    QProgressDialog *progress = nullptr;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &w.window(), [&] {
        progress = w.window().findChild<QProgressDialog *>("commandProgress");
        if (!progress || !progress->isVisible())
            return;
        poll.stop();
        expectOnScreen(progress);
        checked = true;
    });
    poll.start(20);
    {
        const HeldCommands untilChecked(*w.window().findChild<LongWork *>("longWork"), [&checked] {
            QElapsedTimer waited;
            waited.start();
            while (!checked.load() && waited.elapsed() < 10000)
                std::this_thread::yield();
        });
        w.open(picture);
    }
    QVERIFY(checked.load());
}

void WindowFitTest::prompts_data()
{
    QTest::addColumn<QString>("prompt");
    for (const char *prompt :
         {"information", "question", "integer", "openFileName", "saveFileName", "openFileNames", "existingDirectory"})
        QTest::newRow(prompt) << prompt;
}

// The toolkit's own dialogs, as the program asks them, with its longest texts.
void WindowFitTest::prompts()
{
    QFETCH(QString, prompt);
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    UserDialogs dialogs;
    const QString title = QCoreApplication::translate("nuvex", "Save Under Size");
    const QString text = QCoreApplication::translate("nuvex", "%1 is damaged: part of the picture could not be read.")
                             .arg(dir.filePath("a rather long name of a holiday photo taken at the seaside.jpg"));
    expectModalOnScreen([&] {
        if (prompt == "information")
            dialogs.information(&parent, title, text);
        else if (prompt == "question")
            dialogs.question(&parent, title, text);
        else if (prompt == "integer")
            dialogs.integer(&parent, title, QCoreApplication::translate("nuvex", "Largest file size (KB):"), 500, 1,
                            100000);
        else if (prompt == "openFileName")
            dialogs.openFileName(&parent, title, dir.path(), "Images (*.jpg *.png)");
        else if (prompt == "saveFileName")
            dialogs.saveFileName(&parent, title, dir.path(), "JPEG (*.jpg);;PNG (*.png)");
        else if (prompt == "openFileNames")
            dialogs.openFileNames(&parent, title, dir.path());
        else
            dialogs.existingDirectory(&parent, title, dir.path());
    });
}

QTEST_MAIN(WindowFitTest)
#include "tst_windowfit.moc"
