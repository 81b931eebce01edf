/*
 * Turns computed plume figures into three chart descriptions, one over time at the well, one in
 * plan and one along the centre line, and can write their points out as CSV. No drawing happens
 * here. Each builder fills its series in feet or Julian days and ppb, and formats the legend and
 * accessibility texts from the same figures through Measures. Lengths are converted last, in place
 * and once, either to the display unit or into a map system, so anything that reads the plume
 * field or adds points in feet must come before that step. The CSV is read from the finished
 * charts and therefore carries converted lengths.
 */
#include "plot/plumecharts.h"

#include "model/plume/ceaboundary.h"
#include "model/text/textnumbers.h"

#include <algorithm>
#include <cmath>
#include <csv.h>
#include <limits>
#include <string>

namespace ombrelix::plot {

using model::ChosenFootprint;
using model::PlumeFigures;
using namespace ombrelix::model;

namespace {

const QColor kCurve(0x1f, 0x4e, 0x9a);
const QColor kLevel(0xc0, 0x10, 0x10);
const QColor kExpiration(0xd0, 0x70, 0x00);
const QColor kBelow(0x80, 0x30, 0xa0);
const QColor kEnvelopeEdge(0xc0, 0x60, 0x10);
const QColor kSamples(0x40, 0x70, 0x40);
const QColor kCalibration(0xd0, 0x20, 0x80);
// The fourth value is the alpha, 0x90 of 0xff, so what lies beneath the envelope shows through at
// a bit under half strength.
const QColor kEnvelopeFill(0xff, 0xc8, 0x90, 0x90);

// Used for both the plan's footprints and the centre line's profiles, so that the same reason has
// the same colour in the two charts. The return after the switch covers a value outside the
// enumerators.
QColor FootprintColour(ChosenFootprint::Reason reason)
{
    switch (reason) {
    case ChosenFootprint::Reason::HighestResult:
        return {0x1f, 0x77, 0xb4};
    case ChosenFootprint::Reason::RecentResult:
        return {0x2c, 0xa0, 0x2c};
    case ChosenFootprint::Reason::Widest:
        return {0x94, 0x67, 0xbd};
    case ChosenFootprint::Reason::Farthest:
        return {0x8c, 0x1c, 0x1c};
    }
    return Qt::black;
}

QString ReasonText(ChosenFootprint::Reason reason)
{
    switch (reason) {
    case ChosenFootprint::Reason::HighestResult:
        return QStringLiteral("highest result");
    case ChosenFootprint::Reason::RecentResult:
        return QStringLiteral("most recent result");
    case ChosenFootprint::Reason::Widest:
        return QStringLiteral("widest");
    case ChosenFootprint::Reason::Farthest:
        return QStringLiteral("farthest reach");
    }
    return {};
}

// v is in feet whatever unit the text comes out in; callers must pass figures that have not been
// scaled yet.
QString Feet(double v, const Measures& m, int decimals = 1)
{
    return m.lengthText(v, decimals);
}

QString Ppb(double v, const Measures& m)
{
    return m.concentrationText(v);
}

// The chart's lengths, drawn in feet, in the measures' length unit: the points and the ranges of
// the axes that hold lengths.
void ScaleLengths(Chart& c, const Measures& m, bool x, bool y)
{
    // The factor from feet to the display unit. Were that unit the metre, k would be 0.3048 and a
    // point at 1000 ft would move to 304.8. Calling this twice on one chart would apply the factor
    // twice.
    const double k = m.length(1.0);
    if (k == 1.0)
        return;
    // A line across the plot has its one point scaled like any other. On the centre line chart
    // that changes the unused x of the action level and leaves its y, a concentration, alone.
    for (Series& s : c.series)
        for (QPointF& p : s.points)
            p = QPointF(x ? p.x() * k : p.x(), y ? p.y() * k : p.y());
    // The range has to move with the points or they would fall outside it. scaleBarPerX needs no
    // change: after scaling, one x unit is one unit of the scale bar.
    if (x) {
        c.x.min *= k;
        c.x.max *= k;
    }
    if (y) {
        c.y.min *= k;
        c.y.max *= k;
    }
}

QString DateOf(const model::TimeAxis& axis, double t, const QLocale& locale)
{
    return LongDateText(axis.dateAt(t), locale);
}

QString AnchorText(const PlumeFigures& f, const QLocale& locale)
{
    return f.axis.recentAnchor ? QStringLiteral("anchored on the most recent result, %1")
                                     .arg(LongDateText(f.axis.anchorDate, locale))
                               : QStringLiteral("anchored on the highest result, %1")
                                     .arg(LongDateText(f.axis.anchorDate, locale));
}

Series Line(QString name, std::vector<QPointF> points, QColor colour, double width = 1,
            Qt::PenStyle style = Qt::SolidLine)
{
    Series s;
    s.kind = Series::Kind::Line;
    s.name = std::move(name);
    s.points = std::move(points);
    s.color = colour;
    s.width = width;
    s.style = style;
    return s;
}

// The position is stored in both coordinates, so one helper serves vertical and horizontal lines.
// A reader of the points must use the coordinate that the kind calls for and ignore the other.
Series Across(Series::Kind kind, QString name, double at, QColor colour, Qt::PenStyle style)
{
    Series s = Line(std::move(name), {QPointF(at, at)}, colour, 1.5, style);
    s.kind = kind;
    return s;
}

Series Dot(QString name, QPointF p, Marker marker, QColor colour, QColor fill = Qt::transparent)
{
    Series s;
    s.kind = Series::Kind::Points;
    s.name = std::move(name);
    s.points = {p};
    s.color = colour;
    s.marker = marker;
    s.fill = fill;
    return s;
}

// Decades around [lo, hi] for a log axis.
std::pair<double, double> Decades(double lo, double hi)
{
    // Both bounds must be above zero for the logarithm. For example 3 and 250 become 1 and 1000,
    // while a bound that is already a power of ten stays where it is, which is why callers add
    // headroom first.
    return {std::pow(10.0, std::floor(std::log10(lo))), std::pow(10.0, std::ceil(std::log10(hi)))};
}

// A Line series is an open polyline, so the first point is repeated to draw the last side. The
// check matters because front() on an empty vector is undefined.
std::vector<QPointF> Closed(std::vector<QPointF> ring)
{
    if (!ring.empty())
        ring.push_back(ring.front());
    return ring;
}

// Concentration along the centre line at time t, from the source to xMax.
std::vector<QPointF> Profile(const PlumeFigures& f, double t, double xMax)
{
    // The step is xMax / 400 and i starts at 1, so x = 0 itself is not evaluated: with xMax at
    // 2000 ft the first point lies at 5 ft and the last at 2000 ft. x must be in feet here, as the
    // field is given it directly.
    std::vector<QPointF> pts;
    const int n = 400;
    for (int i = 1; i <= n; ++i) {
        const double x = xMax * i / n;
        pts.emplace_back(x, f.field.centreLine(x, t));
    }
    return pts;
}

// Every sample of the well: detected ones filled, non-detects open at their limit, and a ring
// around the rounds the calibration was taken from.
void AddSamples(Chart& c, const WellSamples& samples)
{
    // A detected calibration round goes into both detected and used, so it gets its diamond ring
    // in addition to its filled circle.
    std::vector<QPointF> detected, limits, used;
    for (const model::HistorySample& s : samples.samples) {
        // A log axis has no place for zero or less. Written as a negated test, it drops NaN as
        // well.
        if (!(s.ppb > 0))
            continue;
        const QPointF p(double(s.date.toJulianDay()), s.ppb);
        (s.detected ? detected : limits).push_back(p);
        // The match is by date alone, so two detections on one calibration date are both ringed. A
        // non-detect on such a date is not.
        if (s.detected &&
            std::find(samples.calibrationDates.begin(), samples.calibrationDates.end(), s.date) !=
                samples.calibrationDates.end())
            used.push_back(p);
    }
    // Each group is added only when it has points, which keeps empty entries out of the legend.
    // Dot is called with a placeholder point that the whole group then replaces.
    if (!detected.empty()) {
        Series s = Dot(QStringLiteral("Detected samples"), {}, Marker::Circle, kSamples, kSamples);
        s.points = std::move(detected);
        c.series.push_back(std::move(s));
    }
    if (!limits.empty()) {
        Series s = Dot(QStringLiteral("Non-detects at their limit"), {}, Marker::Circle, kSamples);
        s.points = std::move(limits);
        s.openMarkers = true;
        c.series.push_back(std::move(s));
    }
    if (!used.empty()) {
        Series s =
            Dot(QStringLiteral("Rounds used for calibration"), {}, Marker::Diamond, kCalibration);
        s.points = std::move(used);
        s.openMarkers = true;
        s.width = 1.6;
        c.series.push_back(std::move(s));
    }
}

} // namespace

// The x values are Julian days and the y values ppb. The ranges are settled first, from the model,
// the dated events and the samples, because the curve is then sampled over exactly that range of
// dates.
Chart WellChart(const PlumeFigures& f, const QLocale& locale, UnitSystem units,
                const WellSamples& samples)
{
    const Measures m(units, locale);
    Chart c;
    c.locale = locale;
    c.title = QStringLiteral("At the well");
    const double release = f.axis.julianDay(0);
    // Three times the time of the maximum leaves room for the curve's decline. The tests that
    // follow push the end out further, so that every dated line and marker added below falls on
    // the axis.
    double last = f.axis.julianDay(f.field.wellMaximumTime() * 3);
    if (f.expiration)
        last = std::max(last, double(f.expiration->toJulianDay()));
    if (f.wellBelowTime)
        last = std::max(last, f.axis.julianDay(*f.wellBelowTime));
    if (f.recentDate)
        last = std::max(last, double(f.recentDate->toJulianDay()));
    if (f.highestDate)
        last = std::max(last, double(f.highestDate->toJulianDay()));
    // Rounded down to a whole day, and the samples can only replace it by another whole day. The
    // sampling loop relies on this.
    double first = std::floor(release);
    // Starting at a fifth of the action level keeps the level's line above the bottom of the axis,
    // even when every sample is higher.
    double lowest = f.actionLevel / 5;
    double highest = std::max({f.field.wellMaximum(), f.peakConc, f.recentConc});
    // A sample without a positive concentration still widens the date range, but is kept out of
    // the log range, where a zero would send the lower bound to minus infinity.
    for (const model::HistorySample& s : samples.samples) {
        const double jd = double(s.date.toJulianDay());
        first = std::min(first, jd);
        last = std::max(last, jd);
        if (s.ppb > 0) {
            // Half the value keeps a sample off the bottom edge: one at exactly 1 ppb gives 0.5,
            // so the axis starts at 0.1 or lower instead of at 1.
            lowest = std::min(lowest, s.ppb / 2);
            highest = std::max(highest, s.ppb);
        }
    }
    // Adds 6% of the span on the right, then rounds up to a whole day. A span of 10000 days ends
    // 600 days later.
    last = std::ceil(last + 0.06 * (last - first));
    c.x = {Axis::Kind::Date, first, last, QStringLiteral("Date (%1)").arg(AnchorText(f, locale)),
           QString()};

    // Sampled on whole days, so that each point is a calendar date.
    std::vector<QPointF> curve;
    const int n = 600;
    // The step is a whole number of days and at least one. A span of 6500 days gives floor(10.83)
    // = 10 and 651 points; a span under 1200 days gives one point a day. So n guides the spacing
    // and is not an upper limit on the points.
    const double step = std::max(1.0, std::floor((last - first) / n));
    for (double jd = first; jd <= last; jd += step) {
        const double t = f.axis.timeAt(QDate::fromJulianDay(qint64(jd)));
        // Samples may be older than the release, so the axis can begin before time zero. The model
        // is evaluated only after it, and the curve simply starts later.
        if (t > 0)
            curve.emplace_back(jd, f.field.atWell(t));
    }
    // The 1.3 gives the top marker headroom: a highest value of 70 gives 91 and a top of 100,
    // while 80 gives 104 and a top of 1000.
    const auto [lo, hi] = Decades(lowest, highest * 1.3);
    c.y = {Axis::Kind::Log, lo, hi, QStringLiteral("Concentration"), m.concentrationUnit()};

    c.series.push_back(Line(QStringLiteral("Model curve at the well"), curve, kCurve, 2));
    c.series.back().readout = true;
    c.series.push_back(
        Across(Series::Kind::HorizontalLine,
               QStringLiteral("Action level %1 (%2)").arg(Ppb(f.actionLevel, m), f.contaminant),
               f.actionLevel, kLevel, Qt::DashLine));
    if (f.highestDate)
        c.series.push_back(Dot(QStringLiteral("Highest result %1, %2")
                                   .arg(Ppb(f.peakConc, m), LongDateText(*f.highestDate, locale)),
                               {double(f.highestDate->toJulianDay()), f.peakConc}, Marker::Circle,
                               Qt::black));
    if (f.recentDate)
        c.series.push_back(Dot(QStringLiteral("Most recent result %1, %2")
                                   .arg(Ppb(f.recentConc, m), LongDateText(*f.recentDate, locale)),
                               {double(f.recentDate->toJulianDay()), f.recentConc}, Marker::Square,
                               Qt::black));
    AddSamples(c, samples);
    const double maxTime = f.field.wellMaximumTime();
    c.series.push_back(Dot(QStringLiteral("Curve's maximum %1 (%2 x highest, at %3 x PeakTime)")
                               .arg(Ppb(f.field.wellMaximum(), m))
                               .arg(locale.toString(f.field.wellMaximum() / f.peakConc, 'f', 2))
                               .arg(locale.toString(model::PeakTau(), 'f', 2)),
                           {f.axis.julianDay(maxTime), f.field.wellMaximum()}, Marker::Triangle,
                           kExpiration, QColor(0xff, 0xd0, 0x80)));
    if (f.wellBelowTime)
        c.series.push_back(
            Across(Series::Kind::VerticalLine,
                   QStringLiteral("Well below %1: %2")
                       .arg(Ppb(f.actionLevel, m), DateOf(f.axis, *f.wellBelowTime, locale)),
                   f.axis.julianDay(*f.wellBelowTime), kBelow, Qt::DotLine));
    if (f.expiration)
        c.series.push_back(
            Across(Series::Kind::VerticalLine,
                   QStringLiteral("CEA expiration %1").arg(LongDateText(*f.expiration, locale)),
                   double(f.expiration->toJulianDay()), kExpiration, Qt::DashDotLine));

    c.accessibleName = QStringLiteral("At the well: concentration over time");
    // This text stands in for the picture, so it repeats the figures of the legend. A sentence
    // about an optional event is appended only when that event exists, matching the lines drawn
    // above.
    QString d =
        QStringLiteral(
            "Concentration at the well over time, on a logarithmic scale, with dates %1. The "
            "model's curve peaks at %2 on %3, %4 times the highest result of %5.")
            .arg(AnchorText(f, locale), Ppb(f.field.wellMaximum(), m),
                 DateOf(f.axis, maxTime, locale),
                 locale.toString(f.field.wellMaximum() / f.peakConc, 'f', 2), Ppb(f.peakConc, m));
    if (f.wellBelowTime)
        d += QStringLiteral(" The well falls below the action level of %1 on %2.")
                 .arg(Ppb(f.actionLevel, m), DateOf(f.axis, *f.wellBelowTime, locale));
    if (f.expiration)
        d += QStringLiteral(" The CEA expires on %1.").arg(LongDateText(*f.expiration, locale));
    if (!samples.empty())
        d += QStringLiteral(" It shows the well's %1 samples.").arg(samples.samples.size());
    c.accessibleDescription = d;
    return c;
}

namespace {

const QColor kBoundary(0x00, 0x6d, 0x2c);

std::vector<QPointF> RectangleRing(double length, double width)
{
    // The source sits in the middle of the left edge. A length of 100 and width of 40 run from x =
    // 0 to 100 and y = -20 to 20. The fifth point repeats the first, so the ring needs no call to
    // Closed.
    const double h = width / 2;
    return {{0, -h}, {length, -h}, {length, h}, {0, h}, {0, -h}};
}

// The series carried into the frame's system, and the axes fitted around them; the scale bar
// in the measures' length unit.
void PlaceNorthUp(Chart& c, const model::MapFrame& frame, const Measures& m)
{
    // The extremes start crossed, minimum at plus infinity and maximum at minus infinity, so the
    // first finite point sets them all.
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX;
    double minY = minX, maxY = -minX;
    for (Series& s : c.series) {
        for (QPointF& p : s.points) {
            // Replaces the point in place. The input must still be in plume feet, x along the flow
            // and y across it, so this cannot follow ScaleLengths.
            p = frame.fromPlume(p);
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                continue; // a point the system cannot hold is left to the canvas's clipping
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    }
    // With no finite point the extremes are still crossed, and axes fitted to them would have
    // infinite ends.
    if (!(minX <= maxX && minY <= maxY))
        return;
    // A margin around the shapes, the same on the ground on both axes.
    const double r = frame.xUnitOverYUnit > 0 ? frame.xUnitOverYUnit : 1;
    // The margin is worked out in y units, with the x span brought to them by r, and divided by r
    // again for x. With r = 0.8, an x span of 0.01 counts as 0.008; against a y span of 0.006 it
    // wins, giving margins of 0.00064 on y and 0.0008 on x.
    const double margin = 0.08 * std::max((maxX - minX) * r, maxY - minY);
    c.x = {Axis::Kind::Linear, minX - margin / r, maxX + margin / r, frame.eastName, frame.unit};
    c.y = {Axis::Kind::Linear, minY - margin, maxY + margin, frame.northName, frame.unit};
    c.xUnitOverYUnit = r;
    // Feet per y unit times r is feet per x unit, which is then converted to the bar's unit. At
    // 1000 ft per y unit and r = 0.8 the result is 800 in feet, or 243.84 in metres.
    c.scaleBarPerX = frame.feetPerUnitY * r * m.length(1.0);
    // Replaces the arrow that PlanChart set from the flow's azimuth, which holds only while the
    // flow runs along +x.
    c.northDeg = frame.trueNorthDeg;
    c.title = QStringLiteral("Plan view, north up: %1").arg(frame.systemName);
}

} // namespace

// Everything is laid out in feet with the source at the origin and the flow along +x. At the end
// the chart either goes through the given map frame or is scaled to the display unit.
Chart PlanChart(const PlumeFigures& f, const model::PlumePlacement& settings, const QLocale& locale,
                UnitSystem units, const model::MapFrame* northUp)
{
    const Measures m(units, locale);
    Chart c;
    c.locale = locale;
    c.title = QStringLiteral("Plan view");
    c.equalScales = true;
    c.scaleBarUnit = m.lengthUnit();
    // The azimuth can be used unchanged: the flow is +x and lies that many degrees clockwise from
    // north, so north lies as many degrees counter-clockwise from +x. A flow due east, 90, puts
    // north straight up; a flow due south, 180, points the arrow back at the source.
    if (settings.flowAzimuthDeg)
        c.northDeg = *settings.flowAzimuthDeg;
    const model::Envelope& env = f.envelope;
    // The greatest of the three lengths, so that the envelope, the reported rectangle and the well
    // marker all fit on the x axis.
    const double length =
        std::max({env.reachFt, double(f.reportedLengthFt), f.field.wellDistanceFt()});
    const double width = std::max(env.widthFt, double(f.reportedWidthFt));
    c.x = {Axis::Kind::Linear, -0.06 * length, 1.06 * length,
           QStringLiteral("Distance downgradient of the source"), m.lengthUnit()};
    // The shapes are centred on y = 0, so 0.6 of the width on each side leaves a margin of a
    // tenth: a width of 100 spans -50 to 50 on an axis from -60 to 60.
    c.y = {Axis::Kind::Linear, -0.6 * width, 0.6 * width,
           QStringLiteral("Distance across the flow"), m.lengthUnit()};
    // A placement that names no boundary is treated as having chosen Cea.
    const model::PlumeShapes shapes =
        model::ShapesOf(env, f.reportedLengthFt, f.reportedWidthFt,
                        settings.ceaBoundary.value_or(model::CeaBoundary::Cea));

    Series envelope;
    envelope.kind = Series::Kind::Polygon;
    envelope.name = QStringLiteral("Envelope over all times: reach %1, width %2, %3")
                        .arg(Feet(env.reachFt, m), Feet(env.widthFt, m), m.areaText(env.areaAcres));
    envelope.points = env.ring;
    envelope.color = kEnvelopeEdge;
    envelope.fill = kEnvelopeFill;
    envelope.width = 1;
    // The filed boundary is marked by the heavy green outline. When it is the envelope, the
    // existing series is renamed and restyled; when it is the reported rectangle, that replaces
    // the dashed black one; otherwise a CEA rectangle is added. Keep the three cases apart, or two
    // shapes would claim to be the boundary.
    if (shapes.filed == model::CeaBoundary::Envelope) {
        envelope.name =
            QStringLiteral("CEA boundary (the envelope): length %1, width %2, %3")
                .arg(Feet(env.reachFt, m), Feet(env.widthFt, m), m.areaText(env.areaAcres));
        envelope.color = kBoundary;
        envelope.width = 2.2;
    }
    c.series.push_back(envelope);

    for (const ChosenFootprint& chosen : f.footprints)
        c.series.push_back(
            Line(QStringLiteral("%1 on %2 (%3)")
                     .arg(Ppb(f.actionLevel, m), DateOf(f.axis, chosen.footprint.time, locale),
                          ReasonText(chosen.reason)),
                 Closed(chosen.footprint.ring), FootprintColour(chosen.reason), 1));

    const model::PlumeShape& reported = shapes.reported;
    if (shapes.filed == model::CeaBoundary::Reported)
        c.series.push_back(
            Line(QStringLiteral("CEA boundary (the reported rectangle): length %1, width %2, %3")
                     .arg(Feet(reported.lengthFt, m, 0), Feet(reported.widthFt, m, 0),
                          m.areaText(reported.areaAcres())),
                 RectangleRing(reported.lengthFt, reported.widthFt), kBoundary, 2.2));
    else
        c.series.push_back(Line(QStringLiteral("Reported %1 (length and width rules)")
                                    .arg(m.sizeText(f.reportedLengthFt, f.reportedWidthFt)),
                                RectangleRing(reported.lengthFt, reported.widthFt), Qt::black, 1.3,
                                Qt::DashLine));
    if (shapes.filed == model::CeaBoundary::Cea)
        c.series.push_back(Line(QStringLiteral("CEA boundary: length %1, width %2, %3")
                                    .arg(Feet(shapes.cea.lengthFt, m), Feet(shapes.cea.widthFt, m),
                                         m.areaText(shapes.cea.areaAcres())),
                                RectangleRing(shapes.cea.lengthFt, shapes.cea.widthFt), kBoundary,
                                2.2));
    c.series.push_back(Dot(QStringLiteral("Source"), {0, 0}, Marker::Square, Qt::black));
    c.series.push_back(Dot(QStringLiteral("Well, %1").arg(Feet(f.field.wellDistanceFt(), m, 0)),
                           {f.field.wellDistanceFt(), 0}, Marker::Diamond, Qt::black,
                           QColor(0x40, 0xa0, 0xff)));

    c.accessibleName = QStringLiteral("Plan view: the plume's footprint");
    // The placeholders are filled in three rounds, and each round takes the lowest numbers still
    // left: %1 to %6, then %7 and %8, then %9 for the count. Moving an argument between rounds
    // shifts all the later ones.
    c.accessibleDescription =
        QStringLiteral(
            "Plan view of where the plume exceeds %1, the source at the left and the flow to "
            "the right, at equal scales. The envelope over all times reaches %2 downgradient and "
            "is %3 wide at its widest, %4 from the source, on %5; it covers %6. The "
            "reported plume, by the program's length and width rules, is %7 long and %8 "
            "wide. %9 footprints are drawn at chosen times.")
            .arg(Ppb(f.actionLevel, m), Feet(env.reachFt, m), Feet(env.widthFt, m),
                 Feet(env.widestXFt, m), DateOf(f.axis, env.widestTime, locale),
                 m.areaText(env.areaAcres))
            .arg(Feet(f.reportedLengthFt, m, 0), Feet(f.reportedWidthFt, m, 0))
            .arg(f.footprints.size());
    c.accessibleDescription +=
        QStringLiteral(" The CEA boundary is %1 long and %2 wide; it "
                       "covers %3.")
            .arg(Feet(shapes.boundary().lengthFt, m), Feet(shapes.boundary().widthFt, m),
                 m.areaText(shapes.boundary().areaAcres()));
    if (settings.flowAzimuthDeg)
        c.accessibleDescription += QStringLiteral(" The flow runs at %1 degrees from north.")
                                       .arg(locale.toString(*settings.flowAzimuthDeg, 'g', 6));
    // A frame without a mapping is treated like no frame. The early return keeps ScaleLengths from
    // running on map coordinates, which are no longer in feet.
    if (northUp && northUp->fromPlume) {
        // The system's own coordinates, whatever the unit system of the texts.
        PlaceNorthUp(c, *northUp, m);
        c.accessibleName = QStringLiteral("Plan view north up: the plume's footprint");
        // The searched words must match the sentence built above exactly. If that sentence is
        // reworded alone, replace finds nothing and the text keeps describing the unrotated view,
        // without any error.
        c.accessibleDescription.replace(
            QStringLiteral("the source at the left and the flow to the right"),
            QStringLiteral("north up in %1 coordinates").arg(northUp->systemName));
        return c;
    }
    ScaleLengths(c, m, true, true);
    return c;
}

Chart CentreLineChart(const PlumeFigures& f, const QLocale& locale, UnitSystem units)
{
    const Measures m(units, locale);
    Chart c;
    c.locale = locale;
    c.title = QStringLiteral("Centre line");
    const model::Envelope& env = f.envelope;
    // A quarter more than the farthest of the three distances, so that the vertical lines for the
    // well and the reported length stay inside the plot.
    const double xMax =
        1.25 * std::max({env.reachFt, double(f.reportedLengthFt), f.field.wellDistanceFt()});
    c.x = {Axis::Kind::Linear, 0, xMax, QStringLiteral("Distance downgradient of the source"),
           m.lengthUnit()};

    // One moment to draw a profile for; t is model time, as the field takes it, not a Julian day.
    struct Profiled {
        QString name;
        double t;
        QColor colour;
    };
    std::vector<Profiled> times;
    // The farthest reach is listed first because the readout goes to the first profile drawn.
    times.push_back({QStringLiteral("On %1, farthest reach %2")
                         .arg(DateOf(f.axis, env.reachTime, locale), Feet(env.reachFt, m)),
                     env.reachTime, FootprintColour(ChosenFootprint::Reason::Farthest)});
    if (f.highestDate)
        times.push_back(
            {QStringLiteral("On %1, highest result").arg(LongDateText(*f.highestDate, locale)),
             f.axis.timeAt(*f.highestDate),
             FootprintColour(ChosenFootprint::Reason::HighestResult)});
    if (f.recentDate)
        times.push_back(
            {QStringLiteral("On %1, most recent result").arg(LongDateText(*f.recentDate, locale)),
             f.axis.timeAt(*f.recentDate), FootprintColour(ChosenFootprint::Reason::RecentResult)});
    double top = f.actionLevel;
    for (const Profiled& p : times) {
        // A result dated on or before the release has no profile, so it adds neither a curve nor a
        // legend entry.
        if (!(p.t > 0))
            continue;
        std::vector<QPointF> pts = Profile(f, p.t, xMax);
        // Finds the peak for the y range before the points are moved into the series; afterwards
        // pts can no longer be relied on.
        for (const QPointF& q : pts)
            top = std::max(top, q.y());
        c.series.push_back(Line(p.name, std::move(pts), p.colour, 1.8));
        // Tested after the push, so it is true for the first series only. Adding any series ahead
        // of this loop would leave every profile without a readout.
        c.series.back().readout = c.series.size() == 1; // the farthest reach's profile
    }
    // The top starts from the action level, so the bounds are at least 65 times apart and span a
    // decade or more. With a level of 70 and no higher profile, 1.4 and 91 give an axis from 1 to
    // 100.
    const auto [lo, hi] = Decades(f.actionLevel / 50, top * 1.3);
    c.y = {Axis::Kind::Log, lo, hi, QStringLiteral("Concentration"), m.concentrationUnit()};
    c.series.push_back(
        Across(Series::Kind::HorizontalLine,
               QStringLiteral("Action level %1 (%2)").arg(Ppb(f.actionLevel, m), f.contaminant),
               f.actionLevel, kLevel, Qt::DashLine));
    c.series.push_back(Across(Series::Kind::VerticalLine,
                              QStringLiteral("Well, %1").arg(Feet(f.field.wellDistanceFt(), m, 0)),
                              f.field.wellDistanceFt(), QColor(0x40, 0x40, 0x40), Qt::DotLine));
    c.series.push_back(
        Across(Series::Kind::VerticalLine,
               QStringLiteral("Reported length %1").arg(Feet(f.reportedLengthFt, m, 0)),
               f.reportedLengthFt, Qt::black, Qt::DashLine));

    c.accessibleName = QStringLiteral("Centre line: concentration along the flow");
    c.accessibleDescription =
        QStringLiteral("Concentration along the plume's centre line, on a logarithmic scale, at "
                       "the time of its farthest reach, %1, and on the dates of the two results. "
                       "At its farthest the plume exceeds the action level of %2 up to %3 from "
                       "the source; the reported length is %4.")
            .arg(DateOf(f.axis, env.reachTime, locale), Ppb(f.actionLevel, m), Feet(env.reachFt, m),
                 Feet(f.reportedLengthFt, m, 0));
    // Only x holds lengths here. The concentrations on y must keep their values.
    ScaleLengths(c, m, true, false);
    return c;
}

// Passes no map frame, so the plan chart of this set has the flow running to the right. A north-up
// plan comes from calling PlanChart directly.
PlumeCharts BuildPlumeCharts(const PlumeFigures& figures, const model::PlumePlacement& settings,
                             const QLocale& locale, UnitSystem units, const WellSamples& samples)
{
    return {WellChart(figures, locale, units, samples), PlanChart(figures, settings, locale, units),
            CentreLineChart(figures, locale, units)};
}

// Computes the figures once for all three charts and takes the locale from the site. Returns
// nothing when the figures cannot be computed, so there is no partly filled set.
std::optional<PlumeCharts> BuildPlumeCharts(const model::Site& site,
                                            const model::PlumePlacement& placement,
                                            UnitSystem units, const WellSamples& samples)
{
    const std::optional<PlumeFigures> figures = model::ComputePlumeFigures(site);
    if (!figures)
        return std::nullopt;
    return BuildPlumeCharts(*figures, placement, site.locale(), units, samples);
}

namespace {

void AppendField(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The worst case for csv_write: every byte is a quote that gets doubled, plus the enclosing
    // pair. The three bytes a"b reserve 8 and use 6.
    std::string quoted(size_t(utf8.size()) * 2 + 2, '\0');
    const size_t n = csv_write(quoted.data(), quoted.size(), utf8.constData(), size_t(utf8.size()));
    // Appends only the n bytes written, leaving the unused zero bytes of the buffer out of the
    // file. Every field ends up quoted, so commas and quotes in series names are harmless, and an
    // empty field becomes a bare pair of quotes.
    out.append(quoted.data(), qsizetype(n));
}

void AppendRow(QByteArray& out, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.append(',');
        AppendField(out, fields[i]);
    }
    // Carriage return and line feed, the row ending that RFC 4180 gives for CSV.
    out.append("\r\n");
}

QString CsvValue(const Axis& axis, double v)
{
    // Any fraction of a day is dropped, so 2451545.7 gives 2000-01-01.
    if (axis.kind == Axis::Kind::Date)
        return QDate::fromJulianDay(qint64(std::floor(v))).toString(Qt::ISODate);
    // QString::number ignores the locale, so the decimal separator is a point even when the
    // charts' texts use a comma. The shortest form is still exact enough to read back as the same
    // double.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// One row for each stored point, so closed rings repeat their first point at the end. Numbers are
// as the charts hold them, with plan and centre line distances in the display unit.
QByteArray CurvesCsv(const PlumeCharts& charts)
{
    QByteArray out;
    AppendRow(out, {QStringLiteral("chart"), QStringLiteral("series"), QStringLiteral("x"),
                    QStringLiteral("y")});
    for (const Chart* chart : {&charts.well, &charts.plan, &charts.centreLine}) {
        for (const Series& s : chart->series) {
            for (const QPointF& p : s.points) {
                // A line across the plot has one meaningful coordinate, and the other is merely a
                // copy of it. An action level of 5 is therefore written with an empty x and a y of
                // 5, instead of as a point at (5, 5).
                const QString x =
                    s.kind == Series::Kind::HorizontalLine ? QString() : CsvValue(chart->x, p.x());
                const QString y =
                    s.kind == Series::Kind::VerticalLine ? QString() : CsvValue(chart->y, p.y());
                AppendRow(out, {chart->title, s.name, x, y});
            }
        }
    }
    return out;
}

} // namespace ombrelix::plot
