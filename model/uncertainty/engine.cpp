/*
 * Shows how a site's result spreads when some of its inputs are given as ranges instead of single
 * values. UncertaintyEngine::prepare runs the site once, checks the ranges against the box values
 * and yields an engine; evaluate then takes one set of inputs through the model steps, and draws
 * makes stratified random sets of them. RunUncertainty feeds evaluate with the likely values, the
 * draws, all combinations of range ends and each range on its own, and gathers bands, extremes and
 * a ranking. An engine has to come from prepare, since the other methods read what it stores.
 * Results depend on inputs and seed only, so a run can be repeated.
 */
#include "model/uncertainty/engine.h"

#include "model/base/units.h"
#include "model/plume/plume.h"
#include "model/text/textnumbers.h"
#include "model/uncertainty/typednumbers.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace ombrelix::model {

namespace {

// This order carries through to m_ranged, and with it to the use of random numbers in draws, the
// bits of a corner and the order of equal tornado bars. Reordering it changes the draws that a
// given seed produces. The enumerators also serve as indexes into InputValues.
constexpr RangedInput kInputs[] = {RangedInput::Velocity,   RangedInput::Conductivity,
                                   RangedInput::Gradient,   RangedInput::Porosity,
                                   RangedInput::DistanceFt, RangedInput::HighestPpb,
                                   RangedInput::RecentPpb};

// The logarithm needs a low end above zero, which CheckRanges demands of these two inputs.
bool DrawnInLogs(RangedInput input)
{
    return input == RangedInput::Velocity || input == RangedInput::Conductivity;
}

// The generator's 53 high bits as a number strictly between 0 and 1. The standard
// distributions may differ between libraries; this mapping is the same everywhere.
double OpenUnit(std::mt19937_64& rng)
{
    return (double(rng() >> 11) + 0.5) * 0x1p-53;
}

// A whole number from 0 to n - 1, every one equally likely (the remainder of a draw below the
// largest multiple of n), again the same everywhere.
std::uint64_t Below(std::mt19937_64& rng, std::uint64_t n)
{
    // n must not be 0. With draws of only 0 to 255 and n = 10 the limit would be 250: values from
    // 250 up are drawn again, as they would otherwise make the remainders 0 to 5 more frequent.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t r = rng();
    while (r >= limit)
        r = rng();
    return r % n;
}

// The inverse of the triangular distribution's CDF on (a, c, b), a < b.
double Triangular(double u, double a, double c, double b)
{
    // fc is the share of probability below the peak c, and it picks the rising or the falling
    // side. For a = 0, c = 2, b = 10 it is 0.2: u = 0.05 gives 0 + sqrt(0.05 * 10 * 2) = 1, and u
    // = 0.2 gives 10 - sqrt(0.8 * 10 * 8) = 2, the peak itself. The peak may coincide with either
    // end.
    const double fc = (c - a) / (b - a);
    if (u < fc)
        return a + std::sqrt(u * (b - a) * (c - a));
    return b - std::sqrt((1 - u) * (b - a) * (b - c));
}

double DrawFrom(double u, const InputRange& range, double likely, bool logs)
{
    // In logs, equal ratios weigh the same: a range of 1 to 100 with likely value 10 has its
    // median at 10, where the plain triangle has it at about 33.
    double x =
        logs ? std::exp(Triangular(u, std::log(range.low), std::log(likely), std::log(range.high)))
             : Triangular(u, range.low, likely, range.high);
    // The exponential may leave the range by a rounding.
    return std::clamp(x, range.low, range.high);
}

// Told apart by message text, so this has to keep step with the messages the model gives; any text
// other than these two counts as too high.
DrawRefusal RefusalOfVelocity(const RunMessage& message)
{
    if (message.text == ZeroVelocityMessage())
        return DrawRefusal::VelocityZero;
    if (message.text == LowVelocityMessage())
        return DrawRefusal::VelocityTooLow;
    return DrawRefusal::VelocityTooHigh;
}

std::optional<int> YearsLeftTenths(QDate today, QDate expiration)
{
    // As ShowExpiration writes them; dates span under 4 million days.
    const std::optional<std::int64_t> tenths =
        RoundHalfEven(double(today.daysTo(expiration)) / 36.5);
    return int(*tenths);
}

// The vector must be sorted in ascending order and not empty. Each percentile is an element of it,
// not a value between two, so the band holds results that really occurred. PercentileRank counts
// from 1, hence the - 1.
template <typename T> Band<T> BandOf(const std::vector<T>& sorted)
{
    const qsizetype n = qsizetype(sorted.size());
    const auto at = [&](double q) { return sorted[std::size_t(PercentileRank(q, n) - 1)]; };
    return {at(0.05), at(0.5), at(0.95), sorted.front(), sorted.back()};
}

// The first value sets both ends. After that only a strictly smaller or larger one replaces them,
// so among equal results the lowest corner number stays.
template <typename T> void Consider(std::optional<Extremes<T>>& e, T value, std::uint32_t corner)
{
    if (!e) {
        e = Extremes<T>{value, value, corner, corner};
        return;
    }
    if (value < e->min) {
        e->min = value;
        e->minCorner = corner;
    }
    if (value > e->max) {
        e->max = value;
        e->maxCorner = corner;
    }
}

} // namespace

