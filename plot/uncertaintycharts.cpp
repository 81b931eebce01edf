/*
 * Turns an uncertainty result into three charts: histograms of the draws' expiration dates and
 * plume lengths, and a tornado of the dates at each input's low and high value.
 * BuildUncertaintyCharts fills the charts in turn; Histogram makes a bar outline and reports its
 * tallest bar, which sets the y axis, while Widen sets the x axis and Across adds the vertical
 * marks. Dates are plotted as Julian days, so bars, marks and axis ends share one scale. The draws
 * must come in ascending order, because Histogram takes the first and last values as the range.
 */
#include "plot/uncertaintycharts.h"

#include "model/base/measures.h"
#include "model/text/textnumbers.h"

#include <algorithm>
#include <cmath>

namespace ombrelix::plot {

namespace {

const QColor kBars(0x1f, 0x4e, 0x9a);
// The fourth byte is alpha: 0xc0 is about three quarters opaque.
const QColor kBarsFill(0x90, 0xb0, 0xe0, 0xc0);
// Both histograms use the same three percentile colours, so a mark reads alike in either.
const QColor kP5(0xd0, 0x70, 0x00);
const QColor kP50(0xc0, 0x10, 0x10);
const QColor kP95(0x80, 0x30, 0xa0);
const QColor kLikely(0x20, 0x80, 0x20);

// The share of the values in each of up to 40 equal bins over their range, as one outline of
// bars (a closed ring along the base), in per cent.
std::vector<QPointF> Histogram(const std::vector<double>& sorted, double& top)
{
    std::vector<QPointF> ring;
    // The floor of 1 per cent gives the y axis a height even without values. Each call sets top
    // afresh, so a caller may reuse one variable.
    top = 1;
    if (sorted.empty())
        return ring;
    double lo = sorted.front();
    double hi = sorted.back();
    // Equal or nearly equal values would give a zero or tiny bin width, and the division below
    // would fail. Draws all at 10 become the range 9.5 to 10.5, with one bar of 100 per cent.
    if (hi - lo < 1) {
        lo -= 0.5;
        hi += 0.5;
    }
    // Bins are about one unit (a day, foot or metre) wide until the cap: a range of 12.3 gives 13
    // bins, a range of 100 gives 40 bins of 2.5.
    const int bins = int(std::clamp(std::ceil(hi - lo), 1.0, 40.0));
    const double width = (hi - lo) / bins;
    std::vector<double> share(std::size_t(bins), 0.0);
    // The largest value divides out to exactly bins, one past the end, so the clamp puts it in the
    // last bin: over 0 to 100 with 40 bins, 100 gives 40 and is counted in bin 39.
    for (double v : sorted)
        share[std::size_t(std::clamp(int((v - lo) / width), 0, bins - 1))] += 1;
    ring.emplace_back(lo, 0);
    for (int b = 0; b < bins; ++b) {
        const double pct = 100 * share[std::size_t(b)] / double(sorted.size());
        top = std::max(top, pct);
        // Two points make the flat top of a bar. The next bar starts at the same x, so the step
        // between them is a vertical edge.
        ring.emplace_back(lo + b * width, pct);
        ring.emplace_back(lo + (b + 1) * width, pct);
    }
    ring.emplace_back(hi, 0);
    return ring;
}

Series Across(QString name, double at, QColor colour, Qt::PenStyle style)
{
    Series s;
    s.kind = Series::Kind::VerticalLine;
    s.name = std::move(name);
    s.points = {QPointF(at, 0)};
    s.color = colour;
    s.width = 2;
    s.style = style;
    return s;
}

Series Bars(std::vector<QPointF> ring, QString name)
{
    Series s;
    s.kind = Series::Kind::Polygon;
    s.name = std::move(name);
    s.points = std::move(ring);
    s.color = kBars;
    s.fill = kBarsFill;
    return s;
}

// An input's name short enough for a legend's entry.
QString ShortName(model::RangedInput input)
{
    switch (input) {
    case model::RangedInput::Velocity:
        return QStringLiteral("Velocity");
    case model::RangedInput::Conductivity:
        return QStringLiteral("Conductivity");
    case model::RangedInput::Gradient:
        return QStringLiteral("Gradient");
    case model::RangedInput::Porosity:
        return QStringLiteral("Porosity");
    case model::RangedInput::DistanceFt:
        return QStringLiteral("Distance");
    case model::RangedInput::HighestPpb:
        return QStringLiteral("Highest");
    case model::RangedInput::RecentPpb:
        // There is no default, so a compiler that checks switches over enums can report an input
        // added later. Until it gets a case, such an input would be labelled "Recent".
        break;
    }
    return QStringLiteral("Recent");
}

// Axis ends a little beyond the values, so the outermost bars and marks stay inside.
void Widen(Axis& axis, double lo, double hi)
{
    // The pad is 4 per cent of the range but at least one unit: 100 days get 4 on either side, a
    // single day gets 1. That minimum also leaves room for the half unit Histogram adds around
    // equal values.
    const double pad = std::max((hi - lo) * 0.04, 1.0);
    axis.min = lo - pad;
    axis.max = hi + pad;
}

} // namespace

// The name is read as Latin-1. The tornado's "Likely" line uses this label too.
QString PercentileLabel(const char* name, QDate date, const QLocale& locale)
{
    return QLatin1String(name) + u' ' + model::LongDateText(date, locale);
}

// The units array is indexed by the RangedInput value, so it must follow that enum's order. The
// metres flag affects the length chart alone; the tornado's unit texts are taken as given.
UncertaintyCharts BuildUncertaintyCharts(const model::UncertaintyResult& r,
                                         const std::array<QString, model::kRangedInputCount>& units,
                                         const QLocale& locale, bool metres)
{
    UncertaintyCharts charts;

    Chart& e = charts.expiration;
    e.title = QStringLiteral("Expiration date over %1 draws").arg(r.expirationDays.size());
    e.locale = locale;
    e.x.kind = Axis::Kind::Date;
    e.x.label = QStringLiteral("Expiration date");
    e.y.label = QStringLiteral("Share of the draws");
    e.y.unit = QStringLiteral("%");
    std::vector<double> days(r.expirationDays.begin(), r.expirationDays.end());
    double top = 1;
    e.series.push_back(Bars(Histogram(days, top), QStringLiteral("Draws")));
    e.y.min = 0;
    // Read only after Histogram has set top; the extra tenth keeps the tallest bar clear of the
    // upper edge.
    e.y.max = top * 1.1;
    // Without a summary there are no percentile marks, and the x axis keeps its default ends.
    if (r.expiration) {
        Widen(e.x, double(r.expiration->min.toJulianDay()),
              double(r.expiration->max.toJulianDay()));
        e.series.push_back(Across(PercentileLabel("P5", r.expiration->p5, locale),
                                  double(r.expiration->p5.toJulianDay()), kP5, Qt::DashLine));
        e.series.push_back(Across(PercentileLabel("P50", r.expiration->p50, locale),
                                  double(r.expiration->p50.toJulianDay()), kP50, Qt::SolidLine));
        e.series.push_back(Across(PercentileLabel("P95", r.expiration->p95, locale),
                                  double(r.expiration->p95.toJulianDay()), kP95, Qt::DashLine));
    }
    e.accessibleName = e.title;
    e.accessibleDescription = QStringLiteral("A histogram of the draws' expiration dates, with "
                                             "the 5th, 50th and 95th percentiles marked.");

    Chart& l = charts.length;
    l.title = QStringLiteral("Plume length over %1 draws").arg(r.lengths.size());
    l.locale = locale;
    l.x.label = QStringLiteral("Length");
    l.x.unit = metres ? QStringLiteral("m") : QStringLiteral("ft");
    l.y.label = QStringLiteral("Share of the draws");
    l.y.unit = QStringLiteral("%");
    // Bars, axis ends and marks all pass through this one conversion; a value that skipped it
    // would land in the wrong place on a metre axis.
    const auto length = [&](int ft) { return metres ? model::ReportedMetres(ft) : double(ft); };
    const auto lengthText = [&](int ft) {
        return metres ? locale.toString(model::ReportedMetres(ft), 'f', 1) + QStringLiteral(" m")
                      : QStringLiteral("%1 ft").arg(ft);
    };
    std::vector<double> lengths;
    lengths.reserve(r.lengths.size());
    for (int ft : r.lengths)
        lengths.push_back(length(ft));
    l.series.push_back(Bars(Histogram(lengths, top), QStringLiteral("Draws")));
    l.y.min = 0;
    l.y.max = top * 1.1;
    if (r.lengthFt) {
        Widen(l.x, length(r.lengthFt->min), length(r.lengthFt->max));
        const auto at = [&](const char* name, int ft, QColor c, Qt::PenStyle style) {
            l.series.push_back(
                Across(QLatin1String(name) + u' ' + lengthText(ft), length(ft), c, style));
        };
        at("P5", r.lengthFt->p5, kP5, Qt::DashLine);
        at("P50", r.lengthFt->p50, kP50, Qt::SolidLine);
        at("P95", r.lengthFt->p95, kP95, Qt::DashLine);
    }
    l.accessibleName = l.title;
    l.accessibleDescription = QStringLiteral("A histogram of the draws' plume lengths, with the "
                                             "5th, 50th and 95th percentiles marked.");

    // The tornado: a bar per input from its low end's date to its high end's, the largest swing
    // at the top; ends without a date are left out (the table lists them).
    Chart& t = charts.tornado;
    t.title = QStringLiteral("Expiration date at each input's low and high value");
    t.locale = locale;
    t.x.kind = Axis::Kind::Date;
    t.x.label = QStringLiteral("Expiration date");
    t.y.label = QStringLiteral("Input, largest swing at the top");
    // The pointers refer into r.tornado and are used only within this call. The order is kept, so
    // the largest swing must come first there to end up at the top.
    std::vector<const model::TornadoBar*> dated;
    for (const model::TornadoBar& bar : r.tornado)
        if (bar.swingDays)
            dated.push_back(&bar);
    const double k = double(dated.size());
    // Rows sit at whole numbers from k down to 1, with bars reaching 0.3 either way. Three bars
    // lie at 3, 2 and 1 on an axis from 0.4 to 3.6; with none, the axis still runs from 0.4 to
    // 1.6.
    t.y.min = 0.4;
    t.y.max = std::max(k, 1.0) + 0.6;
    double lo = r.likely.expiration ? double(r.likely.expiration->toJulianDay()) : 0;
    double hi = lo;
    static const QColor palette[] = {QColor(0x1f, 0x4e, 0x9a), QColor(0xd0, 0x70, 0x00),
                                     QColor(0x20, 0x80, 0x20), QColor(0x80, 0x30, 0xa0),
                                     QColor(0xc0, 0x10, 0x10), QColor(0x10, 0x80, 0x90),
                                     QColor(0x70, 0x50, 0x20)};
    Series lowEnds;
    lowEnds.kind = Series::Kind::Points;
    lowEnds.name = QStringLiteral("At the low value");
    lowEnds.marker = Marker::Circle;
    lowEnds.color = Qt::black;
    lowEnds.fill = Qt::white;
    for (std::size_t i = 0; i < dated.size(); ++i) {
        const model::TornadoBar& bar = *dated[i];
        const double y = k - double(i);
        const double a = double(bar.atLow.expiration->toJulianDay());
        const double b = double(bar.atHigh.expiration->toJulianDay());
        const double from = std::min(a, b);
        // When both ends give the same date, the bar is made one day wide, as it would otherwise
        // have no area.
        const double to = std::max(a, b) + (a == b ? 1 : 0);
        lo = std::min(lo, from);
        hi = std::max(hi, to);
        Series s;
        s.kind = Series::Kind::Polygon;
        s.name = QStringLiteral("%1: %2 to %3 %4")
                     .arg(ShortName(bar.input), model::NumberText(bar.range.low, locale),
                          model::NumberText(bar.range.high, locale), units[std::size_t(bar.input)]);
        s.points = {QPointF(from, y - 0.3), QPointF(to, y - 0.3), QPointF(to, y + 0.3),
                    QPointF(from, y + 0.3)};
        // The colour goes by row, not by input, so an input may change colour when the order of
        // swings changes. The modulo starts the palette again if the rows outnumber it.
        s.color = palette[i % std::size(palette)];
        s.fill = s.color.lighter(160);
        t.series.push_back(std::move(s));
        // The marker sits at the low value's date, whichever side that is. If the low value gives
        // day 500 and the high value day 300, the bar spans 300 to 500 and the circle is at its
        // right end.
        lowEnds.points.emplace_back(a, y);
    }
    if (!lowEnds.points.empty())
        t.series.push_back(std::move(lowEnds));
    if (r.likely.expiration)
        t.series.push_back(Across(PercentileLabel("Likely", *r.likely.expiration, locale),
                                  double(r.likely.expiration->toJulianDay()), kLikely,
                                  Qt::DashLine));
    // Must follow the loop, which stretches lo and hi over every bar. Where a likely date exists
    // the range started from it, so its line stays inside even if no bar reaches it.
    Widen(t.x, lo, hi);
    t.accessibleName = t.title;
    t.accessibleDescription = QStringLiteral("A tornado chart: one bar per ranged input from the "
                                             "expiration date at its low value to the date at "
                                             "its high value, the others at their likely values.");
    return charts;
}

} // namespace ombrelix::plot
