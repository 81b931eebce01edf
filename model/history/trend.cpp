/*
 * Gathers one well's results for a contaminant into sampling rounds by date, then works out trend
 * figures and a verdict from them. RoundsOf and SeriesOf both end in MergeByDate, so their rounds
 * have valid, distinct, ascending dates, and ComputeTrend relies on that order without checking
 * it. ComputeTrend hands one TrendStatistics through the steps, and a step with too few rounds
 * returns early and leaves its optional figures null. Non-finite figures are dropped next, and the
 * verdict comes last because it reads what the earlier steps left.
 */
#include "model/history/trend.h"

#include <QHash>
#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace ombrelix::model {

namespace {

// Used both to turn days into years for the fits and to turn years back into days in DateAt, so
// the two conversions must share it.
constexpr double DaysPerYear = 365.25;

// One date's samples become one round: a detected mean (the value itself when all agree, so
// that equal results stay equal), or the smallest limit of its non-detects.
std::vector<HistoryRound> MergeByDate(std::vector<HistoryRound> samples)
{
    // The scan below finds a date's samples only as neighbours, so the sort has to come first.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const HistoryRound& a, const HistoryRound& b) { return a.date < b.date; });
    std::vector<HistoryRound> rounds;
    for (std::size_t i = 0; i < samples.size();) {
        const QDate date = samples[i].date;
        double sum = 0;
        int count = 0;
        // Averaging equal values can change the last bit: three results of 0.1 average to slightly
        // more than 0.1. Such a round would no longer tie with another round of 0.1 in the
        // Mann-Kendall count.
        bool allEqual = true;
        double first = 0;
        double smallestLimit = std::numeric_limits<double>::infinity();
        std::size_t j = i;
        for (; j < samples.size() && samples[j].date == date; ++j) {
            const HistoryRound& s = samples[j];
            if (s.detected) {
                if (count == 0)
                    first = s.ppb;
                else if (s.ppb != first)
                    allEqual = false;
                sum += s.ppb;
                ++count;
            } else {
                smallestLimit = std::min(smallestLimit, s.ppb);
            }
        }
        // Samples without a valid date form a group that is skipped here. Detected results of 4
        // and 6 beside a non-detect at 1 give a detected 5, since the limit is ignored once
        // anything is detected. Non-detects at 0.5 and 1 alone give a non-detect at 0.5.
        if (date.isValid()) {
            if (count > 0)
                rounds.push_back({date, allEqual ? first : sum / count, true});
            else
                rounds.push_back({date, smallestLimit, false});
        }
        i = j;
    }
    return rounds;
}

// s is the number of later-is-higher pairs less the number of later-is-lower pairs; varS is its
// variance when there is no trend.
struct MannKendall {
    std::int64_t s = 0;
    double varS = 0;
};

// S and its variance with the ties correction, over values in date order.
MannKendall MannKendallOf(const std::vector<double>& x)
{
    const std::size_t n = x.size();
    MannKendall mk;
    // Writing i + 1 < n rather than i < n - 1 keeps the unsigned count from wrapping when x is
    // empty. For 5, 3, 3, 1 five pairs fall and one ties, so S is -5.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double xi = x[i];
        std::int64_t s = 0;
        for (std::size_t j = i + 1; j < n; ++j)
            s += int(x[j] > xi) - int(x[j] < xi);
        mk.s += s;
    }
    std::vector<double> sorted = x;
    std::sort(sorted.begin(), sorted.end());
    double ties = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && sorted[j] == sorted[i])
            ++j;
        const double t = double(j - i);
        // A value that occurs once adds nothing, as t - 1 is 0. For 5, 3, 3, 1 the pair of 3s adds
        // 2 * 1 * 9 = 18, and the variance is (4 * 3 * 13 - 18) / 18, about 7.67.
        ties += t * (t - 1) * (2 * t + 5);
        i = j;
    }
    const double dn = double(n);
    mk.varS = (dn * (dn - 1) * (2 * dn + 5) - ties) / 18;
    return mk;
}

