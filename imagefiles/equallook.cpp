#include "equallook.h"

#include <QPointF>

#include <cmath>

const QList<EqualLookRow> &equalLookRows()
{
    // Printed by `fennick-bench formats /usr/share/backgrounds/mate` (its last lines):
    // run it again after a change of encoder or of its settings, and paste them here.
    static const QList<EqualLookRow> rows = {
        // JPEG, WebP, AVIF, JPEG XL
        {20, 16, 26, 10},
        {30, 28, 37, 14},
        {40, 42, 42, 21},
        {50, 63, 47, 38},
        {60, 76, 52, 50},
        {70, 82, 59, 63},
        {75, 85, 64, 69},
        {80, 88, 73, 74},
        {85, 91, 79, 80},
        {90, 95, 87, 87},
        {95, 100, 93, 93},
    };
    return rows;
}

bool hasJpegLookScale(OutputFormat format)
{
    return format == OutputFormat::WebP || format == OutputFormat::Avif || format == OutputFormat::JpegXl;
}

namespace {

int qualityIn(const EqualLookRow &row, OutputFormat format)
{
    switch (format) {
    case OutputFormat::WebP:
        return row.webp;
    case OutputFormat::Avif:
        return row.avif;
    case OutputFormat::JpegXl:
        return row.jpegXl;
    case OutputFormat::Jpeg:
    case OutputFormat::Png:
    case OutputFormat::PngPalette:
        break;
    }
    return row.jpeg;
}

// The curve from JPEG's quality (x) to format's (y), the scale's ends on themselves.
QList<QPointF> lookCurve(OutputFormat format)
{
    QList<QPointF> curve = {{0, 0}};
    for (const EqualLookRow &row : equalLookRows())
        curve << QPointF(row.jpeg, qualityIn(row, format));
    curve << QPointF(100, 100);
    return curve;
}

// Where the rising curve reaches y, at its first point that does.
double xAt(const QList<QPointF> &curve, double y)
{
    for (qsizetype i = 1; i < curve.size(); ++i) {
        const QPointF low = curve.at(i - 1), high = curve.at(i);
        if (high.y() < y)
            continue;
        if (high.y() == low.y())
            return low.x();
        return low.x() + (high.x() - low.x()) * (y - low.y()) / (high.y() - low.y());
    }
    return curve.last().x();
}

double yAt(const QList<QPointF> &curve, double x)
{
    for (qsizetype i = 1; i < curve.size(); ++i) {
        const QPointF low = curve.at(i - 1), high = curve.at(i);
        if (high.x() >= x)
            return low.y() + (high.y() - low.y()) * (x - low.x()) / (high.x() - low.x());
    }
    return curve.last().y();
}

} // namespace

int qualityForJpegLook(OutputFormat format, double jpegLook)
{
    jpegLook = qBound(0.0, jpegLook, 100.0);
    if (!hasJpegLookScale(format))
        return int(std::lround(jpegLook));
    return int(std::lround(yAt(lookCurve(format), jpegLook)));
}

double jpegLookOfQuality(OutputFormat format, int quality)
{
    quality = qBound(0, quality, 100);
    if (!hasJpegLookScale(format))
        return quality;
    return xAt(lookCurve(format), quality);
}
