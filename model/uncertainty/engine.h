#pragma once

// The uncertainty engine: a site's texts are read once (a RUN of them is the likely case), then
// each draw of the ranged inputs runs RUN's own arithmetic on numbers. A drawn value x stands
// for the text NumberText(x) typed into its box, so a draw computes exactly what Site::run
// computes for those texts.

#include "model/base/units.h"
#include "model/runmodel.h"
#include "model/site.h"
#include "model/uncertainty/ranges.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace ombrelix::model {

// The inputs a range can be given for, in the order they are drawn and listed.
enum class RangedInput {
    Velocity,
    Conductivity,
    Gradient,
    Porosity,
    DistanceFt,
    HighestPpb,
    RecentPpb
};
inline constexpr int kRangedInputCount = 7;

// "velocity", "conductivity", "gradient", "porosity", "distance_ft", "highest_ppb",
// "recent_ppb": the keys of the site file and of the command line's output.
QString InputKey(RangedInput input);
// The input's name in a sentence: "velocity", "hydraulic conductivity"...
QString InputName(RangedInput input);
// The box an input is typed into.
Field FieldOf(RangedInput input);
// The input's range in the ranges, or nothing.
const std::optional<InputRange>& RangeOf(const UncertaintyRanges& ranges, RangedInput input);
std::optional<InputRange>& RangeOf(UncertaintyRanges& ranges, RangedInput input);
// Whether the chosen option reads the input (Option 1 the velocity, Option 2 the other three).
bool OptionReads(bool option1, RangedInput input);
// The unit an input's range is entered in: its box's unit list for the two rates, else the
// box's own fixed unit ("ft/ft", "fraction", "ft", "ppb").
QString UnitOfInput(const SiteTexts& texts, RangedInput input);

// Each input's value as typed into its box (the number of its text).
using InputValues = std::array<double, kRangedInputCount>;

// Why a draw computes nothing: a box's rule refuses the drawn text (a zero porosity, a velocity
// calculated beyond the single range...), one of RUN's refusals, or a most recent result above
// the highest.
enum class DrawRefusal {
    Entry,
    VelocityZero,
    VelocityTooLow,
    VelocityTooHigh,
    NoVelocity,
    ActionLevel,
    PlumeTooLong,
    RecentAboveHighest,
};
inline constexpr int kDrawRefusalCount = 8;
// "entry", "velocity_zero", "velocity_too_low", "velocity_too_high", "no_velocity",
// "action_level", "plume_too_long", "recent_above_highest".
QString RefusalKey(DrawRefusal refusal);

// What one run of the inputs gives: the Results page's figures, as RUN shows them.
struct DrawOutcome {
    std::optional<DrawRefusal> refusal;
    int lengthFt = 0;
    int widthFt = 0;
    std::optional<QDate> expiration;    // nothing when refused or when the date step failed
    std::optional<int> yearsLeftTenths; // the years left RUN shows, in tenths

    bool operator==(const DrawOutcome&) const = default;
};

// An uncertainty run that cannot start: a box's text its rule refuses (the field and RUN's
// message for it), or a range that does not fit its box's value.
struct UncertaintyRefusal {
    std::optional<Field> field;
    std::optional<RangedInput> input;
    QString message;
};

// Whether the ranges fit the boxes' values (low <= likely <= high, low > 0 for the velocity,
// the conductivity and the porosity, no low below 0, a number of draws from 1 to MaxDraws);
// only the ranges of the inputs the option reads are checked.
std::optional<UncertaintyRefusal> CheckRanges(const UncertaintyRanges& ranges, bool option1,
                                              const InputValues& likely);
inline constexpr int MaxDraws = MaxUncertaintyDraws;

// A velocity's or conductivity's range given in one rate unit, in another: the same rates,
// written to 15 significant digits as the boxes write numbers (the unit list changed).
InputRange ConvertRange(const InputRange& range, RateUnit from, RateUnit to);

class UncertaintyEngine {
public:
    // Reads the site's texts as a site file's are opened (filled, then RUN on today): a RUN
    // refused at one of its boxes, or a range that does not fit, refuses.
    static std::variant<UncertaintyEngine, UncertaintyRefusal>
    prepare(const SiteTexts& texts, const QLocale& locale, ActionLevelValues levels, QDate today,
            const UncertaintyRanges& ranges);

