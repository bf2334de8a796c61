#include "savenames.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString proposedUnderSizePath(const QString &source, int kilobytes, OutputFormat format)
{
    const QFileInfo info(source);
    return info.dir().filePath(QStringLiteral("%1-under-%2KB.%3")
                                   .arg(info.completeBaseName())
                                   .arg(kilobytes)
                                   .arg(outputFormatSuffixes(format).first()));
}

QString nameForFormatInstead(const QString &path, OutputFormat format)
{
    static const QStringList imageTypes = {
        QStringLiteral("png"),  QStringLiteral("webp"), QStringLiteral("gif"), QStringLiteral("tif"),
        QStringLiteral("tiff"), QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif"),
        QStringLiteral("bmp"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("jxl"),
    };
    const QFileInfo info(path);
    const QStringList ownSuffixes = outputFormatSuffixes(format);
    if (!imageTypes.contains(info.suffix(), Qt::CaseInsensitive) || ownSuffixes.contains(info.suffix().toLower()))
        return QString();
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + ownSuffixes.first());
}
