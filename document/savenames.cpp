#include "savenames.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString proposedUnderSizePath(const QString &source, int kilobytes)
{
    const QFileInfo info(source);
    return info.dir().filePath(QStringLiteral("%1-under-%2KB.jpg").arg(info.completeBaseName()).arg(kilobytes));
}

QString jpegNameInstead(const QString &path)
{
    static const QStringList otherImageTypes = {
        QStringLiteral("png"),  QStringLiteral("webp"), QStringLiteral("gif"),  QStringLiteral("tif"),
        QStringLiteral("tiff"), QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif"),
        QStringLiteral("bmp"),
    };
    const QFileInfo info(path);
    if (!otherImageTypes.contains(info.suffix(), Qt::CaseInsensitive))
        return QString();
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".jpg"));
}