// Fixed keys, independent of the locale. The last enumerator leaves the switch for the final
// return, and the lookups below are built the same way; a new input has to be added to each of
// them or it is taken for the recent result.
QString InputKey(RangedInput input)
{
    switch (input) {
    case RangedInput::Velocity:
        return QStringLiteral("velocity");
    case RangedInput::Conductivity:
        return QStringLiteral("conductivity");
    case RangedInput::Gradient:
        return QStringLiteral("gradient");
    case RangedInput::Porosity:
        return QStringLiteral("porosity");
    case RangedInput::DistanceFt:
        return QStringLiteral("distance_ft");
    case RangedInput::HighestPpb:
        return QStringLiteral("highest_ppb");
    case RangedInput::RecentPpb:
        break;
    }
    return QStringLiteral("recent_ppb");
}

// Written to stand inside a sentence, as in CheckRanges' "The low %1 must be greater than zero."
QString InputName(RangedInput input)
{
    switch (input) {
    case RangedInput::Velocity:
        return QStringLiteral("ground water velocity");
    case RangedInput::Conductivity:
        return QStringLiteral("hydraulic conductivity");
    case RangedInput::Gradient:
        return QStringLiteral("hydraulic gradient");
    case RangedInput::Porosity:
        return QStringLiteral("porosity");
    case RangedInput::DistanceFt:
        return QStringLiteral("distance from the source");
    case RangedInput::HighestPpb:
        return QStringLiteral("highest historical level");
    case RangedInput::RecentPpb:
        break;
    }
    return QStringLiteral("most recent result");
}

// Ties an input to its box: prepare reads the box's text through this, and CheckRanges names the
// box to correct.
Field FieldOf(RangedInput input)
{
    switch (input) {
    case RangedInput::Velocity:
        return Field::Velocity;
    case RangedInput::Conductivity:
        return Field::Conductivity;
    case RangedInput::Gradient:
        return Field::Gradient;
    case RangedInput::Porosity:
        return Field::Porosity;
    case RangedInput::DistanceFt:
        return Field::Distance;
    case RangedInput::HighestPpb:
        return Field::Highest;
    case RangedInput::RecentPpb:
        break;
    }
    return Field::Recent;
}

// The reference points into ranges, so it lasts only as long as that object.
std::optional<InputRange>& RangeOf(UncertaintyRanges& ranges, RangedInput input)
{
    switch (input) {
    case RangedInput::Velocity:
        return ranges.velocity;
    case RangedInput::Conductivity:
        return ranges.conductivity;
    case RangedInput::Gradient:
        return ranges.gradient;
    case RangedInput::Porosity:
        return ranges.porosity;
    case RangedInput::DistanceFt:
        return ranges.distanceFt;
    case RangedInput::HighestPpb:
        return ranges.highestPpb;
    case RangedInput::RecentPpb:
        break;
    }
    return ranges.recentPpb;
}

