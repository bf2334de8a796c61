// Test fixtures made in code: image files, EXIF blocks, and a window whose dialogs answer by themselves.
#ifndef FENNICK_TEST_FIXTURES_H
#define FENNICK_TEST_FIXTURES_H

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "nuvex.h"
#include "scripteddialogs.h"

class QWidget;

namespace fixtures {

// A picture with a distinct colour in each quarter, so turns and flips show.
QImage quarteredImage(QSize size);

QByteArray jpegBytes(const QImage &image, int quality = 90);
bool writeFile(const QString &path, const QByteArray &bytes);
bool writeJpeg(const QString &path, QSize size, int quality = 90);
// Writes a JPEG of size named name into dir and returns its path; stops the test run if it cannot.
QString jpegIn(const QTemporaryDir &dir, const QString &name, QSize size);

// The JPEG with an APP1 Exif block right after its start marker that says orientation.
QByteArray withExifOrientation(const QByteArray &jpeg, int orientation);

// A small, valid PNG whose header declares width by height.
QByteArray pngDeclaringSize(int width, int height);

QSize imageSizeOf(const QString &path);

// Rows "source" and "saved" for Save (600 X 450): the shorter side becomes 450.
void addShorterSideRows();
QByteArray fileBytes(const QString &path);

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

} // namespace fixtures

// A shown main window with fake dialogs and direct access to its controls by name.
class WindowUnderTest
{
public:
    WindowUnderTest();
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
    QSize labelSize() const;
    QSize pixmapSize() const;
    int widthBox() const;
    QSize workArea() const;

private:
    nuvex *mainWindow;
};

#endif
