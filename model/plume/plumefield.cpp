#include "model/plume/plumefield.h"

#include "model/base/units.h"
#include "model/plume/plume.h"
#include "model/text/textnumbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ombrelix::model {

namespace {

// 4 aT / x, the factor of the transverse term, as the model writes its dispersivities.
constexpr double kTransverse = 4.0 * 0.0333;

// The root of f on [lo, hi], f(lo) and f(hi) of opposite signs, to the last bits.
template <typename F> double Bisect(F f, double lo, double hi)
{
    const bool loNegative = f(lo) < 0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi)
            break;
        if ((f(mid) < 0) == loNegative)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

// The point of greatest f on [lo, hi], f unimodal there.
template <typename F> double GoldenMax(F f, double lo, double hi)
{
    const double r = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = hi - r * (hi - lo);
    double b = lo + r * (hi - lo);
    double fa = f(a);
    double fb = f(b);
    for (int i = 0; i < 80 && hi - lo > 1e-12 * std::max(1.0, std::abs(hi)); ++i) {
        if (fa < fb) {
            lo = a;
            a = b;
            fa = fb;
            b = lo + r * (hi - lo);
            fb = f(b);
        } else {
            hi = b;
            b = a;
            fb = fa;
            a = hi - r * (hi - lo);
            fa = f(a);
        }
    }
    return 0.5 * (lo + hi);
}

// Integral of f over [a, b] by tanh-sinh quadrature, which takes the square-root ends of the
// envelope's width in its stride; f is never called at a or b.
template <typename F> double TanhSinh(F f, double a, double b)
{
    const double half = 0.5 * (b - a);
    const double pi2 = std::numbers::pi / 2.0;
    auto term = [&](double t) {
        const double u = pi2 * std::sinh(t);
        const double w = pi2 * std::cosh(t) / (std::cosh(u) * std::cosh(u));
        const double d = (b - a) / (1.0 + std::exp(2.0 * u)); // distance from the nearer end
        if (!(d > 0) || !(w > 0))
            return 0.0;
        return w * (f(a + d) + f(b - d));
    };
    double h = 1.0;
    double sum = pi2 * f(a + half); // t = 0 counts once
    for (int k = 1; k * h <= 4.0; ++k)
        sum += term(k * h);
    double estimate = half * h * sum;
    for (int level = 1; level <= 10; ++level) {
        h /= 2;
        for (int k = 1; k * h <= 4.0; k += 2)
            sum += term(k * h);
        const double next = half * h * sum;
        const bool converged = std::abs(next - estimate) <= 1e-11 * std::abs(next);
        estimate = next;
        if (converged && level >= 3)
            break;
    }
    return estimate;
}

// The tau at which tau ln(A g(tau)) is greatest for ln A = logA: 5 tau + ln tau = ln A + 4,
// solved by Newton's method in w = ln tau, where the left side is convex and increasing.
double WidestTau(double logA)
{
    const double target = logA + 4.0;
    double w = std::log(std::max(target, 0.2) / 5.0);
    for (int i = 0; i < 100; ++i) {
        const double e = std::exp(w);
        const double step = (5.0 * e + w - target) / (5.0 * e + 1.0);
        w -= step;
        if (std::abs(step) < 1e-15 * std::max(1.0, std::abs(w)))
            break;
    }
    return std::exp(w);
}

} // namespace

double PeakTau()
{
    return std::sqrt(1.04) - 0.2;
}

double CentreLineShape(double tau)
{
    if (!(tau > 0))
        return 0;
    return std::exp(-((1.0 - tau) * (1.0 - tau)) / (0.4 * tau)) / tau;
}

PlumeField::PlumeField(const ModelState& state)
    : m_state(state), m_distanceCm(state.DistanceCm.toDouble()),
      m_velocity(state.Velocity.toDouble())
{
    const double scaleCm2 =
        state.SourceMass.toDouble() * 1000000000.0 / ((4.0 * 3.14) * std::sqrt(0.1 * 0.0333));
    m_scaleFt2 = scaleCm2 / (CmPerFoot * CmPerFoot);
}

std::optional<PlumeField> PlumeField::fromState(const ModelState& state)
{
    const double x = state.DistanceCm.toDouble();
    const double u = state.Velocity.toDouble();
    const double m = state.SourceMass.toDouble();
    if (!(x > 0) || !(u > 0) || !(m > 0) || !std::isfinite(x) || !std::isfinite(u) ||
        !std::isfinite(m))
        return std::nullopt;
    return PlumeField(state);
}

