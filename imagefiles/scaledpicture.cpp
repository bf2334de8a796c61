/*
 * Scales, shapes and samples pictures held as shared libvips images. The operations leave this
 * picture as it is and give another, which either shares the same pixels or holds newly computed
 * ones. An engine error is logged and comes back as a null picture, so callers test isNull().
 * shaped() goes through scaledTo() before it turns, cuts and pads.
 */
#include "scaledpicture.h"

#include <cmath>

#include "vipsapi.h"

#include "enginemessages.h"
#include "outputformat.h"
#include "pixelconversion.h"

using vips::VImage;

QSize ScaledPicture::size() const
{
    return picture ? QSize(picture->width(), picture->height()) : QSize();
}

QImage ScaledPicture::toImage() const
{
    if (!picture)
        return QImage();
    if (!sameAsDecode.isNull())
        return sameAsDecode;
    try {
        return toQImage(*picture);
    } catch (const vips::VError &error) {
        loggedEngineError(error, QStringLiteral("picture for the view"));
        return QImage();
    }
}

ScaledPicture ScaledPicture::scaledTo(QSize target, const EngineUse &use) const
{
    ScaledPicture result;
    if (!picture || !canWriteOutputOfSize(target))
        return result;
    // A picture already that size is shared, not copied: at 100 megapixels a copy
    // costs 300 MB.
    if (size() == target)
        return *this;
    try {
        const VImage resized = resizedExactly(*picture, target);
        // libvips computes lazily: copy_memory() below runs the whole pipeline, so the thread
        // limit goes before it and the computing stays inside the try.
        limitEngineThreads(resized, use.threads);
        result.picture = std::make_shared<const VImage>(resized.copy_memory());
    } catch (const vips::VError &error) {
        loggedEngineError(error, QStringLiteral("scaled picture"));
    }
    return result;
}

ScaledPicture ScaledPicture::shaped(const PictureShape &shape, const EngineUse &use) const
{
    const QSize upright = uprightReadSize(shape);
    if (!picture || (!shape.changesShape() && size() == upright))
        return *this;
    ScaledPicture result;
    // Gives this same picture when only the turn, cut or bars are left to do, and null when the
    // scaling failed.
    const ScaledPicture sized = scaledTo(upright, use);
    if (sized.isNull() || !canWriteOutputOfSize(shape.outputSize()))
        return result;
    try {
        const VImage made = shapedPicture(*sized.picture, shape);
        limitEngineThreads(made, use.threads);
        result.picture = std::make_shared<const VImage>(made.copy_memory());
    } catch (const vips::VError &error) {
        loggedEngineError(error, QStringLiteral("shaped picture"));
    }
    return result;
}

ScaledPicture ScaledPicture::rowsSample(double share) const
{
    // Whole blocks of the encoder's 16 rows, spread evenly.
    constexpr int bandRows = 16;
    ScaledPicture result;
    if (!picture || picture->height() < 2 * bandRows)
        return *this;
    const int bands = qBound(1, int(std::lround(picture->height() * share / bandRows)), picture->height() / bandRows);
    // Rounded down to whole blocks, so each band starts on a block row. 1000 rows at share 0.1
    // give 6 bands, 160 rows apart, the last at row 800. bands is at most height / 16, so the step
    // is at least 16 and bands never overlap or pass the bottom.
    const int step = picture->height() / bands / bandRows * bandRows;
    try {
        std::vector<VImage> rows;
        for (int band = 0; band < bands; ++band)
            rows.push_back(picture->extract_area(0, band * step, picture->width(), bandRows));
        result.picture = std::make_shared<const VImage>(
            VImage::arrayjoin(rows, VImage::option()->set("across", 1)).copy_memory());
    } catch (const vips::VError &error) {
        loggedEngineError(error, QStringLiteral("sample of rows"));
    }
    return result;
}
