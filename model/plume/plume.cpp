#include "model/plume/plume.h"

#include "model/text/textnumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ombrelix::model {

namespace {

const QDate kFirstDate(100, 1, 1);
const QDate kLastDate(9999, 12, 31);

constexpr std::uint64_t kCoarseStepWhole = 31536000;
// Below 2^60 every coarse value is a multiple of its ulp, which divides 31536000 = 2^7 x 246375,
// so each subtraction of the step is exact.
constexpr double kExactCoarseLimit = 0x1p60;
// Beyond this the fine step is lost in the rounding and the literal loops never end; no run
// comes near it (a 32-bit plume length at the slowest velocity gives about 2^66 s).
constexpr double kSearchLimit = 0x1p74;
// How far around the index the bisection finds the coarse values are tried one by one, so
// that rounding noise near the crossing cannot move the hit.
constexpr std::uint64_t kGuard = 8;

// The rounded coarse step, in units of the ulp 2^p, from the value m x 2^p of a binade, when
// the exact difference stays in the binade: m - round_half_even(m - s / 2^p).
std::uint64_t RoundedStepUnits(std::uint64_t m, int p)
{
    const std::uint64_t unit = std::uint64_t(1) << p;
    const std::uint64_t q = kCoarseStepWhole >> p;
    const std::uint64_t r = kCoarseStepWhole & (unit - 1);
    const std::uint64_t half = unit >> 1;
    if (r == 0 || r < half)
        return q;
    if (r > half)
        return q + 1;
    return ((m - q) % 2 == 0) ? q : q + 1;
}

} // namespace

namespace {

// The concentration at the well over time, with the terms that do not depend on the time
// computed once: a search asks for many times. Each term is the same arithmetic in the same
// order as written out, so every value is the same to the last bit.
class WellCurve {
public:
    explicit WellCurve(const ModelState& state)
        : m_x(state.DistanceCm.toDouble()), m_u(state.Velocity.toDouble()),
          m_mass(state.SourceMass.toDouble()), m_speed((4.0 * 3.14) * m_u),
          m_spread(std::pow((0.1 * m_x) * (0.0333 * m_x), 0.5)),
          m_dispersion((4.0 * (0.1 * m_x)) * m_u)
    {
    }

    double at(double t) const
    {
        const double a = m_speed * t;
        const double r = m_mass / (a * m_spread);
        const double e = -(std::pow(m_x - m_u * t, 2.0) / (m_dispersion * t));
        return (r * std::exp(e)) * 1000000000.0;
    }

private:
    double m_x, m_u, m_mass, m_speed, m_spread, m_dispersion;
};

} // namespace

double ConcentrationAt(const ModelState& state, double t)
{
    return WellCurve(state).at(t);
}

void ComputeSourceMass(ModelState& state)
{
    const double x = state.DistanceCm.toDouble();
    const double u = state.Velocity.toDouble();
    const double peakTime = state.PeakTime.toDouble();
    const double peakConc = state.PeakConc.toDouble();
    const double n =
        peakConc * ((((4.0 * 3.14) * peakTime) * u) * std::pow((0.1 * x) * (0.0333 * x), 0.5));
    const double e = -(std::pow(x - u * peakTime, 2.0) / (((4.0 * (0.1 * x)) * u) * peakTime));
    state.SourceMass = Value::real((n / std::exp(e)) / 1000000000.0);
}

bool ComputePlumeExtent(ModelState& state, const Value& actionLevel)
{
    const double lengthCoef = 1296.7 * std::pow(actionLevel.toDouble(), -0.5057);
    const std::optional<std::int32_t> length =
        RoundHalfEvenToInt32(lengthCoef * std::pow(state.SourceMass.toDouble(), 0.5028));
    if (!length)
        return false;
    state.LengthCoef = Value::real(lengthCoef);
    state.PlumeLength = *length;
    state.PlumeWidth = *RoundHalfEvenToInt32(double(*length) * 0.4);
    return true;
}

std::optional<QDate> AddDaysToDateText(const QString& text, double n, const QLocale& locale)
{
    return AddDaysToDate(ReadDate(text, locale), n);
}

std::optional<QDate> AddDaysToDate(std::optional<QDate> date, double n)
{
    const std::optional<std::int64_t> days = RoundHalfEven(n);
    if (!date || !days)
        return std::nullopt;
    const std::int64_t span = kFirstDate.daysTo(kLastDate);
    if (*days > span || *days < -span)
        return std::nullopt;
    const QDate result = QDate::fromJulianDay(date->toJulianDay() + *days);
    if (!result.isValid() || result < kFirstDate || result > kLastDate)
        return std::nullopt;
    return result;
}