double PlumeField::concentrationCm(double x, double y, double t) const
{
    if (!(x > 0) || !(t > 0))
        return 0;
    const double u = m_velocity;
    const double M = m_state.SourceMass.toDouble();
    const double a = ((4.0 * 3.14) * u) * t;
    const double s = std::pow((0.1 * x) * (0.0333 * x), 0.5);
    const double r = M / (a * s);
    const double e = -(std::pow(x - u * t, 2.0) / (((4.0 * (0.1 * x)) * u) * t)) -
                     std::pow(y, 2.0) / (((4.0 * (0.0333 * x)) * u) * t);
    return (r * std::exp(e)) * 1000000000.0;
}

double PlumeField::concentration(double xFt, double yFt, double t) const
{
    return concentrationCm(xFt * CmPerFoot, yFt * CmPerFoot, t);
}

double PlumeField::centreLine(double xFt, double t) const
{
    if (!(xFt > 0) || !(t > 0))
        return 0;
    return m_scaleFt2 / (xFt * xFt) * CentreLineShape(velocityFtPerSecond() * t / xFt);
}

double PlumeField::wellDistanceFt() const
{
    return m_distanceCm / CmPerFoot;
}

double PlumeField::velocityFtPerSecond() const
{
    return m_velocity / CmPerFoot;
}

double PlumeField::wellMaximum() const
{
    return atWell(wellMaximumTime());
}

std::optional<double> PlumeField::wellBelowTime(double level) const
{
    const double top = wellMaximumTime();
    if (!(atWell(top) > level))
        return std::nullopt;
    double hi = 2.0 * top;
    for (int i = 0; i < 200 && atWell(hi) > level; ++i)
        hi *= 2.0;
    if (atWell(hi) > level)
        return std::nullopt;
    return Bisect([&](double t) { return atWell(t) - level; }, top, hi);
}

// ln(C / level) on the centre line x feet from the source, once the water has moved travel feet.
double PlumeField::logRatioOnCentreLine(double x, double travel, double level) const
{
    return std::log(m_scaleFt2 / level) - 2.0 * std::log(x) -
           (x - travel) * (x - travel) / (0.4 * travel * x) - std::log(travel / x);
}

Footprint PlumeField::footprint(double t, double level, int points) const
{
    Footprint fp;
    fp.time = t;
    if (!(t > 0) || !(level > 0) || points < 2)
        return fp;
    const double travel = velocityFtPerSecond() * t;
    // On the centre line ln C is greatest where x^2 + 0.4 s x - s^2 = 0.
    const double top = PeakTau() * travel;
    auto phi = [&](double x) { return logRatioOnCentreLine(x, travel, level); };
    if (!(phi(top) > 0))
        return fp;
    double lo = top;
    for (int i = 0; i < 2000 && phi(lo) > 0; ++i)
        lo /= 2.0;
    double hi = top;
    for (int i = 0; i < 2000 && phi(hi) > 0; ++i)
        hi *= 2.0;
    if (phi(lo) > 0 || phi(hi) > 0)
        return fp;
    const double x1 = Bisect(phi, lo, top);
    const double x2 = Bisect(phi, top, hi);
    fp.upgradientFt = x1;
    fp.downgradientFt = x2;

    // y^2 / (4 aT u t) = ln(C(x, 0, t) / level) across each section.
    auto halfWidth = [&](double x) {
        const double p = phi(x);
        return p > 0 ? std::sqrt(kTransverse * x * travel * p) : 0.0;
    };
    std::vector<double> xs(points + 1);
    std::vector<double> ys(points + 1);
    int best = 0;
    for (int k = 0; k <= points; ++k) {
        // Closer samples near the ends, where the curve turns.
        xs[k] = x1 + (x2 - x1) * (1.0 - std::cos(std::numbers::pi * k / points)) / 2.0;
        ys[k] = (k == 0 || k == points) ? 0.0 : halfWidth(xs[k]);
        if (ys[k] > ys[best])
            best = k;
    }
    const double wx =
        GoldenMax(halfWidth, xs[std::max(best - 1, 0)], xs[std::min(best + 1, points)]);
    fp.widestXFt = wx;
    fp.widthFt = 2.0 * halfWidth(wx);

    fp.ring.reserve(2 * points);
    for (int k = 0; k <= points; ++k)
        fp.ring.emplace_back(xs[k], -ys[k]);
    for (int k = points - 1; k >= 1; --k)
        fp.ring.emplace_back(xs[k], ys[k]);
    return fp;
}

