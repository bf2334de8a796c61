#include "readouts.h"

#include <QDir>
#include <QFileInfo>

QString sizeReadoutText(QSize size)
{
    return QStringLiteral("Size:  ") + QString::number(size.width(), 10) + QStringLiteral(" X ")
           + QString::number(size.height(), 10);
}

QString captionReadoutText(QSize size)
{
    return QStringLiteral("Save Current Size...\n(") + QString::number(size.width(), 10) + QStringLiteral(" X ")
           + QString::number(size.height(), 10) + QStringLiteral(")");
}

QString kilobytesText(qint64 bytes)
{
    QString number;
    number.setNum(bytes / 1000.0, 'f', 2);
    return number;
}

QString fileSizeText(qint64 bytes)
{
    return QStringLiteral("File Size:  ") + kilobytesText(bytes) + QStringLiteral("K");
}

QString fileSizeCountingText()
{
    return QStringLiteral("File Size:  ...");
}

QString fileSizeComparisonText(qint64 originalBytes, qint64 estimatedBytes)
{
    if (originalBytes <= 0 || estimatedBytes < 0)
        return QString();
    const int change = qRound((estimatedBytes - originalBytes) * 100.0 / originalBytes);
    const QString sign = change > 0 ? QStringLiteral("+") : QString();
    return QStringLiteral("Original: %1K, %2%3%").arg(kilobytesText(originalBytes), sign).arg(change);
}

bool jpegWouldNotShrink(qint64 originalBytes, qint64 estimatedBytes)
{
    return originalBytes > 0 && estimatedBytes >= originalBytes;
}

QString proposedSavePath(const QString &source, QSize savedSize, OutputFormat format)
{
    const QFileInfo info(source);
    return info.dir().filePath(QStringLiteral("%1-%2x%3.%4")
                                   .arg(info.completeBaseName())
                                   .arg(savedSize.width())
                                   .arg(savedSize.height())
                                   .arg(outputFormatSuffixes(format).first()));
}
