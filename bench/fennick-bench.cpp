// fennick-bench: times the program's own code paths on a given image, headless.
//
//   fennick-bench save600 IN OUT                     Save (600 X 450), file to file
//   fennick-bench savecurrent IN OUT WIDTH QUALITY   open, then Save Current Size
//   fennick-bench session IN                         commands in an offscreen window, median ms each
//   fennick-bench opensave IN OUT                    open, fit and Save (600 X 450) in a window (for peak memory)
//   fennick-bench stalls IN                          each step's time and longest event-loop gap, and
//                                                    when a file size counted after its step arrived
//   fennick-bench firstwindow background|blocking|none  ms from main() to the window shown
//   fennick-bench batch OUTDIR FILE...                Save Many at its defaults, files per second
//   fennick-bench outputs separate|together OUTDIR FILE...  450 JPEG, 1600 WebP and 800 AVIF of each
//                                                     file: three batches, or one of three outputs
//   fennick-bench undersize IN OUT WIDTH KB            Save Under Size after opening IN
//   fennick-bench ssim SOURCE JPEG...                 SSIM of each JPEG against a Lanczos-3 reduction of SOURCE
//   fennick-bench compare IN                          the Compare window: its update after a quality step at
//                                                    600 wide, Back to Original's figures, repaints while panning
//   fennick-bench firsttouch IN                       ms to allocate and first write a picture of IN's size in
//                                                    the view's 4 bytes a pixel: fresh memory the window must
//                                                    hold, which a decode to /dev/null never touches
//   fennick-bench formats DIR                         each format's bytes and SSIM at qualities 50 to 90 against
//                                                    JPEG at 85, on the JPEG photos in DIR at the size of Save
//                                                    (600 X 450); the bytes it needs for JPEG 85's SSIM (mean,
//                                                    median, on how many photos fewer than JPEG's; a photo it
//                                                    never reaches that on counts at quality 100); the time
//                                                    of a quality step's file size; and the table of equal
//                                                    looks (imagefiles/equallook.cpp), in the form kept there
//   fennick-bench lossless DIR                        for the JPEGs in DIR: the bytes Save Losslessly saves,
//                                                    whether each decoded picture is identical, and the JPEG XL
//                                                    form's bytes and whether it rebuilds the JPEG exactly; for
//                                                    the PNGs in DIR: Save Losslessly's and Format PNG's bytes
//   fennick-bench pngset DIR                          writes the lossless PNG set (screenshots, a transparent
//                                                    drawing, a photo, a 16-colour diagram) into DIR
//   fennick-bench losslessfile IN OUT                 Save Losslessly of IN, file to file
//   fennick-bench recodejpeg IN OUT                   the JPEG IN's coefficients coded again, file to file: its
//                                                    processor time and peak memory, the engine's start aside
//   fennick-bench screenshot                          a drawn 1280 x 800 picture of text and flat colours:
//                                                    reduced-colour PNG against JPEG at 85
//   fennick-bench alpha                               graded alpha through WebP, AVIF, JPEG XL and PNG: the
//                                                    largest alpha difference at any pixel
//   fennick-bench bombs DIR                           writes the bomb table into DIR, saves each file as its
//                                                    row says in a process of its own (Save (600 X 450) and
//                                                    Save Many, Save Many's lossless saves, or its save under
//                                                    a size in KB), and prints each one's outcome, time and
//                                                    peak memory, then the largest
//   fennick-bench bombsave IN save600|batch|lossless|lossless-jxl|undersize OUTDIR
//                                                    one of those saves
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include "benchcommands.h"

namespace bench {

int usage()
{
    err << "usage: fennick-bench save600 IN OUT | savecurrent IN OUT WIDTH QUALITY | session IN | stalls IN"
           " | opensave IN OUT | firstwindow background|blocking|none | batch OUTDIR FILE..."
           " | undersize IN OUT WIDTH KB | ssim SOURCE JPEG... | compare IN | formats DIR | firsttouch IN"
           " | lossless DIR | pngset DIR | losslessfile IN OUT | recodejpeg IN OUT | screenshot | alpha | bombs DIR"
           " | bombsave IN MODE OUTDIR\n";
    return 2;
}

namespace {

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
    if (command == "batch" && args.size() >= 3)
        return batch(args.at(1), args.mid(2));
    if (command == "outputs" && args.size() >= 4 && (args.at(1) == "separate" || args.at(1) == "together"))
        return outputs(args.at(1), args.at(2), args.mid(3));
    if (command == "undersize" && args.size() == 5)
        return underSize(args.at(1), args.at(2), args.at(3).toInt(), args.at(4).toInt());
    if (command == "ssim" && args.size() >= 3)
        return ssimOf(args.at(1), args.mid(2));
    if (command == "formats" && args.size() == 2)
        return formats(args.at(1));
    if (command == "firsttouch" && args.size() == 2)
        return firstTouch(args.at(1));
    if (command == "recodejpeg" && args.size() == 3)
        return recodeJpeg(args.at(1), args.at(2));
    if (command == "losslessfile" && args.size() == 3)
        return losslessFile(args.at(1), args.at(2));
    if (command == "alpha" && args.size() == 1)
        return alpha();
    if (command == "bombs" && args.size() == 2)
        return bombTable(args.at(1));
    if (command == "bombsave" && args.size() == 4)
        return bombSave(args.at(1), args.at(2), args.at(3));
    return usage();
}

int runInWindow(int argc, char *argv[], const QElapsedTimer &sinceMain)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window remembers Show File Size, places and recent files: every run starts
    // from none, and leaves the user's as they were.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QStringList args = app.arguments().mid(1);
    const QString command = args.at(0);
    if (command == "session" && args.size() == 2)
        return session(args.at(1));
    if (command == "opensave" && args.size() == 3)
        return openSave(args.at(1), args.at(2));
    if (command == "stalls" && args.size() == 2)
        return stalls(args.at(1));
    if (command == "compare" && args.size() == 2)
        return compare(args.at(1));
    if (command == "firstwindow" && args.size() == 2)
        return firstWindow(args.at(1), sinceMain);
    if (command == "screenshot" && args.size() == 1)
        return screenshot();
    // Drawing the set's pictures and reading PNGs back through Qt need its GUI side.
    if (command == "pngset" && args.size() == 2)
        return pngSet(args.at(1));
    if (command == "lossless" && args.size() == 2)
        return lossless(args.at(1));
    return usage();
}

} // namespace

} // namespace bench

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc < 2)
        return bench::usage();
    const QByteArray command = argv[1];
    if (command == "session" || command == "opensave" || command == "firstwindow" || command == "stalls"
        || command == "compare" || command == "screenshot" || command == "pngset" || command == "lossless")
        return bench::runInWindow(argc, argv, sinceMain);
    return bench::runWithoutWindows(argc, argv);
}
