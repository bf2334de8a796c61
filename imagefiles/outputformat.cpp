#include "outputformat.h"

#include <QFileInfo>

#include <limits>

#include "formatpolicy.h"

QList<OutputFormat> outputFormats()
{
    return {OutputFormat::Jpeg, OutputFormat::WebP, OutputFormat::Avif, OutputFormat::JpegXl};
}

QStringList outputFormatSuffixes(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Jpeg:
        return {QStringLiteral("jpg"), QStringLiteral("jpeg")};
    case OutputFormat::WebP:
        return {QStringLiteral("webp")};
    case OutputFormat::Avif:
        return {QStringLiteral("avif")};
    case OutputFormat::JpegXl:
        return {QStringLiteral("jxl")};
    }
    return {};
}

QString outputFormatName(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Jpeg:
        return QStringLiteral("JPEG");
    case OutputFormat::WebP:
        return QStringLiteral("WebP");
    case OutputFormat::Avif:
        return QStringLiteral("AVIF");
    case OutputFormat::JpegXl:
        return QStringLiteral("JPEG XL");
    }
    return QString();
}

int largestSide(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Jpeg:
        return largestOutputSide;
    case OutputFormat::WebP:
        return 16383;
    case OutputFormat::Avif:
    case OutputFormat::JpegXl:
        break;
    }
    // Beyond the width box's 65500; only the memory limit stops them.
    return std::numeric_limits<int>::max();
}

bool canWriteOutputOfSize(QSize size)
{
    return fitsInMemory(size) && size.width() <= largestOutputSide && size.height() <= largestOutputSide;
}

QString outputFormatMimeType(OutputFormat format)
{
    return format == OutputFormat::Jpeg ? QStringLiteral("image/jpeg")
                                        : QStringLiteral("image/") + outputFormatSuffixes(format).first();
}

QString outputFormatKey(OutputFormat format)
{
    return format == OutputFormat::Jpeg ? QStringLiteral("jpeg") : outputFormatSuffixes(format).first();
}

std::optional<OutputFormat> outputFormatFromKey(const QString &key)
{
    for (OutputFormat format : outputFormats()) {
        if (outputFormatKey(format) == key)
            return format;
    }
    return std::nullopt;
}

std::optional<OutputFormat> outputFormatForFileName(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (OutputFormat format : outputFormats()) {
        if (outputFormatSuffixes(format).contains(suffix))
            return format;
    }
    return std::nullopt;
}
