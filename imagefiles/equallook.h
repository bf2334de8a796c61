// One quality number, one look: each format's quality that gives the look (SSIM) of JPEG at a quality, as measured.
#ifndef FENNICK_EQUALLOOK_H
#define FENNICK_EQUALLOOK_H

#include <QList>

#include "outputformat.h"

// A JPEG quality and, in each lossy format, the quality whose files have the same
// SSIM, the median over the photos `fennick-bench formats` measures.
struct EqualLookRow
{
    int jpeg;
    int webp;
    int avif;
    int jpegXl;
};

// The measured rows, from the lowest JPEG quality up; between them, and towards 0
// and 100 which map to themselves, the qualities are interpolated linearly.
const QList<EqualLookRow> &equalLookRows();

// Whether format's quality is matched to JPEG's look: WebP, AVIF and JPEG XL. JPEG is
// the measure itself; PNG has no quality, and PNG with reduced colours keeps its
// palette's own scale.
bool hasJpegLookScale(OutputFormat format);

// The quality in format (0 to 100) that looks as JPEG at jpegLook does; jpegLook
// itself, rounded, for a format without such a scale.
int qualityForJpegLook(OutputFormat format, double jpegLook);
// The other way: the JPEG quality whose look format at quality gives.
double jpegLookOfQuality(OutputFormat format, int quality);

#endif
