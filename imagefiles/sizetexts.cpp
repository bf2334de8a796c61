#include "sizetexts.h"

#include <QCoreApplication>

namespace {

// The translators' context of this file's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(SizeTexts)
};

} // namespace

QString byteSizeText(qint64 bytes, const QLocale &locale)
{
    if (bytes < 1000)
        return Text::tr("%1 bytes").arg(locale.toString(bytes));
    const auto inUnit = [&](double unit) {
        const double value = bytes / unit;
        return locale.toString(value, 'f', value < 10 ? 2 : value < 100 ? 1 : 0);
    };
    if (bytes < 1000000)
        return Text::tr("%1 KB").arg(inUnit(1e3));
    if (bytes < 1000000000)
        return Text::tr("%1 MB").arg(inUnit(1e6));
    return Text::tr("%1 GB").arg(inUnit(1e9));
}
