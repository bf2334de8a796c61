// Files made to cost far more to read than their bytes suggest, made in code with
// little memory of their own: each cheap on disk, each a kind of work a reader must
// count before it spends it.
#ifndef FENNICK_BOMBS_H
#define FENNICK_BOMBS_H

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

namespace bombs {

// How a bomb is saved: Save (600 X 450) of the file, Save Many's lossless save to
// JPEG or to JPEG XL, or Save Many under a size in KB.
enum class SaveKind { Shorter450, Lossless, LosslessJpegXl, UnderSize };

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
// A grey progressive JPEG of size whose every coefficient of each colour comes in a
// scan of its own, then in refinements more: (1 + refinements) x 190 scans, all
// valid, each a pass over the whole picture for the decoder.
QByteArray jpegWithManyScans(QSize size, int refinements);
// A GIF whose screen and only frame are side x side, with one pixel of data, after a
// comment of about commentBytes when there are any.
QByteArray gifDeclaring(int side, int commentBytes = 0);
// A JPEG XL codestream that declares 12000 x 12000 and holds nothing more: its
// size header (height 11999 + 1 in 18 bits, width by the ratio 1:1), then default
// image metadata.
QByteArray jpegXlDeclaring12000();
// codestream in JPEG XL's box container, after a free box of paddingBytes.
QByteArray jpegXlContainerPadded(const QByteArray &codestream, int paddingBytes);

// One of each kind, as measured before they were counted by their work.
QList<Bomb> table();

} // namespace bombs

#endif
