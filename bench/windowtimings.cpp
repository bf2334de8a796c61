// The window timings: the program's windows driven offscreen, command by command, and the first window's start.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "benchcommands.h"
#include "comparewindow.h"
#include "comparisonview.h"
#include "imageengine.h"
#include "nuvex.h"
#include "readouts.h"
#include "scripteddialogs.h"

namespace bench {

namespace {

// Runs one command the way the event loop would, until everything it posted is done.
template <typename Command>
double timed(Command command)
{
    QElapsedTimer timer;
    timer.start();
    command();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

struct Session
{
    nuvex window;
    ScriptedDialogs dialogs;

    explicit Session(const QString &path)
    {
        window.setUserDialogs(&dialogs);
        // A window this size shows a 3:2 photo about 1000 pixels wide once fitted.
        window.resize(1200, 800);
        window.show();
        QCoreApplication::processEvents();
        dialogs.openAnswers << path;
    }
    void invoke(const char *slot) { QMetaObject::invokeMethod(&window, slot); }
    template <typename T>
    T *control(const char *name) { return window.findChild<T *>(QString::fromLatin1(name)); }
    // Whether a large picture's estimate is still being counted after its command.
    bool estimatePending() { return control<QLabel>("labelTest")->text() == fileSizeCountingText(); }
    // Runs the event loop until the estimate's figure is shown.
    void waitForEstimate()
    {
        while (estimatePending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

} // namespace

int session(const QString &in)
{
    Session s(in);
    // A command, then how long until its file size was shown, when that came after it.
    QElapsedTimer sinceCommand;
    const auto untilFigure = [&] {
        s.waitForEstimate();
        return sinceCommand.nsecsElapsed() / 1e6;
    };
    const double open = timed([&] { s.invoke("open"); });
    const double fit = timed([&] { s.invoke("fitToSize"); });
    const int fittedWidth = s.control<QSpinBox>("spinBoxWidth")->value();
    sinceCommand.start();
    const double showFileSize = timed([&] { s.control<QCheckBox>("checkBoxShowCompression")->setChecked(true); });
    const double showFileSizeFigure = untilFigure();

    QList<double> widths, qualities;
    for (int step = 1; step <= 10; ++step) {
        widths << timed([&] { s.control<QSpinBox>("spinBoxWidth")->setValue(fittedWidth - 7 * step); });
        s.waitForEstimate();
    }
    for (int step = 1; step <= 10; ++step) {
        qualities << timed([&] { s.control<QSpinBox>("spinBox1")->setValue(85 - step); });
        s.waitForEstimate();
    }
    // A square frame, stepped right as the arrow key does: the view answers, then the figure.
    auto shape = s.control<QComboBox>("comboBoxShape");
    shape->setCurrentIndex(shape->findText(QStringLiteral("1:1")));
    emit shape->activated(shape->currentIndex());
    s.waitForEstimate();
    auto *frame = s.control<QWidget>("frameOverlay");
    QList<double> frameMoves, frameFigures;
    for (int step = 1; step <= 10; ++step) {
        sinceCommand.start();
        frameMoves << timed([&] { QTest::keyClick(frame, Qt::Key_Right, Qt::ShiftModifier); });
        frameFigures << untilFigure();
    }
    shape->setCurrentIndex(0);
    emit shape->activated(0);
    s.waitForEstimate();
    sinceCommand.start();
    const double revert = timed([&] { s.invoke("revert"); });
    const double revertFigure = untilFigure();

    out << "image: " << in << " (" << fittedWidth << " pixels wide when fitted)\n";
    out << "open: " << QString::number(open, 'f', 1) << " ms\n";
    out << "fit: " << QString::number(fit, 'f', 1) << " ms\n";
    out << "show-file-size: " << QString::number(showFileSize, 'f', 1) << " ms\n";
    out << "show-file-size estimate: " << QString::number(showFileSizeFigure, 'f', 1) << " ms\n";
    out << "width: " << QString::number(median(widths), 'f', 1) << " ms\n";
    out << "quality: " << QString::number(median(qualities), 'f', 1) << " ms\n";
    out << "frame move: " << QString::number(median(frameMoves), 'f', 1) << " ms\n";
    out << "frame move estimate: " << QString::number(median(frameFigures), 'f', 1) << " ms\n";
    out << "revert: " << QString::number(revert, 'f', 1) << " ms\n";
    out << "revert estimate: " << QString::number(revertFigure, 'f', 1) << " ms\n";
    return 0;
}

namespace {

// Watches the event loop with a 5 ms timer: the longest time between two of its
// turns shows how long the window could not repaint or answer.
class LoopWatch
{
public:
    LoopWatch()
    {
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [this] { tick(); });
        ticker.start();
    }
    void startStep()
    {
        longest = 0;
        clock.start();
        last = 0;
    }
    // The longest gap since startStep, up to now.
    double endStep()
    {
        tick();
        return longest;
    }

private:
    void tick()
    {
        const double now = clock.nsecsElapsed() / 1e6;
        longest = std::max(longest, now - last);
        last = now;
    }
    QTimer ticker;
    QElapsedTimer clock;
    double last = 0;
    double longest = 0;
};

} // namespace

// Drives the window through open, fit, width, quality and back to original with
// Show File Size on, and ten resizes with Size to Workarea on; for each, how long
// it took and the longest the event loop stood still.
int stalls(const QString &in)
{
    Session s(in);
    LoopWatch watch;
    const auto step = [&](const char *name, const std::function<void()> &command) {
        watch.startStep();
        QElapsedTimer timer;
        timer.start();
        command();
        QCoreApplication::processEvents();
        const double duration = timer.nsecsElapsed() / 1e6;
        const double gap = watch.endStep();
        out << name << ": " << QString::number(duration, 'f', 1) << " ms\n";
        out << name << " gap: " << QString::number(gap, 'f', 1) << " ms\n";
        // A large picture's estimate arrives after its command: the next step starts
        // once it is shown, and the wait is reported with the longest gap during it.
        if (s.estimatePending()) {
            watch.startStep();
            s.waitForEstimate();
            out << name << " estimate: " << QString::number(timer.nsecsElapsed() / 1e6, 'f', 1) << " ms\n";
            out << name << " estimate gap: " << QString::number(watch.endStep(), 'f', 1) << " ms\n";
        }
    };
    step("open", [&] { s.invoke("open"); });
    step("fit", [&] { s.invoke("fitToSize"); });
    auto width = s.control<QSpinBox>("spinBoxWidth");
    step("width", [&] { width->setValue(width->value() - 7); });
    s.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    s.waitForEstimate();
    step("quality", [&] { s.control<QSpinBox>("spinBox1")->setValue(80); });
    step("revert", [&] { s.invoke("revert"); });
    s.control<QCheckBox>("checkBox1")->setChecked(true);
    s.waitForEstimate();
    step("resize", [&] {
        for (int i = 1; i <= 10; ++i) {
            s.window.resize(1200 - 20 * i, 800 - 10 * i);
            QCoreApplication::processEvents();
        }
    });
    return 0;
}

namespace {

// Sets a flag when a widget has painted.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace

// The Compare window with Show File Size on: at 600 pixels wide, how long after a
// quality step's JPEG reaches the window it is painted; after Back to Original, when
// the file size figure and the window's JPEG arrive; at the picture's own width, each
// repaint while panning at Fit, 100% and 800%.
int compare(const QString &in)
{
    Session s(in);
    QElapsedTimer sinceReady;
    // Connected before the window's own slot, so it runs first.
    QObject::connect(s.window.findChild<SizeEstimator *>(QStringLiteral("sizeEstimator")), &SizeEstimator::previewReady,
                     [&sinceReady] { sinceReady.start(); });
    s.invoke("open");
    s.invoke("fitToSize");
    s.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    s.waitForEstimate();
    s.invoke("compare");
    auto window = s.window.findChild<CompareWindow *>(QStringLiteral("compareWindow"));
    auto view = window->findChild<ComparisonView *>(QStringLiteral("comparisonView"));
    auto caption = window->findChild<QLabel *>(QStringLiteral("labelCaption"));
    window->resize(1200, 800);
    const auto waitForJpeg = [&] {
        while (caption->text() == QStringLiteral("...") || s.estimatePending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    waitForJpeg();
    PaintWatch paints;
    view->installEventFilter(&paints);

    s.control<QSpinBox>("spinBoxWidth")->setValue(600);
    waitForJpeg();
    QList<double> updates;
    for (int step = 1; step <= 10; ++step) {
        s.control<QSpinBox>("spinBox1")->setValue(85 - step);
        waitForJpeg();
        paints.painted = false;
        while (!paints.painted)
            QCoreApplication::processEvents();
        updates << sinceReady.nsecsElapsed() / 1e6;
    }

    QElapsedTimer sinceRevert;
    sinceRevert.start();
    s.invoke("revert");
    double figure = 0, jpeg = 0;
    while (figure == 0 || jpeg == 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (figure == 0 && !s.estimatePending())
            figure = sinceRevert.nsecsElapsed() / 1e6;
        if (jpeg == 0 && caption->text() != QStringLiteral("..."))
            jpeg = sinceRevert.nsecsElapsed() / 1e6;
    }

    out << "image: " << in << "\n";
    out << "update after a quality step at 600 wide: " << QString::number(median(updates), 'f', 1) << " ms\n";
    out << "back to original figure: " << QString::number(figure, 'f', 1) << " ms\n";
    out << "back to original compare: " << QString::number(jpeg, 'f', 1) << " ms\n";
    const std::pair<const char *, int> zooms[] = {{"fit", ComparisonView::fit}, {"100%", 1}, {"800%", 8}};
    for (const auto &[name, zoom] : zooms) {
        view->setZoom(zoom);
        view->repaint();
        QList<double> repaints;
        for (int step = 0; step < 20; ++step) {
            repaints << timed([&] {
                view->panBy(QPointF(step < 10 ? -23 : 23, step < 10 ? -11 : 11));
                view->repaint();
            });
        }
        out << "repaint " << name << ": " << QString::number(median(repaints), 'f', 1) << " ms (longest "
            << QString::number(*std::max_element(repaints.cbegin(), repaints.cend()), 'f', 1) << " ms)\n";
    }
    return 0;
}

// Milliseconds from the start of main() to the window shown, as the program starts:
// "background" starts the image engine as main() does, "blocking" before the window,
// "none" not at all (the window alone).
int firstWindow(const QString &engine, const QElapsedTimer &sinceMain)
{
    if (engine == "background")
        startImageEngineInBackground();
    else if (engine == "blocking")
        ensureImageEngine();
    else if (engine != "none")
        return usage();
    nuvex window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    out << "first window (" << engine << "): " << QString::number(sinceMain.nsecsElapsed() / 1e6, 'f', 1)
        << " ms\n";
    // The engine's thread finishes before the process ends.
    ensureImageEngine();
    return 0;
}

int openSave(const QString &in, const QString &outPath)
{
    Session s(in);
    s.invoke("open");
    s.invoke("fitToSize");
    s.dialogs.saveAnswers << outPath;
    s.invoke("save");
    for (const QString &message : std::as_const(s.dialogs.messages))
        err << message << "\n";
    return s.window.statusBar()->currentMessage().startsWith("Saved:") ? 0 : 1;
}

} // namespace bench
