/*
 * Turns the velocities of the two input options into cm/s and into the text shown in a chosen
 * unit. Numbers run as Num, whose operators pick the precision of each result from the kinds of
 * its operands, so the order of the factors in a formula matters. ConvertVel1 works in double
 * throughout. CalculateVel2 goes through a cached computation that touches no state, and writes to
 * ModelState only when that reports no problem.
 */
#include "model/base/units.h"

#include "model/text/textnumbers.h"

#include <cmath>

namespace ombrelix::model {

namespace {

// A number that carries the precision its arithmetic runs in. A single meeting a whole
// number that fits 16 bits stays single; meeting a 32-bit whole number (86400, 31536000) or a
// decimal literal it becomes double. Whole numbers are exact in a double here.
struct Num {
    enum class Kind { Whole16, Whole32, Single, Double };
    Kind kind;
    double value;

    static Num Of(const Value& v)
    {
        switch (v.kind()) {
        case Value::Kind::Whole16:
            return {Kind::Whole16, v.toDouble()};
        case Value::Kind::Single:
            return {Kind::Single, v.toDouble()};
        default:
            return {Kind::Double, v.toDouble()};
        }
    }
};

Num Whole(std::int32_t v)
{
    // The size of a constant decides the precision around it: 100 and 365 fit 16 bits and leave a
    // single as single, while 86400 is above 32767 and lifts it to double.
    return {v >= INT16_MIN && v <= INT16_MAX ? Num::Kind::Whole16 : Num::Kind::Whole32, double(v)};
}

Num Lit(double v)
{
    return {Num::Kind::Double, v};
}

bool IsWhole(Num::Kind k)
{
    return k == Num::Kind::Whole16 || k == Num::Kind::Whole32;
}

// The kind of a product: whole with whole stays whole (the wider one), a single with a 16-bit
// whole or a single stays single, anything else is double.
Num::Kind ProductKind(Num::Kind a, Num::Kind b)
{
    using K = Num::Kind;
    if (a == K::Double || b == K::Double)
        return K::Double;
    if (IsWhole(a) && IsWhole(b))
        return (a == K::Whole32 || b == K::Whole32) ? K::Whole32 : K::Whole16;
    if ((a == K::Single && b == K::Whole32) || (a == K::Whole32 && b == K::Single))
        return K::Double;
    return K::Single;
}

// A quotient is single when both sides are singles or 16-bit wholes, else double.
Num::Kind QuotientKind(Num::Kind a, Num::Kind b)
{
    using K = Num::Kind;
    auto narrow = [](K k) { return k == K::Single || k == K::Whole16; };
    // Two 16-bit wholes also give a single, not a whole: 1 / 100 is 0.01 rounded to float. A
    // 32-bit whole on either side gives double.
    return narrow(a) && narrow(b) ? K::Single : K::Double;
}

Num Rounded(Num::Kind kind, double exact)
{
    if (kind == Num::Kind::Single)
        return {kind, double(static_cast<float>(exact))};
    return {kind, exact};
}

Num operator*(Num a, Num b)
{
    const Num::Kind k = ProductKind(a.kind, b.kind);
    // A single product of two floats is exact in double before it is rounded once to float.
    return Rounded(k, a.value * b.value);
}

Num operator/(Num a, Num b)
{
    const Num::Kind k = QuotientKind(a.kind, b.kind);
    // Rounding a quotient of two floats first to double and then to float gives the same result as
    // one float division, because a double carries more than twice a float's digits.
    return Rounded(k, a.value / b.value);
}

Value ToValue(Num n)
{
    if (n.kind == Num::Kind::Single)
        return Value::single(static_cast<float>(n.value));
    return Value::real(n.value);
}

// The cm/s value of a rate v given in a unit, the formulas in the order written.
Num ToCmPerSec(Num v, RateUnit unit)
{
    // The unit also settles the kind of the result for a single v: cm/sec and m/sec meet only 1 or
    // 100 and stay single, the other four meet 86400, 31536000 or 30.48 and end as double.
    switch (unit) {
    case RateUnit::FtPerDay:
        return (v / Whole(86400)) * Lit(CmPerFoot);
    case RateUnit::FtPerSec:
        return v * Lit(CmPerFoot);
    case RateUnit::FtPerYear:
        return (v * Lit(CmPerFoot)) / Whole(31536000);
    case RateUnit::CmPerSec:
        return v * Whole(1);
    case RateUnit::MPerSec:
        return v * Whole(100);
    case RateUnit::MPerDay:
        // For a single v the product with 100 is rounded to float before the division runs in
        // double, so dividing first could change the last digits.
        return (v * Whole(100)) / Whole(86400);
    }
    return v;
}

// One cell of the display table: a rate v in the conductivity's unit shown in another unit.
Num DisplayCell(Num V, RateUnit from, RateUnit to)
{
    using R = RateUnit;
    const Num d = Whole(86400);
    const Num y = Whole(31536000);
    const Num days = Whole(365);
    const Num cm = Lit(CmPerFoot);
    const Num m = Lit(0.3048);
    const Num hundred = Whole(100);
    const Num one = Whole(1);
    // The outer switch takes the unit V is in, the inner one the unit shown. The order of
    // operations decides where a single is rounded, so a rearranged formula that is equal on paper
    // can show other digits.
    switch (from) {
    case R::FtPerDay:
        switch (to) {
        case R::FtPerDay:
            // Multiplying by a 16-bit 1 changes neither the value nor the kind of a single or a
            // double, so a unit shown in itself gives V back.
            return V * one;
        case R::FtPerSec:
            return V / d;
        case R::FtPerYear:
            return V * days;
        case R::CmPerSec:
            return (V / d) * cm;
        case R::MPerSec:
            return (V / d) * m;
        case R::MPerDay:
            return V * m;
        }
        break;
    case R::FtPerSec:
        switch (to) {
        case R::FtPerDay:
            return V * d;
        case R::FtPerSec:
            return V * one;
        case R::FtPerYear:
            return (V * d) * days;
        case R::CmPerSec:
            return V * cm;
        case R::MPerSec:
            return (V * cm) / hundred;
        case R::MPerDay:
            return ((V * d) * cm) / hundred;
        }
        break;
    case R::FtPerYear:
        switch (to) {
        case R::FtPerDay:
            return V / days;
        case R::FtPerSec:
            return V / y;
        case R::FtPerYear:
            return V * one;
        case R::CmPerSec:
            return (V * cm) / y;
        case R::MPerSec:
            return (V * m) / y;
        case R::MPerDay:
            return (V * m) / days;
        }
        break;
    case R::CmPerSec:
        switch (to) {
        case R::FtPerDay:
            // 1 cm/sec is 86400 / 30.48, about 2834.65 ft/day.
            return (V * d) / cm;
        case R::FtPerSec:
            return V / cm;
        case R::FtPerYear:
            return ((V * d) * days) / cm;
        case R::CmPerSec:
            return V * one;
        case R::MPerSec:
            return V / hundred;
        case R::MPerDay:
            return (V * d) / hundred;
        }
        break;
    case R::MPerSec:
        switch (to) {
        case R::FtPerDay:
            return (V * d) / m;
        case R::FtPerSec:
            return V / m;
        case R::FtPerYear:
            return ((V * d) * days) / m;
        case R::CmPerSec:
            return V * hundred;
        case R::MPerSec:
            return V * one;
        case R::MPerDay:
            return V * d;
        }
        break;
    case R::MPerDay:
        switch (to) {
        case R::FtPerDay:
            return V / m;
        case R::FtPerSec:
            // The divisor is built first, 0.3048 x 86400 = 26334.72, so 1 m/day shows as about
            // 0.0000380 ft/sec after a single division.
            return V / (m * d);
        case R::FtPerYear:
            return (V * days) / m;
        case R::CmPerSec:
            return (V * hundred) / d;
        case R::MPerSec:
            return V / d;
        case R::MPerDay:
            return V * one;
        }
        break;
    }
    return V;
}

std::optional<float> SingleOf(const QString& text, const QLocale& locale)
{
    if (!IsNumberText(text, locale))
        return std::nullopt;
    const float v = TextToSingle(text, locale);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

QStringList RateUnitTexts()
{
    // Each text stands at the index of its RateUnit; a changed order here would make
    // RateUnitFromIndex return another unit than the one picked.
    return {QStringLiteral("ft/day"), QStringLiteral("ft/sec"), QStringLiteral("ft/yr"),
            QStringLiteral("cm/sec"), QStringLiteral("m/sec"),  QStringLiteral("m/day")};
}

std::optional<RateUnit> RateUnitFromIndex(int index)
{
    // The cast below has no check of its own, so this range must match the first and last number
    // of RateUnit.
    if (index < 0 || index > 5)
        return std::nullopt;
    return static_cast<RateUnit>(index);
}

double Vel1CmPerSec(double entered, RateUnit unit)
{
    // Lit makes the entry a double, so no step is rounded to float: 1 ft/yr gives 30.48 /
    // 31536000, about 9.67e-7.
    return ToCmPerSec(Lit(entered), unit).value;
}

std::optional<float> SeepageVelocity(float conductivity, float gradient, float porosity)
{
    // Each step is stored as a float: 10 x 0.01 is 0.1, and divided by 0.25 gives 0.4. The product
    // must fit by itself, so 1e30 x 1e10 yields nothing even with a porosity of 1e5.
    const float product = conductivity * gradient;
    const float seepage = product / porosity;
    // A zero porosity ends here too, since the quotient is then infinite or NaN.
    if (!std::isfinite(product) || !std::isfinite(seepage))
        return std::nullopt;
    return seepage;
}

Value Vel2CmPerSec(float seepage, RateUnit conductivityUnit)
{
    return ToValue(ToCmPerSec(Num::Of(Value::single(seepage)), conductivityUnit));
}

void ConvertVel1(ModelState& state, int vel1UnitIndex, const QLocale& locale)
{
    // The index is stored even when it is -1; then no unit is found, Vel1CmSec keeps its former
    // value, and VelocityReady is still set.
    state.Vel1UnitIndex = Value::whole16(static_cast<std::int16_t>(vel1UnitIndex));
    if (const std::optional<RateUnit> unit = RateUnitFromIndex(vel1UnitIndex)) {
        const Value& entered = state.Vel1Entered;
        const double v = entered.kind() == Value::Kind::Text
                             ? TextToNumber(entered.toText(), locale)
                             : entered.toDouble();
        state.Vel1CmSec = Value::real(Vel1CmPerSec(v, *unit));
    }
    state.VelocityReady = Value::whole16(1);
}

namespace {

// What the calculation makes of its texts and lists, before anything is stored.
struct Vel2Computed {
    Vel2Problem problem = Vel2Problem::None;
    float gradient = 0, porosity = 0, conductivity = 0, seepage = 0;
    std::optional<Value> vel2CmSec; // when the conductivity's list holds a unit
    std::optional<QString> grdwtrVel2Text;
};

Vel2Computed ComputeVel2(const QString& gradientText, const QString& porosityText,
                         const QString& conductivityText, int condUnitIndex, int vel2UnitIndex,
                         const QLocale& locale)
{
    Vel2Computed out;
    // The boxes are tried in the order gradient, porosity, conductivity, and the first that fails
    // is the one reported; the later ones are not read.
    const std::optional<float> gradient = SingleOf(gradientText, locale);
    if (!gradient) {
        out.problem = Vel2Problem::Gradient;
        return out;
    }
    const std::optional<float> porosity = SingleOf(porosityText, locale);
    // Zero is refused before the division, so it is reported as a porosity problem and not as an
    // overflow.
    if (!porosity || *porosity == 0.0f) {
        out.problem = Vel2Problem::Porosity;
        return out;
    }
    const std::optional<float> conductivity = SingleOf(conductivityText, locale);
    if (!conductivity) {
        out.problem = Vel2Problem::Conductivity;
        return out;
    }
    const std::optional<float> seepage = SeepageVelocity(*conductivity, *gradient, *porosity);
    if (!seepage) {
        out.problem = Vel2Problem::Overflow;
        return out;
    }
    out.gradient = *gradient;
    out.porosity = *porosity;
    out.conductivity = *conductivity;
    out.seepage = *seepage;
    if (const std::optional<RateUnit> unit = RateUnitFromIndex(condUnitIndex)) {
        const Value vel2CondUnits = Value::single(*seepage);
        out.vel2CmSec = Vel2CmPerSec(*seepage, *unit);
        out.grdwtrVel2Text = ShowVel2(vel2CondUnits, *unit, vel2UnitIndex, locale);
    }
    return out;
}

// The calculation runs on the same texts more than once in a row (filling a site, then RUN):
// the last one is kept, with everything it read.
const Vel2Computed& ComputeVel2Once(const QString& gradientText, const QString& porosityText,
                                    const QString& conductivityText, int condUnitIndex,
                                    int vel2UnitIndex, const QLocale& locale)
{
    // The arguments of ComputeVel2 are all kept here and compared below; one added there but not
    // here would let a stale result through.
    struct Last {
        QString gradient, porosity, conductivity;
        int condUnitIndex;
        int vel2UnitIndex;
        QLocale locale;
        Vel2Computed computed;
    };
    // There is one entry for each thread, so no lock is needed. The reference returned points into
    // it and holds its result only until a call on the same thread with other arguments.
    thread_local std::optional<Last> last;
    if (!last || last->gradient != gradientText || last->porosity != porosityText ||
        last->conductivity != conductivityText || last->condUnitIndex != condUnitIndex ||
        last->vel2UnitIndex != vel2UnitIndex || last->locale != locale)
        last = Last{gradientText,
                    porosityText,
                    conductivityText,
                    condUnitIndex,
                    vel2UnitIndex,
                    locale,
                    ComputeVel2(gradientText, porosityText, conductivityText, condUnitIndex,
                                vel2UnitIndex, locale)};
    return last->computed;
}

} // namespace

Vel2Outcome CalculateVel2(ModelState& state, const QString& gradientText,
                          const QString& porosityText, const QString& conductivityText,
                          int condUnitIndex, int vel2UnitIndex, const QLocale& locale)
{
    const Vel2Computed& computed = ComputeVel2Once(gradientText, porosityText, conductivityText,
                                                   condUnitIndex, vel2UnitIndex, locale);
    Vel2Outcome outcome;
    outcome.problem = computed.problem;
    if (computed.problem != Vel2Problem::None)
        return outcome;
    state.Gradient = Value::single(computed.gradient);
    state.Porosity = Value::single(computed.porosity);
    state.Conductivity = Value::single(computed.conductivity);
    state.Vel2CondUnits = Value::single(computed.seepage);
    state.CondUnitIndex = Value::whole16(static_cast<std::int16_t>(condUnitIndex));
    // Without a conductivity unit Vel2CmSec and the shown text stay as they were, though the
    // singles, the index and VelocityReady are stored.
    if (computed.vel2CmSec) {
        state.Vel2CmSec = *computed.vel2CmSec;
        outcome.grdwtrVel2Text = computed.grdwtrVel2Text;
    }
    state.VelocityReady = Value::whole16(1);
    return outcome;
}

std::optional<QString> ShowVel2(const Value& vel2CondUnits, RateUnit conductivityUnit,
                                int vel2UnitIndex, const QLocale& locale)
{
    const std::optional<RateUnit> shownIn = RateUnitFromIndex(vel2UnitIndex);
    if (!shownIn)
        return std::nullopt;
    // Num::Of takes over the kind of the stored value, so a single is converted in single
    // precision where the cell allows it.
    return ScientificText(DisplayCell(Num::Of(vel2CondUnits), conductivityUnit, *shownIn).value,
                          locale);
}

} // namespace ombrelix::model
