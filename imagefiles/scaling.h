// Sizes and scalings of the image view, computed as the toolkit's smooth scaling computes them.
#ifndef FENNICK_SCALING_H
#define FENNICK_SCALING_H

#include <QImage>
#include <QSize>

#include <functional>

// Gives the size wanted for an image of the given upright size.
using TargetSize = std::function<QSize(QSize uprightSize)>;

// The size QImage::scaledToWidth and scaledToHeight give for an image of the
// given size, except that a side never rounds down to nothing; QSize(0, 0) for a
// width or height of 0 or less, or an empty image.
QSize scaledSizeToWidth(QSize source, int width);
QSize scaledSizeToHeight(QSize source, int height);

// The work-area fit: the largest size with the image's proportions that fits the
// area less a margin of 4 pixels, enlarging small images too. The second test of
// each branch compares with the whole area, so a result up to 3 pixels into the
// margin stays.
QSize workAreaFitSize(QSize source, QSize area);

// The size Save (600 X 450) writes: the shorter side at 450, a square by its width.
constexpr int saveShorterSide = 450;
QSize shorterSideSaveSize(QSize source);

// source smoothly scaled to exactly size; a null image for an empty size.
QImage scaledImage(const QImage &source, QSize size);

#endif
