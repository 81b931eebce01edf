#pragma once

#include <QLocale>
#include <QString>
#include <vector>

namespace ombrelix::plot {

struct Tick {
    double value = 0;
    QString label; // empty on a minor tick
    bool major = true;
};

// The step 1, 2 or 5 x 10^k that divides span into at most maxTicks intervals.
double NiceStep(double span, int maxTicks);
// [min, max] widened outwards to whole steps of NiceStep.
std::pair<double, double> NiceRange(double min, double max, int maxTicks);

// Whole multiples of the nice step within [min, max], labelled with as many decimals as the step
// needs.
std::vector<Tick> LinearTicks(double min, double max, int maxTicks, const QLocale& locale);
// Powers of ten within [min, max] (min > 0), labelled, with 2 to 9 times each as minor ticks;
// within less than a decade 2 and 5 times are labelled too.
std::vector<Tick> LogTicks(double min, double max, const QLocale& locale);
// Calendar ticks for a range of Julian days: days, months or years, whichever gives at most
// maxTicks, labelled "Mar 1997" for months and "1997" for years.
std::vector<Tick> DateTicks(double minJulianDay, double maxJulianDay, int maxTicks,
                            const QLocale& locale);

// A number for a tick or a readout: group separators, no exponent between 1E-04 and 1E+07.
QString TickNumber(double value, int decimals, const QLocale& locale);

} // namespace ombrelix::plot