const boost::math::normal& StandardNormal()
{
    static const boost::math::normal normal;
    return normal;
}

double Z95()
{
    // The one-sided 95 % point, about 1.645, leaves 5 % beyond each end and so bounds a two-sided
    // 90 % interval.
    static const double z = boost::math::quantile(StandardNormal(), 0.95);
    return z;
}

// Rounds to the nearest whole number, a half to the even one.
double RoundHalfEven(double x)
{
    const double floor = std::floor(x);
    const double rest = x - floor;
    if (rest > 0.5)
        return floor + 1;
    if (rest < 0.5)
        return floor;
    // 2.5 gives 2 and 3.5 gives 4. The test is against 0 because fmod of a negative odd number is
    // -1, not 1.
    return std::fmod(floor, 2) == 0 ? floor : floor + 1;
}

// The values of the given 1-based ranks of v in ascending order, without sorting it all:
// selecting each rank in turn from what lies above the one before.
std::vector<double> ValuesAtRanks(std::vector<double>& v, std::vector<std::size_t> ranks)
{
    std::vector<std::size_t> order = ranks;
    std::sort(order.begin(), order.end());
    // A repeated rank would ask nth_element for a position before the start of its range, so each
    // is selected once. Ranks must lie between 1 and the size of v.
    order.erase(std::unique(order.begin(), order.end()), order.end());
    std::size_t from = 0;
    for (const std::size_t rank : order) {
        const std::size_t at = rank - 1;
        // Everything from this position on is now no smaller than the value placed here, so the
        // next rank can be sought to its right without disturbing the ones already placed. The
        // caller's v is left reordered.
        std::nth_element(v.begin() + std::ptrdiff_t(from), v.begin() + std::ptrdiff_t(at), v.end());
        from = at + 1;
    }
    std::vector<double> values;
    values.reserve(ranks.size());
    for (const std::size_t rank : ranks)
        values.push_back(v[rank - 1]);
    return values;
}

// Turns a distance in years from origin into a date, or nothing when it falls outside the years 1
// to 9999.
std::optional<QDate> DateAt(QDate origin, double years)
{
    const double days = years * DaysPerYear;
    // Tested before rounding, because llround has no usable result for an infinity, a NaN or a
    // number too large for its type.
    if (!std::isfinite(days) || std::fabs(days) > 4e6)
        return std::nullopt;
    const QDate date = origin.addDays(std::llround(days));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return std::nullopt;
    return date;
}

// Direction comes from the sign of S and strength from the confidence: above 0.95 is a plain
// trend, from 0.90 up to and including 0.95 a probable one. A weak rise is NoTrend however little
// the results scatter. A weak fall or an S of 0 is Stable if the coefficient of variation exists
// and is below 1, otherwise NoTrend.
TrendVerdict VerdictOf(const TrendStatistics& t)
{
    if (t.n < 4 || !t.mkS)
        return TrendVerdict::TooFewSamples;
    const double confidence = t.confidence.value_or(0);
    const bool steady = t.cov && *t.cov < 1;
    if (*t.mkS > 0) {
        if (confidence > 0.95)
            return TrendVerdict::Increasing;
        if (confidence >= 0.90)
            return TrendVerdict::ProbablyIncreasing;
        return TrendVerdict::NoTrend;
    }
    if (*t.mkS < 0) {
        if (confidence > 0.95)
            return TrendVerdict::Decreasing;
        if (confidence >= 0.90)
            return TrendVerdict::ProbablyDecreasing;
    }
    return steady ? TrendVerdict::Stable : TrendVerdict::NoTrend;
}

