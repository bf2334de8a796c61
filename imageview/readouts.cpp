/*
 * Builds the size texts, such as "Size:  600 X 450", with plain decimal digits that do not follow
 * the locale.
 */
#include "readouts.h"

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
