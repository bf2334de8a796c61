// The open image and every command on it, without widgets: the window, the
// benchmark and the tests all drive this one class.
#ifndef FENNICK_IMAGEDOCUMENT_H
#define FENNICK_IMAGEDOCUMENT_H

#include <QImage>
#include <QSize>
#include <QString>

#include "decodedimagecache.h"

// What a save did: the image it wrote, or why it wrote nothing.
struct SaveResult
{
    enum class Outcome { Saved, SourceUnreadable, WriteFailed };
    Outcome outcome = Outcome::WriteFailed;
    QImage image;
};

class ImageDocument
{
public:
    constexpr static int saveQuality = 85;

    // Makes path the current file, its image the source and the shown image. When
    // it cannot be read, nothing changes and the reason comes back.
    struct OpenResult
    {
        QImage image;
        QString failure;
    };
    OpenResult open(const QString &path);

    QString fileName() const { return path; }
    const QImage &sourceImage() const { return source; }
    const QImage &shownImage() const { return shown; }

    // Reads the current file again into the source image; one that can no longer be
    // read leaves the image in memory as it was.
    void reloadSource();
    // Each show* makes shownImage(): the source scaled to fit area less its margin,
    // the source scaled to width in proportion, or the file as it is on disk now, whole.
    void showFitted(QSize area);
    void showAtWidth(int width);
    void showOriginal();

    // Save (600 X 450): the current file read again, the shorter side at 450,
    // written as JPEG at quality 85.
    SaveResult saveShorterSide450(const QString &destination);
    // The same for any file, without opening it: what a batch does for each file.
    static SaveResult saveFileShorterSide450(const QString &source, const QString &destination);
    // Save Current Size: the current file read again, scaled to width in proportion.
    SaveResult saveAtWidth(const QString &destination, int width, int quality);
    // The exact size of the file saveAtWidth would write; -1 when it would write none.
    qint64 estimateBytes(int width, int quality);
    // The size of the current file on disk.
    qint64 fileBytes() const;

private:
    static SaveResult writeShorterSide450(const QImage &image, const QString &destination);
    QImage currentFileAtWidth(int width);
    void showScaledSource(QSize size);

    QString path;
    DecodedImageCache decodedFiles;
    QImage source;
    QImage shown;
    // The cache key of the source that shown was scaled from; 0 when it was not.
    qint64 shownScaledFrom = 0;
};

#endif
