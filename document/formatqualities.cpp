/*
 * Carries one look, held as a JPEG quality, from format to format and turns it into a quality
 * where none was chosen. A choice, or a change to a format that has one, resets the look. Choices
 * and look are stored together in one settings group.
 */
#include "formatqualities.h"

#include <QCoreApplication>
#include <QSettings>

#include <cmath>

#include "equallook.h"

namespace {

// The translators' context of the quality box's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(FormatQualities)
};

// Shares the group with the formats' own keys, so no format's key may equal it.
const QString lookKey = QStringLiteral("jpegLook");

} // namespace

int FormatQualities::qualityOnChangingTo(OutputFormat format)
{
    const auto kept = chosen.constFind(format);
    // The look is left alone here: taken again from the proposed whole number, it could drift by
    // rounding.
    if (kept == chosen.constEnd())
        return qualityForJpegLook(format, look);
    look = jpegLookOfQuality(format, *kept);
    return *kept;
}

void FormatQualities::choose(OutputFormat format, int quality)
{
    chosen.insert(format, quality);
    look = jpegLookOfQuality(format, quality);
}

void FormatQualities::restore(const QSettings &settings, const QString &group)
{
    chosen.clear();
    for (OutputFormat format : outputFormats()) {
        const QVariant kept = settings.value(group + u'/' + outputFormatKey(format));
        bool ok = false;
        const int quality = kept.toInt(&ok);
        // A number outside the box's range, from an edited file, is not a choice.
        if (ok && quality >= 0 && quality <= 100)
            chosen.insert(format, quality);
    }
    // A look that is missing or out of range, such as 120, becomes a new object's 85.
    bool ok = false;
    const double remembered = settings.value(group + u'/' + lookKey).toDouble(&ok);
    look = ok && remembered >= 0 && remembered <= 100 ? remembered : FormatQualities().look;
}

void FormatQualities::remember(QSettings &settings, const QString &group) const
{
    for (auto kept = chosen.constBegin(); kept != chosen.constEnd(); ++kept)
        settings.setValue(group + u'/' + outputFormatKey(kept.key()), kept.value());
    settings.setValue(group + u'/' + lookKey, look);
}

QString jpegLookText(OutputFormat format, int quality)
{
    if (format != OutputFormat::Jpeg && !hasJpegLookScale(format))
        return QString();
    // A look of 84.6 is shown as 85.
    return Text::tr("About the look of JPEG %1").arg(std::lround(jpegLookOfQuality(format, quality)));
}
