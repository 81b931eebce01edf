/*
 * Converts feet, acres and ppb to the chosen unit system and writes them as text with their unit.
 * The text methods go through length, area and concentration and then format in the stored locale,
 * so number and unit name follow the same system. ReportedMetres stands apart and works in whole
 * numbers.
 */
#include "model/base/measures.h"

#include <cmath>

namespace ombrelix::model {

QString UnitSystemName(UnitSystem system)
{
    return system == UnitSystem::Metric ? QStringLiteral("metric") : QStringLiteral("us");
}

// The match is exact, so "US" or an empty name gives no value.
std::optional<UnitSystem> UnitSystemFromName(QStringView name)
{
    if (name == u"us")
        return UnitSystem::UsCustomary;
    if (name == u"metric")
        return UnitSystem::Metric;
    return std::nullopt;
}

double ReportedMetres(int feet)
{
    // Rounded on the decimal digits of the exact product (feet x 3048 / 10000 m), never on a
    // binary fraction that lies just below a half.
    const long long tenThousandths = (long long)feet * 3048;
    // Adding 500 before the division rounds to the nearest tenth: 708 ft is 2157984, plus 500 and
    // divided by 1000 is 2158, so 215.8 m. The magnitude is rounded and the sign put back, because
    // integer division truncates towards zero. The 64-bit product matters above 704,555 ft, where
    // an int would overflow.
    const long long tenths = (std::llabs(tenThousandths) + 500) / 1000;
    return double(tenThousandths < 0 ? -tenths : tenths) / 10.0;
}

Measures::Measures(UnitSystem system, const QLocale& locale) : m_system(system), m_locale(locale) {}

double Measures::length(double feet) const
{
    return metric() ? feet * kMetresPerFoot : feet;
}

double Measures::area(double acres) const
{
    return metric() ? acres * kHectaresPerAcre : acres;
}

QString Measures::lengthUnit() const
{
    return metric() ? QStringLiteral("m") : QStringLiteral("ft");
}

QString Measures::areaUnit() const
{
    return metric() ? QStringLiteral("ha") : QStringLiteral("acres");
}

QString Measures::concentrationUnit() const
{
    return metric() ? QStringLiteral("µg/L") : QStringLiteral("ppb");
}

QString Measures::lengthText(double feet, int usDecimals) const
{
    const int decimals = metric() ? std::max(usDecimals, 1) : usDecimals;
    return m_locale.toString(length(feet), 'f', decimals) + u' ' + lengthUnit();
}

QString Measures::sizeText(double lengthFeet, double widthFeet, int usDecimals) const
{
    const int decimals = metric() ? std::max(usDecimals, 1) : usDecimals;
    return m_locale.toString(length(lengthFeet), 'f', decimals) + QStringLiteral(" x ") +
           m_locale.toString(length(widthFeet), 'f', decimals) + u' ' + lengthUnit();
}

QString Measures::areaText(double acres, int decimals) const
{
    return m_locale.toString(area(acres), 'f', decimals) + u' ' + areaUnit();
}

QString Measures::concentrationText(double ppb) const
{
    // The value is tested before rounding, so 9.999 is written as 10.00 and 10 as 10.
    return m_locale.toString(concentration(ppb), 'f', ppb < 10 ? 2 : 0) + u' ' +
           concentrationUnit();
}

} // namespace ombrelix::model
