// Files made to cost far more to read than their bytes suggest, made in code with
// little memory of their own: each cheap on disk, each a kind of work a reader must
// count before it spends it.
#ifndef FENNICK_BOMBS_H
#define FENNICK_BOMBS_H

#include <QByteArray>
#include <QList>
#include <QString>

namespace bombs {

// How a bomb is saved: Save (600 X 450) of the file, or Save Many's lossless save
// to JPEG or to JPEG XL.
enum class SaveKind { Shorter450, Lossless, LosslessJpegXl };

struct Bomb
{
    QString name; // a file name, with the suffix of what it is
    QByteArray bytes;
    SaveKind save = SaveKind::Shorter450;
};

// An RGBA PNG of side x side, Adam7 interlaced, all transparent black.
QByteArray interlacedPng(int side);
// An RGBA PNG of side x side, not interlaced, all transparent black.
QByteArray flatPng(int side);
// An icon file whose one entry is png, its directory saying 256 x 256.
QByteArray iconHolding(const QByteArray &png);
// A lossless WebP of side x side, every pixel transparent black in no bits at all,
// followed by an unknown chunk that brings the file to about fileBytes.
QByteArray paddedLosslessWebp(int side, int fileBytes);
// An animated WebP of frames frames, each a lossless picture covering its
// side x side canvas.
QByteArray animatedWebp(int side, int frames);
// A TIFF of pages pages, each one grey pixel.
QByteArray manyPageTiff(int pages);
// A 16 x 16 PNG with compressed text chunks that inflate to inflatedBytes in all.
QByteArray pngWithInflatingText(qint64 inflatedBytes);
// A grey baseline JPEG of side x side, one flat grey: a few bits a block.
QByteArray flatGreyJpeg(int side);

// One of each kind, as measured before they were counted by their work.
QList<Bomb> table();

} // namespace bombs

#endif
