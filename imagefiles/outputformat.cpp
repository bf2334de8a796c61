/*
 * Answers what each output format is called, which suffixes it takes and what it can hold, out of
 * one table built on first use. Lookups by format go through outputFormatEntry(), while those by
 * key or file name walk the table themselves and return nothing without a match. The table's order
 * matters: it is the order of outputFormats(), its first entry is the fallback, and it settles
 * which format gets a shared suffix.
 */
#include "outputformat.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <limits>

#include "formatpolicy.h"

const QList<OutputFormatEntry> &outputFormatEntries()
{
    // AVIF and JPEG XL go beyond the width box's 65500; only the memory limit stops them.
    constexpr int unlimited = std::numeric_limits<int>::max();
    // WebP and JPEG XL encode about 6 times slower than JPEG, AVIF about 25 times,
    // PNG at its smallest about 10 times.
    static const QList<OutputFormatEntry> entries = {
        {OutputFormat::Jpeg, "jpeg", QT_TRANSLATE_NOOP("OutputFormat", "JPEG"), {"jpg", "jpeg"}, largestOutputSide,
         false, false, 2000000},
        {OutputFormat::WebP, "webp", QT_TRANSLATE_NOOP("OutputFormat", "WebP"), {"webp"}, 16383, true, false, 300000},
        {OutputFormat::Avif, "avif", QT_TRANSLATE_NOOP("OutputFormat", "AVIF"), {"avif"}, unlimited, true, false, 80000},
        {OutputFormat::JpegXl, "jxl", QT_TRANSLATE_NOOP("OutputFormat", "JPEG XL"), {"jxl"}, unlimited, true, false,
         300000},
        {OutputFormat::Png, "png", QT_TRANSLATE_NOOP("OutputFormat", "PNG"), {"png"}, unlimited, true, true, 200000},
        {OutputFormat::PngPalette, "png-palette", QT_TRANSLATE_NOOP("OutputFormat", "PNG, reduced colours"), {"png"},
         unlimited, true, false, 200000},
    };
    return entries;
}

const OutputFormatEntry &outputFormatEntry(OutputFormat format)
{
    for (const OutputFormatEntry &entry : outputFormatEntries()) {
        if (entry.format == format)
            return entry;
    }
    // A value without an entry gets JPEG's, so callers can use the reference unchecked.
    return outputFormatEntries().first();
}

QList<OutputFormat> outputFormats()
{
    QList<OutputFormat> formats;
    for (const OutputFormatEntry &entry : outputFormatEntries())
        formats << entry.format;
    return formats;
}

bool holdsTransparency(OutputFormat format)
{
    return outputFormatEntry(format).holdsTransparency;
}

QStringList outputFormatSuffixes(OutputFormat format)
{
    return outputFormatEntry(format).suffixes;
}

QString outputFormatName(OutputFormat format)
{
    // The context must match the one in the table's QT_TRANSLATE_NOOP, or the lookup finds no
    // translation and gives the English name.
    return QCoreApplication::translate("OutputFormat", outputFormatEntry(format).name);
}

int largestSide(OutputFormat format)
{
    return outputFormatEntry(format).largestSide;
}

bool canWriteOutputOfSize(QSize size)
{
    // A format's own limit is not asked here: 20000 x 100 passes the side test, though
    // largestSide() gives 16383 for WebP.
    return fitsInMemory(size) && size.width() <= largestOutputSide && size.height() <= largestOutputSide;
}

QString outputFormatMimeType(OutputFormat format)
{
    // JPEG's first suffix is "jpg", but its registered type is image/jpeg. For the others the
    // first suffix fits, so both PNG entries give image/png.
    return format == OutputFormat::Jpeg ? QStringLiteral("image/jpeg")
                                        : QStringLiteral("image/") + outputFormatSuffixes(format).first();
}

QString outputFormatKey(OutputFormat format)
{
    return QString::fromLatin1(outputFormatEntry(format).key);
}

std::optional<OutputFormat> outputFormatFromKey(const QString &key)
{
    for (const OutputFormatEntry &entry : outputFormatEntries()) {
        // Case counts here: "JPEG" finds nothing.
        if (QLatin1String(entry.key) == key)
            return entry.format;
    }
    return std::nullopt;
}

std::optional<OutputFormat> outputFormatForFileName(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const OutputFormatEntry &entry : outputFormatEntries()) {
        // "a.PNG" gives Png, which stands before PngPalette; the palette format is reached only by
        // its key.
        if (entry.suffixes.contains(suffix))
            return entry.format;
    }
    return std::nullopt;
}
