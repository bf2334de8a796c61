/*
 * Computes target sizes that keep an image's proportions, and scales images to them. A size of 0
 * by 0 stands for no result, and scaledImage() turns it into a null image, so callers can chain
 * the two without a check between.
 */
#include "scaling.h"

#include <QtMath>

namespace {

constexpr int workAreaMargin = 4;

// A side that rounds to nothing keeps one pixel, so that thin pictures stay visible
// and can be saved.
QSize scaledByFactor(QSize source, qreal factor)
{
    // For 2000 by 3 pixels and a factor of 0.05, the height of 0.15 rounds to 0 and is raised to
    // 1.
    return QSize(qMax(1, qRound(source.width() * factor)), qMax(1, qRound(source.height() * factor)));
}

} // namespace

QSize scaledSizeToWidth(QSize source, int width)
{
    if (width <= 0 || source.isEmpty())
        return QSize(0, 0);
    return scaledByFactor(source, qreal(width) / source.width());
}

QSize scaledSizeToHeight(QSize source, int height)
{
    if (height <= 0 || source.isEmpty())
        return QSize(0, 0);
    return scaledByFactor(source, qreal(height) / source.height());
}

QSize workAreaFitSize(QSize source, QSize area)
{
    const int targetWidth = area.width() - workAreaMargin;
    const int targetHeight = area.height() - workAreaMargin;
    // The longer side is tried first, but may still leave the other too long: 1000 by 990 in an
    // area of 800 by 600 gives 796 by 788, so the height decides and the result is 602 by 596.
    if (source.width() > source.height()) {
        const QSize byWidth = scaledSizeToWidth(source, targetWidth);
        return byWidth.height() > area.height() ? scaledSizeToHeight(source, targetHeight) : byWidth;
    }
    const QSize byHeight = scaledSizeToHeight(source, targetHeight);
    return byHeight.width() > area.width() ? scaledSizeToWidth(source, targetWidth) : byHeight;
}

QImage scaledImage(const QImage &source, QSize size)
{
    if (size.isEmpty() || source.isNull())
        return QImage();
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QSize shorterSideSaveSize(QSize source)
{
    // 1200 by 800 gives 675 by 450, and smaller images are enlarged.
    if (source.width() > source.height())
        return scaledSizeToHeight(source, saveShorterSide);
    return scaledSizeToWidth(source, saveShorterSide);
}
