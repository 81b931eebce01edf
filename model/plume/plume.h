#pragma once

#include "model/base/modelstate.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace ombrelix::model {

// The model's steps, each on the record; RunModel calls them in order. They are public so
// tests can check the intermediate figures.

// The coarse search step (a 365-day year), its tenth and its hundredth, in seconds.
inline constexpr double kCoarseStep = 31536000.0;
inline constexpr double kFineStep = 3153600.0;
inline constexpr double kShortStep = 315360.0;

// Concentration in ppb at the well t seconds after the release.
double ConcentrationAt(const ModelState& state, double t);
void ComputeSourceMass(ModelState& state);
// LengthCoef, PlumeLength and PlumeWidth from the action level and SourceMass. False, with the
// record unchanged, when the length does not fit a signed 32-bit whole number.
bool ComputePlumeExtent(ModelState& state, const Value& actionLevel);

// The k-th value of the coarse search, c_k = c_(k-1) - 31536000 from c_0 = start, exactly as
// k repeated double subtractions give it, and how many of those values are at least 1 s.
class CoarseSearchValues {
public:
    explicit CoarseSearchValues(double start);
    std::uint64_t count() const { return m_count; }
    double at(std::uint64_t k) const;

private:
    // c_(first + i) = start - i * step, exactly, for i < length.
    struct Run {
        std::uint64_t first;
        double start;
        double step;
        std::uint64_t length;
    };
    std::vector<Run> m_runs;
    std::uint64_t m_count = 0;
};

// Adds n days (rounded half to even) to the date in a box's text; nothing when the text is no
// date or the result leaves the dates the program holds.
std::optional<QDate> AddDaysToDateText(const QString& text, double n, const QLocale& locale);
// The same on a date already read from its box (nothing: the box held no date).
std::optional<QDate> AddDaysToDate(std::optional<QDate> date, double n);

// The time the recent-anchor search hits, or nothing when no time passes. Bounded in time for
// every input; gives the same hit as the literal search loops.
std::optional<double> FindRecentAnchorTime(const ModelState& state, double threshold);

} // namespace ombrelix::model