const std::optional<InputRange>& RangeOf(const UncertaintyRanges& ranges, RangedInput input)
{
    // Casting const away is harmless here because the other overload only selects a member and
    // writes nothing; the result is const again.
    return RangeOf(const_cast<UncertaintyRanges&>(ranges), input);
}

// Option 1 takes the velocity as entered, the other option derives it from conductivity, gradient
// and porosity. Distance and the two levels are read under both. A range on an input that is not
// read is neither checked nor drawn.
bool OptionReads(bool option1, RangedInput input)
{
    switch (input) {
    case RangedInput::Velocity:
        return option1;
    case RangedInput::Conductivity:
    case RangedInput::Gradient:
    case RangedInput::Porosity:
        return !option1;
    default:
        return true;
    }
}

// Only the two rates have a unit chosen by the user; the others are fixed.
QString UnitOfInput(const SiteTexts& texts, RangedInput input)
{
    switch (input) {
    case RangedInput::Velocity:
        return texts.velocityUnit.text();
    case RangedInput::Conductivity:
        return texts.conductivityUnit.text();
    case RangedInput::Gradient:
        return QStringLiteral("ft/ft");
    case RangedInput::Porosity:
        return QStringLiteral("fraction");
    case RangedInput::DistanceFt:
        return QStringLiteral("ft");
    default:
        break;
    }
    return QStringLiteral("ppb");
}

QString RefusalKey(DrawRefusal refusal)
{
    switch (refusal) {
    case DrawRefusal::Entry:
        return QStringLiteral("entry");
    case DrawRefusal::VelocityZero:
        return QStringLiteral("velocity_zero");
    case DrawRefusal::VelocityTooLow:
        return QStringLiteral("velocity_too_low");
    case DrawRefusal::VelocityTooHigh:
        return QStringLiteral("velocity_too_high");
    case DrawRefusal::NoVelocity:
        return QStringLiteral("no_velocity");
    case DrawRefusal::ActionLevel:
        return QStringLiteral("action_level");
    case DrawRefusal::PlumeTooLong:
        return QStringLiteral("plume_too_long");
    case DrawRefusal::RecentAboveHighest:
        break;
    }
    return QStringLiteral("recent_above_highest");
}

std::optional<UncertaintyRefusal> CheckRanges(const UncertaintyRanges& ranges, bool option1,
                                              const InputValues& likely)
{
    const QLocale c = QLocale::c();
    // The first broken rule in the order of kInputs is the one reported, and the number of draws
    // is checked last.
    for (RangedInput input : kInputs) {
        const std::optional<InputRange>& range = RangeOf(ranges, input);
        if (!range || !OptionReads(option1, input))
            continue;
        const QString name = InputName(input);
        const double value = likely[std::size_t(input)];
        const auto refuse = [&](QString message) {
            return UncertaintyRefusal{FieldOf(input), input, std::move(message)};
        };
        // Must come before the comparisons below: those with a NaN are false, so a NaN end would
        // pass the tests that follow for gradient, distance and levels.
        if (!std::isfinite(range->low) || !std::isfinite(range->high))
            return refuse(QStringLiteral("The range of the %1 must be two numbers.").arg(name));
        // Velocity and conductivity are drawn in logs and porosity is a divisor, so none of them
        // may reach zero. The other inputs may start at zero.
        const bool positive = input == RangedInput::Velocity ||
                              input == RangedInput::Conductivity || input == RangedInput::Porosity;
        if (positive && !(range->low > 0))
            return refuse(QStringLiteral("The low %1 must be greater than zero.").arg(name));
        if (range->low < 0)
            return refuse(QStringLiteral("The low %1 cannot be negative.").arg(name));
        // With the test on the high end this gives low <= value <= high, which puts the peak
        // inside the triangle and the ends in order. For a box value of 5, a range of 6 to 8 is
        // refused here and one of 2 to 4 below.
        if (range->low > value)
            return refuse(QStringLiteral("The low %1 must not be greater than its box's value, %2.")
                              .arg(name, NumberText(value, c)));
        if (range->high < value)
            return refuse(QStringLiteral("The high %1 must not be less than its box's value, %2.")
                              .arg(name, NumberText(value, c)));
    }
    if (ranges.draws < 1 || ranges.draws > MaxDraws)
        return UncertaintyRefusal{
            // No box and no input belong to this refusal, so both are left empty.
            std::nullopt, std::nullopt,
            QStringLiteral("The number of draws must be from 1 to %1.").arg(MaxDraws)};
    return std::nullopt;
}

