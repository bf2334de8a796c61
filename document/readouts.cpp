/*
 * Turns image sizes and byte counts into translated texts, with no state of its own. The
 * comparison of an estimate builds on sizeChangeText, which works out the rounded percentage, and
 * unknown sizes give an empty text instead of a false figure.
 */
#include "readouts.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

QString sizeReadoutText(QSize size)
{
    return QCoreApplication::translate("readouts", "Size:  %1 X %2").arg(size.width()).arg(size.height());
}

QString captionReadoutText(QSize size)
{
    return QCoreApplication::translate("readouts", "Save Current Size...\n(%1 X %2)").arg(size.width()).arg(size.height());
}

// The panel's figure keeps the compact look it always had: no group separator.
QString kilobytesText(qint64 bytes, const QLocale &locale)
{
    QLocale ungrouped = locale;
    // Added to the locale's own options, so that its other number settings still hold.
    ungrouped.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return ungrouped.toString(bytes / 1000.0, 'f', 2);
}

QString fileSizeText(qint64 bytes, const QLocale &locale)
{
    return QCoreApplication::translate("readouts", "File Size:  %1K").arg(kilobytesText(bytes, locale));
}

QString fileSizeCountingText()
{
    return QCoreApplication::translate("readouts", "File Size:  ...");
}

QString fileSizeComparisonText(qint64 originalBytes, qint64 estimatedBytes)
{
    // Only a negative estimate counts as unknown; 0 is a real one.
    if (originalBytes <= 0 || estimatedBytes < 0)
        return QString();
    return QCoreApplication::translate("readouts", "Original: %1; this file: %2")
        .arg(byteSizeText(originalBytes), sizeChangeText(originalBytes, estimatedBytes));
}

bool wouldNotShrink(qint64 originalBytes, qint64 estimatedBytes)
{
    // An equal size counts as not shrinking; an unknown original gives false.
    return originalBytes > 0 && estimatedBytes >= originalBytes;
}

QString sizeChangeText(qint64 originalBytes, qint64 newBytes, const QLocale &locale)
{
    if (originalBytes <= 0)
        return QString();
    // Must come before the rounding, whose minimum of 1 would report equal sizes as 1% larger.
    if (newBytes == originalBytes)
        return QCoreApplication::translate("readouts", "the same size");
    const qint64 difference = std::abs(originalBytes - newBytes);
    // Rounded, but never to 0%, nor to 100% for a file that still has bytes.
    qint64 percent = std::max<qint64>(1, std::llround(100.0 * double(difference) / double(originalBytes)));
    // From 1000 bytes to 2 is a cut of 99.8%, which rounds to 100 and is held at 99. An empty new
    // file keeps its 100%.
    if (newBytes < originalBytes && newBytes > 0)
        percent = std::min<qint64>(percent, 99);
    return newBytes < originalBytes
               ? QCoreApplication::translate("readouts", "%1% smaller").arg(locale.toString(percent))
               : QCoreApplication::translate("readouts", "%1% larger").arg(locale.toString(percent));
}
