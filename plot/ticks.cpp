/*
 * Chooses round positions for the ticks of linear, logarithmic and calendar axes and writes their
 * labels in a locale. The linear and log functions label through TickNumber, while DateTicks
 * builds its labels from month names, days and years. Bounds are compared with a small tolerance,
 * so a tick meant to fall on the edge is not lost to rounding. An empty, reversed or non-finite
 * range gives no ticks.
 */
#include "plot/ticks.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace ombrelix::plot {

namespace {

// Tolerance for a tick landing on a bound despite rounding in value = k x step.
constexpr double kEdge = 1e-9;

// A step of 0.02 has a logarithm of about -1.7, rounded down to -2, so two decimals; a step of 20
// needs none. The tolerance stops an exact power such as 0.001 from slipping to the next decade.
int DecimalsFor(double step)
{
    return std::max(0, int(-std::floor(std::log10(step) + kEdge)));
}

} // namespace

// A span of 720 in at most 8 parts needs 90 or more; the decade is 10, and of 10, 20, 50 and 100
// the first that is large enough is 100. An unusable span gives 1, so callers can divide by the
// result.
double NiceStep(double span, int maxTicks)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double raw = span / std::max(maxTicks, 1);
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * decade >= raw * (1 - kEdge))
            return m * decade;
    }
    return 10 * decade;
}

std::pair<double, double> NiceRange(double min, double max, int maxTicks)
{
    if (!(max > min))
        return {min - 1, min + 1};
    const double step = NiceStep(max - min, maxTicks);
    // With 3 to 97 and 5 ticks the step is 20 and the range becomes 0 to 100. The tolerance points
    // inwards, so a bound already on a step does not gain a whole extra one.
    return {std::floor(min / step + kEdge) * step, std::ceil(max / step - kEdge) * step};
}

QString TickNumber(double value, int decimals, const QLocale& locale)
{
    // A value that rounds to zero is shown as 0, never as -0.0.
    if (std::abs(value) < 0.5 * std::pow(10.0, -std::clamp(decimals, 0, 15)))
        value = 0;
    if (value == 0)
        return QStringLiteral("0");
    const double magnitude = std::abs(value);
    if (magnitude < 1e-4 || magnitude >= 1e7) {
        // One digit is kept before the exponent, whose leading zero is then dropped: 20000000
        // gives 2E+7.
        QString text = locale.toString(value, 'E', 0);
        return text.replace(QStringLiteral("E+0"), QStringLiteral("E+"))
            .replace(QStringLiteral("E-0"), QStringLiteral("E-"));
    }
    return locale.toString(value, 'f', decimals);
}

std::vector<Tick> LinearTicks(double min, double max, int maxTicks, const QLocale& locale)
{
    std::vector<Tick> ticks;
    if (!(max > min) || !std::isfinite(min) || !std::isfinite(max))
        return ticks;
    const double step = NiceStep(max - min, maxTicks);
    const int decimals = DecimalsFor(step);
    const double first = std::ceil(min / step - kEdge);
    // Each value is computed as k times the step, so rounding errors do not add up along the axis.
    // The cap also ends the loop when k is so large that adding 1 no longer changes it.
    for (double k = first; k * step <= max + kEdge * step && ticks.size() < 1000; k += 1) {
        const double v = k * step;
        ticks.push_back({v, TickNumber(std::abs(v) < kEdge * step ? 0.0 : v, decimals, locale)});
    }
    return ticks;
}

std::vector<Tick> LogTicks(double min, double max, const QLocale& locale)
{
    std::vector<Tick> ticks;
    if (!(min > 0) || !(max > min) || !std::isfinite(max))
        return ticks;
    const int lo = int(std::floor(std::log10(min) + kEdge));
    const int hi = int(std::ceil(std::log10(max) - kEdge));
    // Within less than a decade there may be no power of ten to label: 20 to 90 gets labels at 20
    // and 50.
    const bool narrow = std::log10(max / min) < 1.0;
    for (int e = lo; e <= hi && ticks.size() < 2000; ++e) {
        const double decade = std::pow(10.0, e);
        for (int m = 1; m <= 9; ++m) {
            const double v = m * decade;
            if (v < min * (1 - kEdge) || v > max * (1 + kEdge))
                continue;
            const bool labelled = m == 1 || (narrow && (m == 2 || m == 5));
            ticks.push_back(
                {v, labelled ? TickNumber(v, std::max(0, -e), locale) : QString(), labelled});
        }
    }
    return ticks;
}

std::vector<Tick> DateTicks(double minJulianDay, double maxJulianDay, int maxTicks,
                            const QLocale& locale)
{
    std::vector<Tick> ticks;
    if (!(maxJulianDay > minJulianDay) || !std::isfinite(minJulianDay) ||
        !std::isfinite(maxJulianDay))
        return ticks;
    const QDate first = QDate::fromJulianDay(qint64(std::ceil(minJulianDay - kEdge)));
    const QDate last = QDate::fromJulianDay(qint64(std::floor(maxJulianDay + kEdge)));
    if (!first.isValid() || !last.isValid() || first > last)
        return ticks;
    const double days = maxJulianDay - minJulianDay;
    const int limit = std::max(maxTicks, 2);

    // Tries the finest step first and takes the first that fits the limit; months and years are
    // reached when even 14 days is too fine.
    for (int step : {1, 2, 7, 14}) {
        if (days / step > limit)
            continue;
        for (QDate d = first; d <= last; d = d.addDays(step))
            ticks.push_back(
                {double(d.toJulianDay()), locale.monthName(d.month(), QLocale::ShortFormat) +
                                              QLatin1Char(' ') + QString::number(d.day())});
        return ticks;
    }
    const double months = days / 30.4375;
    for (int step : {1, 2, 3, 6}) {
        if (months / step > limit)
            continue;
        // Counts from January, so the ticks keep to the same months each year: from 10 February a
        // step of 3 starts in April.
        QDate d(first.year(), 1, 1);
        while (d < first || (d.month() - 1) % step != 0)
            d = d.addMonths(1);
        for (; d <= last; d = d.addMonths(step))
            ticks.push_back(
                {double(d.toJulianDay()), locale.monthName(d.month(), QLocale::ShortFormat) +
                                              QLatin1Char(' ') + QString::number(d.year())});
        return ticks;
    }
    const double years = days / 365.25;
    int step = 1;
    // Tries 1, 2, 5, 10, 20 and so on: 40 years with a limit of 8 gives a step of 5.
    for (int decade = 1;; decade *= 10) {
        bool found = false;
        for (int m : {1, 2, 5}) {
            if (years / (m * decade) <= limit) {
                step = m * decade;
                found = true;
                break;
            }
        }
        if (found || decade > 1000)
            break;
    }
    // The first 1 January within the range, then rounded up to a multiple of the step: a start in
    // March 1963 gives 1964, and 1965 with a step of 5.
    int year = first.year() + ((first.month() == 1 && first.day() == 1) ? 0 : 1);
    year = int(std::ceil(double(year) / step)) * step;
    for (; year <= last.year() && ticks.size() < 1000; year += step) {
        const QDate d(year, 1, 1); // there is no year 0
        if (d.isValid())
            ticks.push_back({double(d.toJulianDay()), QString::number(year)});
    }
    return ticks;
}

} // namespace ombrelix::plot
