// What reading a file costs beyond the pixels it declares, read from its structure
// before any decoder sees it: how much of it is coded picture, how many frames it
// holds and what its compressed metadata inflates to.
#ifndef FENNICK_CONTENTCOST_H
#define FENNICK_CONTENTCOST_H

#include <QtGlobal>

class QIODevice;

// What reading a PNG, WebP, JPEG, GIF, TIFF, HEIF, AVIF or JPEG XL in its box
// container costs beyond its declared pixels, from the headers of its chunks,
// segments, blocks, directories or boxes; the defaults for other formats.
struct ContentCost
{
    // The bytes of coded picture: the file less its metadata and unknown chunks,
    // which pay for no pixel. -1 when the format is not walked: all of it counts.
    qint64 pictureBytes = -1;
    // Frames or pages, counted up to one more than the limit asked.
    int frames = 1;
    // For an animation: its frames' pixels, all together, which the engine walks
    // even for a first frame; 0 where the format is not walked frame by frame.
    qint64 animationPixels = 0;
    // What compressed text and profile chunks inflate to, counted up to one byte
    // more than the limit asked.
    qint64 inflatedMetadataBytes = 0;
    // For a JPEG: its DCT coefficients, 2 bytes each, which a lossless recode holds
    // all at once.
    qint64 jpegCoefficientBytes = 0;
};
ContentCost contentCost(QIODevice &file, int mostFrames, qint64 mostInflatedBytes);

#endif