InputRange ConvertRange(const InputRange& range, RateUnit from, RateUnit to)
{
    // The size of one target unit in cm/s. Each end is taken to cm/s in its old unit and divided
    // by this.
    const double perUnit = Vel1CmPerSec(1.0, to);
    const auto convert = [&](double v) { return WrittenAndRead(Vel1CmPerSec(v, from) / perUnit); };
    return {convert(range.low), convert(range.high)};
}

std::variant<UncertaintyEngine, UncertaintyRefusal>
UncertaintyEngine::prepare(const SiteTexts& texts, const QLocale& locale, ActionLevelValues levels,
                           QDate today, const UncertaintyRanges& ranges)
{
    UncertaintyEngine e;
    FilledSite filled = Site::filled(texts, locale, levels);
    e.m_likelyRun = filled.site.run(today);
    const RunOutcome& outcome = e.m_likelyRun.outcome;
    // Only an unreadable entry stops here. After other refusals, such as a plume that is too long,
    // the engine is still made, because other values within the ranges may well run.
    if (outcome.refusal == Refusal::Entry)
        return UncertaintyRefusal{outcome.bringForward, std::nullopt,
                                  outcome.messages.empty() ? QString()
                                                           : outcome.messages.front().text};
    for (RangedInput input : kInputs) {
        const QString text = texts.text(FieldOf(input));
        // The same absolute value that evaluate takes, so the ranges are compared with what the
        // model works on. A text that is no number counts as 0.
        e.m_likely[std::size_t(input)] =
            IsNumberText(text, locale) ? std::fabs(TextToNumber(text, locale)) : 0.0;
    }
    // Needs m_likely filled in, and comes before anything else is stored, so a refused range
    // yields no engine.
    if (std::optional<UncertaintyRefusal> refused = CheckRanges(ranges, texts.option1, e.m_likely))
        return *refused;

    // The texts as the site holds them after the run, not those the caller passed.
    e.m_texts = filled.site.texts();
    e.m_locale = locale;
    e.m_levels = levels;
    e.m_today = today;
    e.m_ranges = ranges;
    for (RangedInput input : kInputs) {
        const std::optional<InputRange>& range = RangeOf(ranges, input);
        // A range whose ends are equal can only hold the box's value, so the input stays at its
        // likely value. Letting it through would divide by zero in Triangular and double the
        // corners for nothing.
        if (range && OptionReads(texts.option1, input) && range->low < range->high)
            e.m_ranged.push_back(input);
    }
    // The run read and checked these; they hold one of the lists' entries.
    e.m_velocityUnit = RateUnitFromIndex(e.m_texts.velocityUnit.index).value_or(RateUnit::FtPerDay);
    e.m_conductivityUnit =
        RateUnitFromIndex(e.m_texts.conductivityUnit.index).value_or(RateUnit::FtPerDay);
    // Read once here, since they are the same for every draw. Either may be empty.
    e.m_dates = {ReadDate(e.m_texts.highestDate, locale), ReadDate(e.m_texts.recentDate, locale)};
    return e;
}

QString UncertaintyEngine::unitOf(RangedInput input) const
{
    return UnitOfInput(m_texts, input);
}

