#include "readouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString sizeReadoutText(QSize size)
{
    return QCoreApplication::translate("readouts", "Size:  %1 X %2").arg(size.width()).arg(size.height());
}

QString captionReadoutText(QSize size)
{
    return QCoreApplication::translate("readouts", "Save Current Size...\n(%1 X %2)").arg(size.width()).arg(size.height());
}

QString kilobytesText(qint64 bytes)
{
    QString number;
    number.setNum(bytes / 1000.0, 'f', 2);
    return number;
}

QString fileSizeText(qint64 bytes)
{
    return QCoreApplication::translate("readouts", "File Size:  %1K").arg(kilobytesText(bytes));
}

QString fileSizeCountingText()
{
    return QCoreApplication::translate("readouts", "File Size:  ...");
}

QString fileSizeComparisonText(qint64 originalBytes, qint64 estimatedBytes)
{
    if (originalBytes <= 0 || estimatedBytes < 0)
        return QString();
    const int change = qRound((estimatedBytes - originalBytes) * 100.0 / originalBytes);
    const QString sign = change > 0 ? QStringLiteral("+") : QString();
    return QCoreApplication::translate("readouts", "Original: %1K, %2%3%").arg(kilobytesText(originalBytes), sign).arg(change);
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

QString compactSizeText(qint64 bytes)
{
    if (bytes < 1000000)
        return kilobytesText(bytes) + QStringLiteral("K");
    return QString::number(bytes / 1000000.0, 'f', 2) + QStringLiteral("MB");
}

int percentSmaller(qint64 originalBytes, qint64 newBytes)
{
    return originalBytes > 0 ? qRound((originalBytes - newBytes) * 100.0 / originalBytes) : 0;
}