// Fills the Mann-Kendall figures from all rounds, detected or not.
void MannKendallOfRounds(const std::vector<HistoryRound>& rounds, TrendStatistics& t)
{
    if (rounds.size() < 2)
        return;
    // Every non-detect is one common value below every detected result.
    std::vector<double> x;
    x.reserve(rounds.size());
    for (const HistoryRound& r : rounds)
        x.push_back(r.detected ? r.ppb : -std::numeric_limits<double>::infinity());
    const MannKendall mk = MannKendallOf(x);
    const double s = double(mk.s);
    // S is moved one step towards 0 before scaling, the usual continuity correction. With S = -5
    // and a variance of 7.67, z is -4 / 2.77, about -1.44. When all values tie, S and the variance
    // are both 0 and z stays 0, which avoids dividing by zero.
    double z = 0;
    if (mk.s > 0 && mk.varS > 0)
        z = (s - 1) / std::sqrt(mk.varS);
    else if (mk.s < 0 && mk.varS > 0)
        z = (s + 1) / std::sqrt(mk.varS);
    const double n = double(rounds.size());
    t.mkS = s;
    t.mkVarS = mk.varS;
    t.mkZ = z;
    // One-sided, from the size of z alone, so it is never below 0.5; the direction has to be read
    // from S. A z of -1.44 gives about 0.93, a probable decrease, and a two-sided mkP of about
    // 0.15.
    t.confidence = boost::math::cdf(StandardNormal(), std::fabs(z));
    t.mkP = 2 * (1 - *t.confidence);
    t.mkTau = s / (n * (n - 1) / 2);
}

// Divides the sample standard deviation (over m - 1) by the mean. For 2, 4 and 6 that is 2 / 4 =
// 0.5.
void CoefficientOfVariation(const std::vector<HistoryRound>& detected, TrendStatistics& t)
{
    const std::size_t m = detected.size();
    if (m < 2)
        return;
    double sum = 0;
    for (const HistoryRound& r : detected)
        sum += r.ppb;
    const double mean = sum / double(m);
    double squares = 0;
    for (const HistoryRound& r : detected)
        squares += (r.ppb - mean) * (r.ppb - mean);
    t.cov = std::sqrt(squares / double(m - 1)) / mean;
}

// Takes the median of the slopes between all pairs of detected rounds. Two rounds on one date
// would divide by zero, so the dates must be distinct.
void SensSlope(const std::vector<HistoryRound>& detected, QDate origin, TrendStatistics& t)
{
    const std::size_t m = detected.size();
    if (m < 2)
        return;
    std::vector<double> years(m);
    std::vector<double> values(m);
    for (std::size_t i = 0; i < m; ++i) {
        years[i] = double(origin.daysTo(detected[i].date)) / DaysPerYear;
        values[i] = detected[i].ppb;
    }
    std::vector<double> slopes;
    slopes.reserve(m * (m - 1) / 2);
    for (std::size_t i = 0; i + 1 < m; ++i) {
        for (std::size_t j = i + 1; j < m; ++j)
            slopes.push_back((values[j] - values[i]) / (years[j] - years[i]));
    }
    const std::size_t count = slopes.size();
    // The interval's ranks lie about c / 2 either side of the middle. Five distinct values give 10
    // slopes, a variance of 16.67 and c of about 6.7, so low is rank 2 and high is rank 8 + 1 = 9.
    const double c = Z95() * std::sqrt(MannKendallOf(values).varS);
    const double big = double(count);
    // With few slopes the ranks can fall outside the list: two rounds give one slope and raw ranks
    // of 0 and 2, both held to 1.
    const auto held = [&](double rank) { return std::size_t(std::clamp(rank, 1.0, big)); };
    const std::size_t low = held(RoundHalfEven((big - c) / 2));
    const std::size_t high = held(RoundHalfEven((big + c) / 2) + 1);
    std::vector<std::size_t> ranks{low, high};
    if (count % 2 == 1) {
        ranks.push_back((count + 1) / 2);
    } else {
        ranks.push_back(count / 2);
        ranks.push_back(count / 2 + 1);
    }
    // The values come back in the order asked: low, high, then the one middle rank or the two to
    // average.
    const std::vector<double> at = ValuesAtRanks(slopes, ranks);
    t.senCi90Low = at[0];
    t.senCi90High = at[1];
    t.senSlopePpbPerYear = count % 2 == 1 ? at[2] : (at[2] + at[3]) / 2;
}

