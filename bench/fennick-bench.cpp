// fennick-bench: times the program's own code paths on a given image, headless.
//
//   fennick-bench save600 IN OUT                     Save (600 X 450), file to file
//   fennick-bench savecurrent IN OUT WIDTH QUALITY   open, then Save Current Size
//   fennick-bench session IN                         commands in an offscreen window, median ms each
//   fennick-bench opensave IN OUT                    open, fit and Save (600 X 450) in a window (for peak memory)
//   fennick-bench psnr IN...                         reduced-size decoding against the whole decode, in dB
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTextStream>

#include <algorithm>
#include <cmath>

#include "imagedocument.h"
#include "imagereading.h"
#include "nuvex.h"
#include "scaling.h"
#include "scripteddialogs.h"

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

int usage()
{
    err << "usage: fennick-bench save600 IN OUT | savecurrent IN OUT WIDTH QUALITY | session IN"
           " | opensave IN OUT | psnr IN...\n";
    return 2;
}

int save600(const QString &in, const QString &outPath)
{
    return ImageDocument::saveFileShorterSide450(in, outPath).outcome == SaveResult::Outcome::Saved ? 0 : 1;
}

int saveCurrent(const QString &in, const QString &outPath, int width, int quality)
{
    ImageDocument document;
    if (document.open(in).image.isNull())
        return 1;
    return document.saveAtWidth(outPath, width, quality).outcome == SaveResult::Outcome::Saved ? 0 : 1;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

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
};

int session(const QString &in)
{
    Session s(in);
    const double open = timed([&] { s.invoke("open"); });
    const double fit = timed([&] { s.invoke("fitToSize"); });
    const int fittedWidth = s.control<QSpinBox>("spinBoxWidth")->value();
    const double showFileSize = timed([&] { s.control<QCheckBox>("checkBoxShowCompression")->setChecked(true); });

    QList<double> widths, qualities;
    for (int step = 1; step <= 10; ++step)
        widths << timed([&] { s.control<QSpinBox>("spinBoxWidth")->setValue(fittedWidth - 7 * step); });
    for (int step = 1; step <= 10; ++step)
        qualities << timed([&] { s.control<QSpinBox>("spinBox1")->setValue(85 - step); });
    const double revert = timed([&] { s.invoke("revert"); });

    out << "image: " << in << " (" << fittedWidth << " pixels wide when fitted)\n";
    out << "open: " << QString::number(open, 'f', 1) << " ms\n";
    out << "fit: " << QString::number(fit, 'f', 1) << " ms\n";
    out << "show-file-size: " << QString::number(showFileSize, 'f', 1) << " ms\n";
    out << "width: " << QString::number(median(widths), 'f', 1) << " ms\n";
    out << "quality: " << QString::number(median(qualities), 'f', 1) << " ms\n";
    out << "revert: " << QString::number(revert, 'f', 1) << " ms\n";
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

double psnr(const QImage &a, const QImage &b)
{
    double squares = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (const int d : {qRed(p[x]) - qRed(q[x]), qGreen(p[x]) - qGreen(q[x]), qBlue(p[x]) - qBlue(q[x])})
                squares += d * d;
        }
    }
    const double meanSquare = squares / (3.0 * a.width() * a.height());
    return meanSquare == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / meanSquare);
}

int psnrOf(const QStringList &paths)
{
    const QList<QPair<QString, TargetSize>> targets = {
        {"600x450", TargetSize(shorterSideSaveSize)},
        {"width1000", [](QSize s) { return scaledSizeToWidth(s, 1000); }},
    };
    double lowest = 99;
    for (const QString &path : paths) {
        const QImage whole = readImage(path);
        for (const auto &[name, target] : targets) {
            const QImage reference = scaledImage(whole, target(whole.size())).convertToFormat(QImage::Format_RGB32);
            const QImage reduced = readImageAtSize(path, target).convertToFormat(QImage::Format_RGB32);
            if (reduced.size() != reference.size()) {
                err << path << " " << name << ": sizes differ\n";
                return 1;
            }
            const double ratio = psnr(reduced, reference);
            lowest = std::min(lowest, ratio);
            out << path << " " << name << ": " << QString::number(ratio, 'f', 1) << " dB\n";
        }
    }
    out << "lowest: " << QString::number(lowest, 'f', 1) << " dB\n";
    return lowest >= 40 ? 0 : 1;
}

// The file-to-file commands need no windows, and a plain application object starts
// several times faster; they are timed as whole processes.
int runWithoutWindows(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.at(0);
    if (command == "save600" && args.size() == 3)
        return save600(args.at(1), args.at(2));
    if (command == "savecurrent" && args.size() == 5)
        return saveCurrent(args.at(1), args.at(2), args.at(3).toInt(), args.at(4).toInt());
    if (command == "psnr" && args.size() >= 2)
        return psnrOf(args.mid(1));
    return usage();
}

int runInWindow(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.at(0);
    if (command == "session" && args.size() == 2)
        return session(args.at(1));
    if (command == "opensave" && args.size() == 3)
        return openSave(args.at(1), args.at(2));
    return usage();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return usage();
    const QByteArray command = argv[1];
    if (command == "session" || command == "opensave")
        return runInWindow(argc, argv);
    return runWithoutWindows(argc, argv);
}
