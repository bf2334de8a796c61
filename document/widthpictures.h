// The pictures Save Current Size writes and the estimate counts, kept between commands.
#ifndef FENNICK_WIDTHPICTURES_H
#define FENNICK_WIDTHPICTURES_H

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <mutex>

#include "decodedimagecache.h"
#include "imageengine.h"
#include "savesteps.h"
#include "scaledpicture.h"

// The file at a path scaled to a width, for the encoder. An estimate may still be
// using them on its own thread while the window saves, so one caller at a time makes them.
class WidthPictures
{
public:
    // The file at path scaled to width in proportion, with Lanczos-3, from the file
    // decoded at no less than twice that size. The decode is kept while the file is
    // unchanged, so that width steps, quality steps and the save that follows an
    // estimate do not decode again.
    // A whole decode of the file that is already held (source, decoded when the file
    // was as decodedAs says) serves where the file would be decoded whole. When it
    // must decode, it leaves room for widths up to headroom times wider, so that a
    // search among nearby widths decodes once. Reading stops once cancel is set, and
    // runs on the threads use allows. Null, with the reason in problem, when there is
    // none, or when the picture is too large to save in format.
    ScaledPicture at(const QString &path, int width, OutputFormat format, SaveResult *problem,
                     const QImage &source = QImage(), const FileIdentity &decodedAs = FileIdentity(),
                     const std::atomic<bool> *cancel = nullptr, double headroom = 1.0, const EngineUse &use = {});
    // Whether at() would find what it needs here, without decoding.
    bool holdsDecodeFor(const QString &path, int width);
    // Makes kept, made by at() from the file at path, the picture at() gives for its
    // width from now on, so that what follows a search agrees with what it wrote.
    void keep(const QString &path, const ScaledPicture &kept);

private:
    bool holdsFile(const QString &path, const FileIdentity &now) const;
    bool decodeServes(QSize target) const;

    std::mutex mutex;
    ScaledPicture picture;
    // The file decoded at a reduced size that picture and its neighbours are scaled
    // from, and the file it was read from, with its upright size.
    ScaledPicture reduced;
    QString readFrom;
    FileIdentity identity;
    QSize fileSize;
};

#endif