// Fits a least-squares line to ln(ppb) against years, from the highest detected round on, skipping
// non-detects. The decline rate k is the slope with its sign turned.
void FirstOrderDecline(const std::vector<HistoryRound>& rounds, QDate origin, double actionLevelPpb,
                       TrendStatistics& t)
{
    const std::optional<std::size_t> highest = HighestDetectedRound(rounds);
    if (!highest)
        return;
    std::vector<double> x;
    std::vector<double> y;
    for (std::size_t i = *highest; i < rounds.size(); ++i) {
        if (!rounds[i].detected)
            continue;
        x.push_back(double(origin.daysTo(rounds[i].date)) / DaysPerYear);
        y.push_back(std::log(rounds[i].ppb));
    }
    const std::size_t m = x.size();
    // The residual variance divides by m - 2, which would be 0 for two points.
    if (m < 3)
        return;
    double meanX = 0;
    double meanY = 0;
    for (std::size_t i = 0; i < m; ++i) {
        meanX += x[i];
        meanY += y[i];
    }
    meanX /= double(m);
    meanY /= double(m);
    double sxx = 0;
    double sxy = 0;
    for (std::size_t i = 0; i < m; ++i) {
        sxx += (x[i] - meanX) * (x[i] - meanX);
        sxy += (x[i] - meanX) * (y[i] - meanY);
    }
    const double slope = sxy / sxx;
    double sse = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const double residual = y[i] - meanY - slope * (x[i] - meanX);
        sse += residual * residual;
    }
    // Standard error of the slope; Student's t with m - 2 degrees of freedom widens it into the 90
    // % interval.
    const double se = std::sqrt(sse / double(m - 2) / sxx);
    const boost::math::students_t student(double(m - 2));
    const double spread = boost::math::quantile(student, 0.95) * se;
    t.fitRounds = int(m);
    t.kPointPerYear = -slope;
    t.kCi90Low = -slope - spread;
    t.kCi90High = -slope + spread;
    // A flat or rising fit has no half-life. A k of 0.5 per year gives about 1.39 years.
    if (-slope > 0)
        t.halfLifeYears = std::log(2.0) / -slope;

    // Written as a negation so that a NaN level also stops here. The decline figures above are
    // already stored and stay.
    if (!(actionLevelPpb > 0) || !std::isfinite(actionLevelPpb))
        return;
    // The fitted line passes through (meanX, meanY), so it meets the level gap / slope years from
    // meanX. A mean of ln 100, a level of 10 and a slope of -0.5 give -2.30 / -0.5, about 4.6
    // years after meanX.
    const double gap = std::log(actionLevelPpb) - meanY;
    if (slope < 0)
        t.actionLevelDate = DateAt(origin, meanX + gap / slope);
    // A bound that is not negative never reaches the level: its end lies beyond every date,
    // later when the level is below the fit's mean, earlier when above.
    const auto end = [&](double bound) {
        if (bound < 0)
            return meanX + gap / bound;
        if (gap < 0)
            return std::numeric_limits<double>::infinity();
        if (gap > 0)
            return -std::numeric_limits<double>::infinity();
        return std::numeric_limits<double>::quiet_NaN();
    };
    double earlier = end(slope - spread);
    double later = end(slope + spread);
    // When the level is above the fit's mean the crossing lies before meanX, and the steeper bound
    // crosses later than the shallower one, so the ends come out reversed. An infinite end becomes
    // no date in DateAt.
    if (earlier > later)
        std::swap(earlier, later);
    t.actionLevelDateCi90Low = DateAt(origin, earlier);
    t.actionLevelDateCi90High = DateAt(origin, later);
}

// A figure that came out as no number (from a result of 0 or less, say) does not exist.
void DropNonFinite(TrendStatistics& t)
{
    for (std::optional<double>* figure :
         {&t.mkS, &t.mkVarS, &t.mkZ, &t.mkP, &t.mkTau, &t.confidence, &t.cov, &t.senSlopePpbPerYear,
          &t.senCi90Low, &t.senCi90High, &t.kPointPerYear, &t.kCi90Low, &t.kCi90High,
          &t.halfLifeYears}) {
        if (*figure && !std::isfinite(**figure))
            figure->reset();
    }
}

} // namespace

