// Test fixtures made in code: image files, EXIF blocks, and a window whose dialogs answer by themselves.
#ifndef FENNICK_TEST_FIXTURES_H
#define FENNICK_TEST_FIXTURES_H

#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include "imagefile.h"
#include "nuvex.h"
#include "outputformat.h"
#include "scripteddialogs.h"

class QWidget;

namespace vips {
class VImage;
}

namespace fixtures {

// A picture with a distinct colour in each quarter, so turns and flips show.
QImage quarteredImage(QSize size);

QByteArray jpegBytes(const QImage &image, int quality = 90);
bool writeFile(const QString &path, const QByteArray &bytes);
bool writeJpeg(const QString &path, QSize size, int quality = 90);
// Writes a JPEG of size named name into dir and returns its path; stops the test run if it cannot.
QString jpegIn(const QTemporaryDir &dir, const QString &name, QSize size);
// Noise compresses badly: its encodings take long to make, and their size answers
// to every step of quality and width.
QImage noise(QSize size);
// A PNG of noise named name in dir.
QString noisyPngIn(const QTemporaryDir &dir, const QString &name, QSize size);
// A JPEG of noise at quality 95 named name in dir; stops the test run if it cannot.
QString noisyJpegIn(const QTemporaryDir &dir, const QString &name, QSize size);

// The JPEG with an APP1 Exif block right after its start marker that says orientation.
QByteArray withExifOrientation(const QByteArray &jpeg, int orientation);

// The JPEG with a camera's Exif block: make "FennickCam", the date taken
// "2024:07:14 10:30:00", orientation, and a GPS position.
QByteArray withCameraExif(const QByteArray &jpeg, int orientation = 1);

// What libvips reads the metadata of a file in format from: the file itself, or
// for JPEG XL, whose loader reads no EXIF, a small JPEG carrying its container's
// Exif box as an APP1 block.
QByteArray metadataCarrier(const QByteArray &bytes, OutputFormat format);

// A JPEG XL file of picture (8-bit sRGB) whose Exif box, holding tiff, libjxl
// compresses with Brotli into a "brob" box, as other programs may write it.
QByteArray jpegXlWithCompressedExif(const vips::VImage &picture, const QByteArray &tiff);

// image in the format the suffix names (".webp", ".heic", ".avif", ".tif", ".jxl",
// ".png", ".gif", ".jpg"), encoded by libvips' own savers.
QByteArray encodedBy(const QImage &image, const char *suffix);

// The HEIC (as libheif writes it) turned by quarterTurns quarter turns anticlockwise
// with an 'irot' property on its primary item, as phones record rotation.
QByteArray withHeifRotation(const QByteArray &heic, int quarterTurns);

// image made into a picture for the encoder at size, through a PNG file.
ScaledPicture pictureOf(const QImage &image, QSize size);

// Peak signal-to-noise ratio of two images of one size, over the three colours, in dB.
double psnr(const QImage &a, const QImage &b);

// The metadata fields libvips reads from a JPEG, such as "exif-ifd3-GPSLatitude".
QStringList metadataFields(const QByteArray &jpeg);

// The bytes of Save Current Size at width, quality and format for the file at path.
qint64 savedBytesAtWidth(const QString &path, int width, int quality, OutputFormat format = OutputFormat::Jpeg);

// A small, valid PNG whose header declares width by height.
QByteArray pngDeclaringSize(int width, int height);

QSize imageSizeOf(const QString &path);

// Forgets every setting the test run's windows remembered. Settings never reach
// the user's own: every test that links the fixtures keeps them in a folder of
// its own.
void forgetSettings();

// Rows "source" and "saved" for Save (600 X 450): the shorter side becomes 450.
void addShorterSideRows();
QByteArray fileBytes(const QString &path);

// Sets flag once the process, on whichever threads, has spent afterMs of processor
// time since this was made (at once for less than 0), or at the latest as it is
// destroyed: set so, it is surely set while the work it is given to runs.
class StopAfterProcessorTime
{
public:
    StopAfterProcessorTime(std::atomic<bool> &flag, int afterMs);
    ~StopAfterProcessorTime();
    StopAfterProcessorTime(const StopAfterProcessorTime &) = delete;
    StopAfterProcessorTime &operator=(const StopAfterProcessorTime &) = delete;
    // Sets the flag if it is not yet set, and gives the milliseconds since it was.
    qint64 msSinceSet();

private:
    std::atomic<bool> finished{false};
    QElapsedTimer sinceSet;
    std::thread setter;
};

// While it lives, no file of this process may grow beyond maxBytes: writes past
// that fail as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 maxBytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    qint64 previous;
};

// While it lives, this thread is held to file permissions even when it runs as root
// (as CI does), so that a read-only folder is read-only to it.
class WithoutRootOverride
{
public:
    WithoutRootOverride();
    ~WithoutRootOverride();
    WithoutRootOverride(const WithoutRootOverride &) = delete;
    WithoutRootOverride &operator=(const WithoutRootOverride &) = delete;

private:
    quint32 effective[2] = {0, 0};
};

// Posts a press and a release of the left button at widget's centre, as the window
// system hands over a click: it arrives once the event loop turns.
void postClick(QWidget *widget);

// Whether bytes start as a file of format does.
bool looksLike(const QByteArray &bytes, OutputFormat format);

} // namespace fixtures

// A shown main window with fake dialogs and direct access to its controls by name.
class WindowUnderTest
{
public:
    // Fresh: the window starts with nothing remembered; Kept: with what the windows
    // before it left in the test run's settings.
    enum class Settings { Fresh, Kept };
    explicit WindowUnderTest(Settings settings = Settings::Fresh);
    ~WindowUnderTest();

    nuvex &window() { return *mainWindow; }
    ScriptedDialogs dialogs;

    // File, Open with the dialog answering path.
    void open(const QString &path);

    template <typename T>
    T *control(const char *name) const
    {
        T *found = mainWindow->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }
    QString status() const;
    QString caption() const;
    // The file size text once a large picture's estimate, counted after its
    // command, has arrived.
    QString settledFileSize() const;
    QSize labelSize() const;
    QSize pixmapSize() const;
    int widthBox() const;
    QSize workArea() const;
    // After a save whose dialog was answered once, with input given while it ran:
    // hands over the events still queued, and checks none of them asked again,
    // warned, stepped the width or changed the status.
    void expectNothingReplayed(int width, const QString &status);

private:
    nuvex *mainWindow;
};

#endif
