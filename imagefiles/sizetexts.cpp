#include "sizetexts.h"

#include <QCoreApplication>

#include <cmath>
#include <iterator>

namespace {

// The translators' context of this file's texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(SizeTexts)
};

double roundedTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// The decimals that show value to three figures once rounded: 9.996 shows as 10.0,
// 99.96 as 100.
int decimalsForThreeFigures(double value)
{
    int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    if (decimals == 2 && roundedTo(value, 2) >= 10)
        decimals = 1;
    if (decimals == 1 && roundedTo(value, 1) >= 100)
        decimals = 0;
    return decimals;
}

} // namespace

QString byteSizeText(qint64 bytes, const QLocale &locale)
{
    // The count chooses the plural form; the digits are the locale's, which %n's are not.
    if (bytes < 1000)
        return Text::tr("%1 bytes", nullptr, int(bytes)).arg(locale.toString(bytes));
    static const char *const units[] = {QT_TRANSLATE_NOOP("SizeTexts", "%1 KB"), QT_TRANSLATE_NOOP("SizeTexts", "%1 MB"),
                                        QT_TRANSLATE_NOOP("SizeTexts", "%1 GB")};
    // The unit in which the size shows below 1000 once rounded: 999,600 bytes would
    // round to 1000 KB, and show as 1.00 MB.
    double value = bytes / 1e3;
    size_t unit = 0;
    while (unit + 1 < std::size(units) && roundedTo(value, decimalsForThreeFigures(value)) >= 1000) {
        value /= 1000;
        ++unit;
    }
    return Text::tr(units[unit]).arg(locale.toString(value, 'f', decimalsForThreeFigures(value)));
}