std::vector<HistoryRound> RoundsOf(const MonitoringHistory& history, const QString& well,
                                   Contaminant contaminant)
{
    std::vector<HistoryRound> samples;
    for (const HistorySample& s : history) {
        if (s.contaminant == contaminant && s.well == well)
            samples.push_back({s.date, s.ppb, s.detected});
    }
    return MergeByDate(std::move(samples));
}

std::vector<HistorySeries> SeriesOf(const MonitoringHistory& history)
{
    std::vector<HistorySeries> series;
    // Slot 1 holds TBA and slot 0 the rest. Positions are stored rather than pointers, because
    // series may move its elements as it grows.
    QHash<QString, std::size_t> index[2];
    for (const HistorySample& s : history) {
        QHash<QString, std::size_t>& of = index[s.contaminant == Contaminant::Tba ? 1 : 0];
        auto found = of.constFind(s.well);
        if (found == of.constEnd()) {
            found = of.insert(s.well, series.size());
            series.push_back({s.well, s.contaminant, {}});
        }
        series[*found].rounds.push_back({s.date, s.ppb, s.detected});
    }
    // Merged only once all samples are in, since one date's samples need not be adjacent in the
    // history.
    for (HistorySeries& one : series)
        one.rounds = MergeByDate(std::move(one.rounds));
    return series;
}

std::optional<std::size_t> HighestDetectedRound(const std::vector<HistoryRound>& rounds)
{
    std::optional<std::size_t> highest;
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        // The strict comparison keeps the earliest of equal peaks, so the decline fit starts from
        // that one.
        if (rounds[i].detected && (!highest || rounds[i].ppb > rounds[*highest].ppb))
            highest = i;
    }
    return highest;
}

QString VerdictText(TrendVerdict verdict)
{
    switch (verdict) {
    case TrendVerdict::TooFewSamples:
        return QStringLiteral("too few samples");
    case TrendVerdict::Increasing:
        return QStringLiteral("increasing");
    case TrendVerdict::ProbablyIncreasing:
        return QStringLiteral("probably increasing");
    case TrendVerdict::NoTrend:
        return QStringLiteral("no trend");
    case TrendVerdict::Stable:
        return QStringLiteral("stable");
    case TrendVerdict::ProbablyDecreasing:
        return QStringLiteral("probably decreasing");
    case TrendVerdict::Decreasing:
        return QStringLiteral("decreasing");
    }
    return {};
}

// Runs the steps on rounds that must already be in date order. An empty list gives null figures,
// invalid dates and the verdict for too few samples.
TrendStatistics ComputeTrend(const std::vector<HistoryRound>& rounds, double actionLevelPpb)
{
    TrendStatistics t;
    t.n = int(rounds.size());
    std::vector<HistoryRound> detected;
    detected.reserve(rounds.size());
    for (const HistoryRound& r : rounds) {
        if (r.detected)
            detected.push_back(r);
    }
    t.detected = int(detected.size());
    if (!rounds.empty()) {
        t.firstDate = rounds.front().date;
        t.lastDate = rounds.back().date;
    }
    // The first round's date, even if it is a non-detect, is year 0 for both the slope and the
    // decline fit, and DateAt counts from it again.
    const QDate origin = t.firstDate;
    MannKendallOfRounds(rounds, t);
    CoefficientOfVariation(detected, t);
    SensSlope(detected, origin, t);
    FirstOrderDecline(rounds, origin, actionLevelPpb, t);
    // Has to precede VerdictOf, which would otherwise compare against a NaN or infinite
    // coefficient of variation.
    DropNonFinite(t);
    t.verdictKind = VerdictOf(t);
    t.verdict = VerdictText(t.verdictKind);
    return t;
}

} // namespace ombrelix::model