double PlumeField::envelopeHalfWidth(double x, double level) const
{
    if (!(x > 0) || !(level > 0))
        return 0;
    const double logA = std::log(m_scaleFt2 / (level * x * x));
    const double tau = WidestTau(logA);
    // The half width at time tau is x sqrt(0.1332 tau ln(A g(tau))), A = K / (level x^2); h is
    // its greatest tau ln(A g(tau)).
    const double h = tau * logA - 2.5 * (1.0 - tau) * (1.0 - tau) - tau * std::log(tau);
    return h > 0 ? x * std::sqrt(kTransverse * h) : 0.0;
}

Envelope PlumeField::envelope(double level, int points) const
{
    Envelope env;
    if (!(level > 0) || points < 2)
        return env;
    const double u = velocityFtPerSecond();
    // Farthest reach: the centre line's greatest value over time at x is K / x^2 g(PeakTau()).
    env.reachFt = std::sqrt(m_scaleFt2 * CentreLineShape(PeakTau()) / level);
    env.reachTime = PeakTau() * env.reachFt / u;
    // Greatest width: both partial derivatives of x^2 tau ln(A g(tau)) vanish only at tau = 1,
    // ln A = 1.
    env.widestXFt = std::sqrt(m_scaleFt2 / (level * std::numbers::e));
    env.widthFt = 2.0 * env.widestXFt * std::sqrt(kTransverse);
    env.widestTime = env.widestXFt / u;
    // At time t the centre line peaks at x = tau* u t with K g(1 / tau*) / (tau* u t)^2, which is
    // K g(tau*) / (u t)^2: the last of the plume goes when u t is the reach.
    env.lastTime = env.reachFt / u;
    const double areaFt2 =
        TanhSinh([&](double x) { return 2.0 * envelopeHalfWidth(x, level); }, 0.0, env.reachFt);
    env.areaAcres = areaFt2 / kSquareFeetPerAcre;

    std::vector<double> xs;
    xs.reserve(points + 2);
    for (int k = 0; k <= points; ++k)
        xs.push_back(env.reachFt * (1.0 - std::cos(std::numbers::pi * k / points)) / 2.0);
    xs.insert(std::upper_bound(xs.begin(), xs.end(), env.widestXFt), env.widestXFt);
    const int n = int(xs.size()) - 1;
    std::vector<double> ys(xs.size());
    for (int k = 0; k <= n; ++k) {
        if (xs[k] == env.widestXFt)
            ys[k] = env.widthFt / 2.0;
        else
            ys[k] = (k == 0 || k == n) ? 0.0 : envelopeHalfWidth(xs[k], level);
    }
    env.ring.reserve(2 * n);
    for (int k = 0; k <= n; ++k)
        env.ring.emplace_back(xs[k], -ys[k]);
    for (int k = n - 1; k >= 1; --k)
        env.ring.emplace_back(xs[k], ys[k]);
    return env;
}

double TimeAxis::julianDay(double t) const
{
    return double(anchorDate.toJulianDay()) + (t - anchorTime) / kSecondsPerDay;
}

QDate TimeAxis::dateAt(double t) const
{
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(julianDay(t))));
}

double TimeAxis::timeAt(QDate date) const
{
    return anchorTime + double(anchorDate.daysTo(date)) * kSecondsPerDay;
}

std::optional<TimeAxis> PeakTimeAxis(const ModelState& state, const QString& highestDateText,
                                     const QLocale& locale)
{
    const std::optional<QDate> highest = ReadDate(highestDateText, locale);
    if (!highest)
        return std::nullopt;
    return TimeAxis{*highest, state.PeakTime.toDouble(), false};
}

std::optional<TimeAxis> DisplayedTimeAxis(const ModelState& state, double level,
                                          const QString& highestDateText,
                                          const QString& recentDateText, const QLocale& locale)
{
    // The run takes the recent anchor only when the well has not yet fallen below the level and
    // that anchor's date is not earlier; it then shows RecentExpiration.
    if (state.RecentConc.toDouble() >= level && state.Expiration == state.RecentExpiration &&
        !state.Expiration.isEmpty()) {
        const std::optional<QDate> recent = ReadDate(recentDateText, locale);
        const std::optional<double> hit =
            FindRecentAnchorTime(state, state.RecentConc.toSingle() - 1.0f);
        if (recent && hit)
            return TimeAxis{*recent, *hit, true};
    }
    return PeakTimeAxis(state, highestDateText, locale);
}

} // namespace ombrelix::model