DrawOutcome UncertaintyEngine::evaluate(const InputValues& typed) const
{
    DrawOutcome out;
    // Returns out with the reason set and the results still at their defaults.
    const auto refuse = [&](DrawRefusal why) {
        out.refusal = why;
        return out;
    };
    // Each box's rule on the text of its value: the absolute value's text, then the number the
    // rule stores (see the leave rules and the Option 2 calculation).
    const auto at = [&](RangedInput input) { return std::fabs(typed[std::size_t(input)]); };
    // A new state for each call, so one draw leaves nothing behind for the next.
    ModelState s;
    s.MtbeActionLevel = Value::real(m_levels.mtbe);
    s.TbaActionLevel = Value::real(m_levels.tba);
    if (m_texts.option1) {
        s.Vel1CmSec =
            Value::real(Vel1CmPerSec(WrittenAndRead(at(RangedInput::Velocity)), m_velocityUnit));
    } else {
        // The conductivity's box is rewritten in scientific form when left.
        const float conductivity = ScientificSingle(WrittenAndRead(at(RangedInput::Conductivity)));
        const float gradient = WrittenAndReadSingle(at(RangedInput::Gradient));
        // A porosity above 1 is read as a percentage.
        const double p = WrittenAndRead(at(RangedInput::Porosity));
        // 25 becomes 0.25, while exactly 1 stays 1. The division comes before the narrowing to
        // single.
        const float porosity = WrittenAndReadSingle(p > 1 ? p / 100 : p);
        // A number that is finite as a double may overflow a single, and a tiny porosity may
        // shrink to 0 in one, so the singles themselves are tested.
        if (!std::isfinite(conductivity) || !std::isfinite(gradient) || !std::isfinite(porosity) ||
            porosity == 0.0f)
            return refuse(DrawRefusal::Entry);
        const std::optional<float> seepage = SeepageVelocity(conductivity, gradient, porosity);
        if (!seepage)
            return refuse(DrawRefusal::Entry);
        s.Vel2CmSec = Vel2CmPerSec(*seepage, m_conductivityUnit);
    }
    // Set under both options, because the velocity has been filled in directly above.
    s.VelocityReady = Value::whole16(1);
    double feet = WrittenAndRead(at(RangedInput::DistanceFt));
    // The product is tested, not the feet alone: a finite distance can still overflow when turned
    // into centimetres.
    if (!std::isfinite(feet * CmPerFoot))
        return refuse(DrawRefusal::Entry);
    if (feet == 0)
        feet = 1; // the box's rule puts a zero distance back to 1
    s.DistanceCm = Value::real(feet * CmPerFoot);
    const float peak = WrittenAndReadSingle(at(RangedInput::HighestPpb));
    const float recent = WrittenAndReadSingle(at(RangedInput::RecentPpb));
    if (!std::isfinite(peak) || !std::isfinite(recent))
        return refuse(DrawRefusal::Entry);
    // Compared as the singles that are stored; equal levels pass. When both levels have ranges
    // that overlap, independent draws can cross, and such draws end here.
    if (recent > peak)
        return refuse(DrawRefusal::RecentAboveHighest);
    s.PeakConc = Value::single(peak);
    s.RecentConc = Value::single(recent);

    // The steps leave their results in s, which is read below once no refusal is reported.
    const RunSteps steps = RunModelSteps(s, m_texts.option1, m_texts.contaminant, m_dates);
    if (steps.refusal) {
        switch (*steps.refusal) {
        case Refusal::Velocity:
            // Relies on RunModelSteps giving a message with every velocity refusal.
            return refuse(RefusalOfVelocity(*steps.velocityMessage));
        case Refusal::NoVelocity:
            return refuse(DrawRefusal::NoVelocity);
        case Refusal::ActionLevel:
            return refuse(DrawRefusal::ActionLevel);
        case Refusal::PlumeTooLong:
            return refuse(DrawRefusal::PlumeTooLong);
        case Refusal::Entry:
            return refuse(DrawRefusal::Entry);
        }
    }
    out.lengthFt = s.PlumeLength;
    out.widthFt = s.PlumeWidth;
    out.expiration = s.Expiration.toDate();
    // Both are set or neither is; RunUncertainty reads the tenths without a test once there is a
    // date.
    if (out.expiration)
        out.yearsLeftTenths = YearsLeftTenths(m_today, *out.expiration);
    return out;
}