CoarseSearchValues::CoarseSearchValues(double start)
{
    if (!(start >= 1.0) || !(start < kSearchLimit))
        return;
    double c = start;
    std::uint64_t k = 0;
    // Above 2^60 the step is rounded. Within one binade (ulp 2^p) the rounded step is the same
    // for every value, except in a tie, where it depends on the parity of the significand;
    // after one literal step the significand is even and stays even, so the step is constant.
    int settledBinade = INT_MIN;
    while (c >= kExactCoarseLimit) {
        const int e = std::ilogb(c);
        const int p = e - 52;
        const std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(c, -p));
        const std::uint64_t need = (kCoarseStepWhole + (std::uint64_t(1) << p) - 1) >> p;
        const std::uint64_t room = m - (std::uint64_t(1) << 52);
        if (room < need || settledBinade != e) {
            m_runs.push_back({k, c, 0.0, 1});
            ++k;
            const double next = c - kCoarseStep;
            settledBinade = std::ilogb(next) == e ? e : INT_MIN;
            c = next;
            continue;
        }
        // Steps from m_i = m - i D stay in the binade while m_i - 2^52 >= need.
        const std::uint64_t d = RoundedStepUnits(m, p);
        const std::uint64_t n = (room - need) / d + 1;
        m_runs.push_back({k, c, std::ldexp(double(d), p), n});
        k += n;
        c = std::ldexp(double(m - n * d), p);
    }
    if (c >= 1.0) {
        // c - i s >= 1, decided exactly in extended precision.
        auto atLeastOne = [c](std::uint64_t i) {
            return static_cast<long double>(c) - static_cast<long double>(i) * 31536000.0L >= 1.0L;
        };
        std::uint64_t n = static_cast<std::uint64_t>(std::floor((c - 1.0) / kCoarseStep)) + 1;
        while (atLeastOne(n))
            ++n;
        while (n > 1 && !atLeastOne(n - 1))
            --n;
        m_runs.push_back({k, c, kCoarseStep, n});
        k += n;
    }
    m_count = k;
}

double CoarseSearchValues::at(std::uint64_t k) const
{
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), k,
                               [](std::uint64_t key, const Run& run) { return key < run.first; });
    const Run& run = *(it - 1);
    return run.start - double(k - run.first) * run.step;
}

std::optional<double> FindRecentAnchorTime(const ModelState& state, double threshold)
{
    const double finalTime = state.FinalTime.toDouble();
    const WellCurve curve(state);
    auto passes = [&](double t) { return curve.at(t) > threshold; };

    if (finalTime < 31536001.0) {
        for (double t = finalTime; t >= 1.0; t = t - kShortStep) {
            if (passes(t))
                return t;
        }
    }
    auto fine = [&](double c) -> std::optional<double> {
        for (double f = c + kCoarseStep; f >= c; f = f - kFineStep) {
            if (passes(f))
                return f;
        }
        return std::nullopt;
    };

    const CoarseSearchValues coarse(finalTime);
    const std::uint64_t count = coarse.count();
    if (count == 0)
        return std::nullopt;

    // The concentration rises to one peak and falls after it, so the passing times form one
    // interval around the peak. The first coarse value that passes or lies at or below the
    // peak is found by bisection; the literal loop would have tried every value before it.
    const double x = state.DistanceCm.toDouble();
    const double u = state.Velocity.toDouble();
    const double peak = x * (std::sqrt(1.04) - 0.2) / u;
    auto reached = [&](std::uint64_t k) {
        const double c = coarse.at(k);
        return c <= peak || passes(c);
    };
    std::uint64_t lo = 0;
    std::uint64_t hi = count;
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (reached(mid))
            hi = mid;
        else
            lo = mid + 1;
    }

    // From a little before that index on, the literal loop: a coarse value that passes runs the
    // fine loop, and a fine loop without a hit goes on with the next coarse value. Once past
    // the interval nothing passes again.
    std::uint64_t misses = 0;
    for (std::uint64_t k = lo > kGuard ? lo - kGuard : 0; k < count; ++k) {
        const double c = coarse.at(k);
        if (passes(c)) {
            misses = 0;
            if (const std::optional<double> hit = fine(c))
                return hit;
        } else if (k >= lo && ++misses > kGuard) {
            break;
        }
        if (k > lo + 8 * kGuard)
            break;
    }
    return std::nullopt;
}

} // namespace ombrelix::model