    const InputValues& likely() const { return m_likely; }
    const UncertaintyRanges& ranges() const { return m_ranges; }
    // The inputs the option reads whose range is not fixed (low < high), in input order.
    const std::vector<RangedInput>& ranged() const { return m_ranged; }
    // The RUN of the site's own texts.
    const RunResult& likelyRun() const { return m_likelyRun; }
    // The unit of an input's range: the list's text for the velocity and the conductivity.
    QString unitOf(RangedInput input) const;
    QDate today() const { return m_today; }

    // RUN on the values typed; each value stands for NumberText of it in its box.
    DrawOutcome evaluate(const InputValues& typed) const;

    // Latin-hypercube draws: for each ranged input one stratum of (0, 1) per draw, shuffled,
    // through its triangular distribution on (low, likely, high) (in logarithms for the
    // velocity and the conductivity). The same on every platform for the same seed.
    std::vector<InputValues> draws(int count, std::uint64_t seed) const;

private:
    UncertaintyEngine() = default;

    // The numbers a box's rule stores for a typed value; refused when the rule refuses.
    struct Stored {
        bool refused = false;
        double vel1CmSec = 0;
        Value vel2CmSec;
        double distanceCm = 0;
        float peak = 0, recent = 0;
    };

    SiteTexts m_texts;
    QLocale m_locale;
    ActionLevelValues m_levels;
    QDate m_today;
    UncertaintyRanges m_ranges;
    InputValues m_likely{};
    std::vector<RangedInput> m_ranged;
    RunResult m_likelyRun;
    RunDates m_dates;
    RateUnit m_velocityUnit = RateUnit::FtPerDay;
    RateUnit m_conductivityUnit = RateUnit::FtPerDay;
};

// An order statistic of sorted values: P_q is the one of 1-based rank 1 + round(q (n - 1)).
template <typename T> struct Band {
    T p5{}, p50{}, p95{}, min{}, max{};
};
// Smallest and largest among the corners, and the corner that gives each (bit i set: the i-th
// ranged input at its high value).
template <typename T> struct Extremes {
    T min{}, max{};
    std::uint32_t minCorner = 0, maxCorner = 0;
};

// One input at its low and at its high value, the others at their likely values.
struct TornadoBar {
    RangedInput input;
    InputRange range;
    DrawOutcome atLow, atHigh;
    // |expiration at high - expiration at low| in days; nothing when an end has no date.
    std::optional<qint64> swingDays;
};

struct UncertaintyResult {
    int draws = 0;
    std::uint64_t seed = 0;
    std::vector<RangedInput> ranged;
    DrawOutcome likely;
    int refusedDraws = 0;
    std::array<int, kDrawRefusalCount> refusedBy{};
    int undatedDraws = 0; // accepted, but the date step failed: not among the dates
    // Over the accepted draws (the dates over the dated ones); nothing when there are none.
    std::optional<Band<int>> lengthFt, widthFt, yearsLeftTenths;
    std::optional<Band<QDate>> expiration;
    // The accepted draws' lengths and the dated ones' expirations (Julian days), sorted.
    std::vector<int> lengths;
    std::vector<qint64> expirationDays;

    int cornerRuns = 0;
    int refusedCorners = 0;
    std::optional<Extremes<int>> cornerLength, cornerWidth, cornerYearsLeftTenths;
    std::optional<Extremes<QDate>> cornerExpiration;

    // Sorted by the swing of the expiration date, largest first; an end without a date last.
    std::vector<TornadoBar> tornado;
};

// The 1-based rank of P_q among n sorted values: 1 + round(q (n - 1)), halves away from zero.
qsizetype PercentileRank(double q, qsizetype n);

// The band of `draws` draws from `seed`, the corners and the tornado.
UncertaintyResult RunUncertainty(const UncertaintyEngine& engine, int draws, std::uint64_t seed);
// The same with the draws and the seed of the engine's ranges.
UncertaintyResult RunUncertainty(const UncertaintyEngine& engine);

} // namespace ombrelix::model