std::vector<InputValues> UncertaintyEngine::draws(int count, std::uint64_t seed) const
{
    if (count < 1)
        return {};
    // Every set starts as the likely values, so inputs without a range keep them.
    std::vector<InputValues> out(std::size_t(count), m_likely);
    // One generator serves all inputs in turn. The same seed, count and ranges repeat the draws,
    // while adding a range also changes the numbers of the inputs after it.
    std::mt19937_64 rng(seed);
    std::vector<std::uint32_t> strata(static_cast<std::size_t>(count));
    for (RangedInput input : m_ranged) {
        // Latin hypercube sampling: the probability scale is cut into count equal strata and each
        // draw gets one. Shuffling anew for each input keeps the inputs from rising together.
        std::iota(strata.begin(), strata.end(), 0u);
        // Fisher and Yates's shuffle with the portable whole numbers above.
        for (std::size_t i = strata.size() - 1; i > 0; --i)
            std::swap(strata[i], strata[std::size_t(Below(rng, i + 1))]);
        const InputRange& range = *RangeOf(m_ranges, input);
        const double likely = m_likely[std::size_t(input)];
        for (std::size_t i = 0; i < strata.size(); ++i) {
            // A random place within the draw's own stratum: with 4 draws, stratum 2 and a unit
            // draw of 0.5, u is 2.5 / 4 = 0.625. The strata cover the whole range even when draws
            // are few.
            const double u = (double(strata[i]) + OpenUnit(rng)) / double(count);
            out[i][std::size_t(input)] = DrawFrom(u, range, likely, DrawnInLogs(input));
        }
    }
    return out;
}

qsizetype PercentileRank(double q, qsizetype n)
{
    // Counted from 1, and within 1 to n for q from 0 to 1 and n of at least 1. With n = 1000, q =
    // 0.05 gives 49.95, rounded to 50, so rank 51. Halves round up: the median of 1000 values is
    // the 501st.
    return 1 + qsizetype(std::llround(q * double(n - 1)));
}

UncertaintyResult RunUncertainty(const UncertaintyEngine& engine, int draws, std::uint64_t seed)
{
    UncertaintyResult r;
    // A negative count becomes 0: no draws and empty bands, while the corners and the tornado are
    // still worked out.
    r.draws = std::max(draws, 0);
    r.seed = seed;
    r.ranged = engine.ranged();
    r.likely = engine.evaluate(engine.likely());

    std::vector<int> widths, tenths;
    r.lengths.reserve(std::size_t(r.draws));
    r.expirationDays.reserve(std::size_t(r.draws));
    for (const InputValues& draw : engine.draws(r.draws, seed)) {
        const DrawOutcome o = engine.evaluate(draw);
        // A refused draw is counted by reason and adds nothing to the bands, which therefore
        // describe accepted draws only.
        if (o.refusal) {
            ++r.refusedDraws;
            ++r.refusedBy[std::size_t(*o.refusal)];
            continue;
        }
        r.lengths.push_back(o.lengthFt);
        widths.push_back(o.widthFt);
        // Without an expiration the length and width still count, so the date bands may rest on
        // fewer draws than the size bands.
        if (!o.expiration) {
            ++r.undatedDraws;
            continue;
        }
        // Day numbers instead of dates, so they sort and pass through BandOf as whole numbers;
        // they are turned back into dates below.
        r.expirationDays.push_back(o.expiration->toJulianDay());
        tenths.push_back(*o.yearsLeftTenths);
    }
    // BandOf needs sorted input. Each list is sorted by itself, so equal positions in two lists no
    // longer belong to the same draw.
    std::sort(r.lengths.begin(), r.lengths.end());
    std::sort(widths.begin(), widths.end());
    std::sort(tenths.begin(), tenths.end());
    std::sort(r.expirationDays.begin(), r.expirationDays.end());
    // This guards the widths too, which have as many entries as the lengths; the tenths likewise
    // match the expiration days.
    if (!r.lengths.empty()) {
        r.lengthFt = BandOf(r.lengths);
        r.widthFt = BandOf(widths);
    }
    if (!r.expirationDays.empty()) {
        r.yearsLeftTenths = BandOf(tenths);
        const Band<qint64> days = BandOf(r.expirationDays);
        const auto date = [](qint64 jd) { return QDate::fromJulianDay(jd); };
        r.expiration = Band<QDate>{date(days.p5), date(days.p50), date(days.p95), date(days.min),
                                   date(days.max)};
    }

    // The corners: bit i of a corner puts the i-th ranged input at its high value.
    const std::vector<RangedInput>& ranged = engine.ranged();
    // At most six inputs are read under one option, so there are at most 64 corners. With no
    // ranges there is one, the likely values themselves.
    r.cornerRuns = 1 << ranged.size();
    for (std::uint32_t corner = 0; corner < std::uint32_t(r.cornerRuns); ++corner) {
        InputValues typed = engine.likely();
        for (std::size_t i = 0; i < ranged.size(); ++i) {
            const InputRange& range = *RangeOf(engine.ranges(), ranged[i]);
            // Corner 5 is binary 101: the first and third ranged inputs are high, the second low.
            typed[std::size_t(ranged[i])] = (corner >> i & 1) ? range.high : range.low;
        }
        const DrawOutcome o = engine.evaluate(typed);
        // The extremes are taken over the accepted corners only, and stay empty if every corner is
        // refused.
        if (o.refusal) {
            ++r.refusedCorners;
            continue;
        }
        Consider(r.cornerLength, o.lengthFt, corner);
        Consider(r.cornerWidth, o.widthFt, corner);
        if (o.expiration) {
            Consider(r.cornerExpiration, *o.expiration, corner);
            Consider(r.cornerYearsLeftTenths, *o.yearsLeftTenths, corner);
        }
    }

    // One input at a time goes to its low and then its high end while the others keep their likely
    // values, so a bar shows the effect of that input alone.
    for (RangedInput input : ranged) {
        TornadoBar bar{input, *RangeOf(engine.ranges(), input), {}, {}, std::nullopt};
        InputValues typed = engine.likely();
        typed[std::size_t(input)] = bar.range.low;
        bar.atLow = engine.evaluate(typed);
        typed[std::size_t(input)] = bar.range.high;
        bar.atHigh = engine.evaluate(typed);
        // The absolute value is taken because a higher input may bring the date forward as well as
        // put it off. If either end has no date, there is no swing.
        if (bar.atLow.expiration && bar.atHigh.expiration)
            bar.swingDays = std::abs(bar.atLow.expiration->daysTo(*bar.atHigh.expiration));
        r.tornado.push_back(bar);
    }
    std::stable_sort(r.tornado.begin(), r.tornado.end(),
                     [](const TornadoBar& a, const TornadoBar& b) {
                         // Bars without a swing go last and count as equal to each other, which
                         // keeps the ordering consistent for the sort. Being stable, it leaves
                         // equal bars in the order of the inputs.
                         if (!a.swingDays || !b.swingDays)
                             return a.swingDays.has_value() && !b.swingDays.has_value();
                         return *a.swingDays > *b.swingDays;
                     });
    return r;
}

UncertaintyResult RunUncertainty(const UncertaintyEngine& engine)
{
    // Uses the count that prepare checked against MaxDraws; the overload above takes its count
    // from the caller and only raises negative ones to 0.
    return RunUncertainty(engine, engine.ranges().draws, engine.ranges().seed);
}

} // namespace ombrelix::model
