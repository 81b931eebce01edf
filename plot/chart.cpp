/*
 * Turns a chart description into pixels and back. DrawChart builds a ChartLayout, which divides
 * the rectangle among title, axes, plot and legend and may widen its own copies of the axis
 * ranges; all later drawing takes its positions from that layout. Painting runs from the
 * background and grid through the data to the frame, labels, scale bar, north arrow and legend, so
 * later parts cover earlier ones. The returned layout is what ReadoutAt needs to turn a pixel into
 * data values and to look up the curve there. Sizes are written in 1/96 inch and multiplied by the
 * device's unit.
 */
#include "plot/chart.h"

#include "model/text/textnumbers.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ombrelix::plot {

namespace {

// Sizes in 1/96 inch.
constexpr double kMargin = 8;
constexpr double kTitlePx = 15;
constexpr double kLabelPx = 12;
constexpr double kTickPx = 11;
constexpr double kTickLength = 5;
// The width set aside for a legend entry's sample. Its text starts 4 units further right, in the
// layout and in the drawing alike.
constexpr double kSwatch = 24;
// Beyond this many plot widths a point is pinned, so that a curve leaving the axis range keeps
// its direction without coordinates the paint engines cannot hold.
constexpr double kFarOut = 50;

// Qt takes whole pixel sizes above zero, so the size is rounded and kept at 1 or more even on a
// very small scale.
QFont ChartFont(double px, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(std::max(1, int(std::lround(px))));
    font.setBold(bold);
    return font;
}

// The series pointer refers into the chart's own vector, so an item must not outlive the chart or
// a change to its series.
struct LegendItem {
    const Series* series;
    QRectF box;
};

// Entries keep the order of the series. A series without a name is drawn in the plot but gets no
// entry.
std::vector<const Series*> LegendSeries(const Chart& chart)
{
    std::vector<const Series*> out;
    for (const Series& s : chart.series)
        if (!s.name.isEmpty())
            out.push_back(&s);
    return out;
}

// The legend's entries flowed into rows of the given width, from its top-left corner; an entry
// wider than a row is wrapped onto as many lines as it needs.
std::vector<LegendItem> FlowLegend(const Chart& chart, QPointF origin, double width, double unit,
                                   double fontPx)
{
    const QFontMetricsF fm(ChartFont(fontPx));
    std::vector<LegendItem> items;
    double x = origin.x();
    double y = origin.y();
    double rowHeight = 0;
    const double lineHeight = fm.height() + 2 * unit;
    // The floor of 10 units leaves a positive width to wrap in even when the legend is narrower
    // than the sample column.
    const double textRoom = std::max(width - (kSwatch + 4) * unit, 10 * unit);
    for (const Series* s : LegendSeries(chart)) {
        double textWidth = fm.horizontalAdvance(s->name);
        double h = lineHeight;
        if (textWidth > textRoom) {
            const QRectF wrapped =
                fm.boundingRect(QRectF(0, 0, textRoom, 1e6), Qt::TextWordWrap, s->name);
            textWidth = wrapped.width();
            h = wrapped.height() + 2 * unit;
        }
        const double w = (kSwatch + 4) * unit + textWidth;
        // The first entry of a row stays where it is however wide it is; without the first test an
        // entry too wide for any row would leave an empty row above it.
        if (x > origin.x() && x + w > origin.x() + width) {
            x = origin.x();
            y += rowHeight;
            rowHeight = 0;
        }
        items.push_back({s, QRectF(x, y, w, h)});
        // Rows can mix wrapped and single-line entries, so the tallest one decides where the next
        // row starts.
        rowHeight = std::max(rowHeight, h);
        x += w + 14 * unit;
    }
    return items;
}

// Sets the painter's font for a line of text that must fit a length: smaller, down to three
// quarters of its size, until it fits, and elided beyond that, so that it never runs past its
// room. The text to draw.
QString FitLine(QPainter& p, double px, bool bold, const QString& text, double length)
{
    // Each pass measures the current font and shrinks it when the text is too long. A 12 pixel
    // text is tried at 12, 11 and 10, then set to 9 without another measurement; the elision below
    // covers the case where 9 is still too large.
    QFont font = ChartFont(px, bold);
    for (double scale : {0.9, 0.8, 0.75}) {
        if (QFontMetricsF(font).horizontalAdvance(text) <= length)
            break;
        font = ChartFont(px * scale, bold);
    }
    p.setFont(font);
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, length);
}

// The pixel length sets how many ticks are asked for on date and linear axes, with 2 as the least.
// At unit 1, a linear axis of 700 pixels asks for 10. A log axis takes its ticks from its range
// alone.
std::vector<Tick> TicksOf(const Axis& axis, double pixels, double unit, const QLocale& locale)
{
    switch (axis.kind) {
    case Axis::Kind::Log:
        return LogTicks(axis.min, axis.max, locale);
    case Axis::Kind::Date:
        return DateTicks(axis.min, axis.max, std::max(2, int(pixels / (64 * unit))), locale);
    case Axis::Kind::Linear:
        break;
    }
    return LinearTicks(axis.min, axis.max, std::max(2, int(pixels / (70 * unit))), locale);
}

QPen SeriesPen(const Series& s, double unit)
{
    // A line of one device pixel or less is a hairline, which the raster engine draws several
    // times faster than a stroked outline.
    const double width = s.width * unit <= 1 ? 0 : s.width * unit;
    // Bevel joins keep sharp turns in noisy data from growing the long spikes that mitred joins
    // would give.
    return QPen(s.color, width, s.style, Qt::FlatCap, Qt::BevelJoin);
}

// A marker is filled with its fill, else its colour, unless it is drawn open.
QBrush MarkerBrush(const Series& s)
{
    if (s.openMarkers)
        return Qt::NoBrush;
    return s.fill == Qt::transparent ? QBrush(s.color) : QBrush(s.fill);
}

// Draws with the pen and brush the caller has set. The radius r is a nominal half size: the
// triangle and diamond reach a little beyond it. Pixel y grows downward, so subtracting from y
// moves a corner up. The cross is made of strokes and ignores the brush.
void DrawMarker(QPainter& p, Marker marker, QPointF c, double r)
{
    switch (marker) {
    case Marker::None:
        return;
    case Marker::Circle:
        p.drawEllipse(c, r, r);
        return;
    case Marker::Square:
        p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        return;
    case Marker::Triangle: {
        const QPointF pts[3] = {{c.x(), c.y() - 1.2 * r},
                                {c.x() - 1.1 * r, c.y() + 0.8 * r},
                                {c.x() + 1.1 * r, c.y() + 0.8 * r}};
        p.drawPolygon(pts, 3);
        return;
    }
    case Marker::Diamond: {
        const QPointF pts[4] = {{c.x(), c.y() - 1.3 * r},
                                {c.x() + 1.1 * r, c.y()},
                                {c.x(), c.y() + 1.3 * r},
                                {c.x() - 1.1 * r, c.y()}};
        p.drawPolygon(pts, 4);
        return;
    }
    case Marker::Cross:
        p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
        p.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
        return;
    }
}

// Zero and negative values have no finite logarithm, so a log axis has no place for them.
bool Plottable(const Axis& a, double v)
{
    return std::isfinite(v) && (a.kind != Axis::Kind::Log || v > 0);
}

// The series' points in pixels, split where a point cannot be shown on the axes.
std::vector<QPolygonF> PixelRuns(const ChartLayout& layout, const std::vector<QPointF>& points)
{
    // The last run is the one being filled, and no other run may be empty. Several bad points in a
    // row therefore make one gap: good, good, bad, bad, good gives runs of two points and one. A
    // run of one point is kept because its marker can still be drawn.
    std::vector<QPolygonF> runs(1);
    for (const QPointF& p : points) {
        if (!Plottable(layout.x(), p.x()) || !Plottable(layout.y(), p.y())) {
            if (!runs.back().isEmpty())
                runs.emplace_back();
            continue;
        }
        runs.back().append(layout.toPixel(p));
    }
    if (runs.back().isEmpty())
        runs.pop_back();
    return runs;
}

// The parts of a polyline inside rect (Liang-Barsky on each segment), so that the stroker
// never works on the long stretches of a curve far outside the axes.
std::vector<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& rect)
{
    // Pieces are collected in current and moved to the output when the line leaves the rectangle.
    // A line of fewer than two points has no segment and gives nothing.
    std::vector<QPolygonF> out;
    QPolygonF current;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1];
        const QPointF d = line[i] - a;
        double t0 = 0, t1 = 1;
        // One entry for each edge, in the order left, right, top, bottom. The point a + t d is on
        // the inner side of edge k when t p[k] <= q[k].
        const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
        const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                             rect.bottom() - a.y()};
        bool visible = true;
        for (int k = 0; k < 4 && visible; ++k) {
            // A segment parallel to an edge is wholly on one side of it, and dividing by its zero
            // p would give no usable t.
            if (p[k] == 0) {
                visible = q[k] >= 0;
            } else {
                // A negative p crosses the edge inward and raises the start t0; a positive p
                // crosses outward and lowers the end t1. From x = -10 to x = 30 with edges at 0
                // and 20, left gives -10 / -40 = 0.25 and right gives 30 / 40 = 0.75, which are
                // the points x = 0 and x = 20.
                const double r = q[k] / p[k];
                if (p[k] < 0)
                    t0 = std::max(t0, r);
                else
                    t1 = std::min(t1, r);
                visible = t0 <= t1;
            }
        }
        if (!visible) {
            if (current.size() > 1)
                out.push_back(current);
            current.clear();
            continue;
        }
        const QPointF from = a + d * t0;
        const QPointF to = a + d * t1;
        // A segment that starts where the last piece ended continues it, so the join and the dash
        // pattern carry on. QPointF compares with a tolerance, which absorbs the rounding in a + d
        // * t1. Any other start means the line left the rectangle and came back, so a new piece
        // begins.
        if (current.isEmpty() || current.back() != from) {
            if (current.size() > 1)
                out.push_back(current);
            current = QPolygonF{from};
        }
        current.append(to);
    }
    if (current.size() > 1)
        out.push_back(current);
    return out;
}

// Draws the sample in the first kSwatch units of the entry's box, centred on its height, so beside
// a wrapped text it sits at the middle of the lines.
void DrawSwatch(QPainter& p, const Series& s, const QRectF& box, double unit)
{
    const QPointF mid(box.left() + kSwatch * unit / 2, box.center().y());
    const QPointF a(box.left() + 2 * unit, mid.y());
    const QPointF b(box.left() + (kSwatch - 2) * unit, mid.y());
    p.setPen(SeriesPen(s, unit));
    p.setBrush(Qt::NoBrush);
    switch (s.kind) {
    case Series::Kind::Polygon: {
        p.setBrush(s.fill);
        const QRectF r(box.left() + 3 * unit, mid.y() - 5 * unit, (kSwatch - 6) * unit, 10 * unit);
        p.drawRect(r);
        break;
    }
    case Series::Kind::VerticalLine:
        p.drawLine(QPointF(mid.x(), mid.y() - 6 * unit), QPointF(mid.x(), mid.y() + 6 * unit));
        break;
    case Series::Kind::Points:
        break;
    case Series::Kind::Line:
    case Series::Kind::HorizontalLine:
        p.drawLine(a, b);
        break;
    }
    if (s.marker != Marker::None) {
        // The outline width follows the same rule as the markers in the plot, so the sample
        // matches them at its slightly smaller radius.
        p.setPen(QPen(s.color, 1.2 * unit * (s.openMarkers ? s.width : 1)));
        p.setBrush(MarkerBrush(s));
        DrawMarker(p, s.marker, mid, 3.5 * unit);
    }
}

// The greatest 1, 2 or 5 x 10^k not above a quarter of the span.
double ScaleBarLength(double span)
{
    // The span must be above zero. A span of 1000 gives a target of 250 and a decade of 100: 500
    // is too long, so the bar is 200. A span of 3 gives a target of 0.75 and a bar of 0.5.
    const double target = span / 4;
    const double decade = std::pow(10.0, std::floor(std::log10(target)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * decade <= target)
            return m * decade;
    // Reached when rounding in the power leaves the decade just above the target; the decade is
    // then still the right length.
    return decade;
}

} // namespace

QString Axis::title() const
{
    return unit.isEmpty() ? label : label + QStringLiteral(" (") + unit + QLatin1Char(')');
}

// The number of device pixels in 1/96 inch: 1 at 96 dpi, 3.125 at 300 dpi. A painter without a
// device counts as 96 dpi.
double UnitOf(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

// Works from the outside inward, because each step needs the one before: the y labels' width fixes
// the left edge, the left edge fixes the legend's width and so its height, and what is left over
// becomes the plot. The axis ranges are adjusted last, once the plot's size in pixels is known.
// The chart itself is not changed.
ChartLayout::ChartLayout(const Chart& chart, const QRectF& rect, double unit)
    : m_x(chart.x), m_y(chart.y), m_unit(unit)
{
    const double u = unit;
    const QFontMetricsF title(ChartFont(kTitlePx * u, true));
    const QFontMetricsF label(ChartFont(kLabelPx * u));
    const QFontMetricsF tick(ChartFont(kTickPx * u));

    const QRectF inner = rect.adjusted(kMargin * u, kMargin * u, -kMargin * u, -kMargin * u);
    titleArea = QRectF(inner.left(), inner.top(), inner.width(),
                       chart.title.isEmpty() ? 0 : title.height() + 6 * u);

    // The plot's height depends on the legend, whose height depends on this width, so the labels
    // are measured for ticks over the whole inner height instead.
    double yTickWidth = 0;
    for (const Tick& t : TicksOf(m_y, inner.height(), u, chart.locale))
        yTickWidth = std::max(yTickWidth, tick.horizontalAdvance(t.label));
    const double left = inner.left() + (m_y.title().isEmpty() ? 0 : label.height() + 6 * u) +
                        yTickWidth + kTickLength * u + 4 * u;
    const double right = inner.right() - 18 * u;

    // A legend that would take more than a third of a small chart is set smaller.
    double legendHeight = 0;
    for (double scale : {1.0, 0.9, 0.8}) {
        legendFontPx = kTickPx * u * scale;
        // The trial legend starts at y = 0, so the lowest bottom edge among its entries is its
        // height. If even the smallest scale takes more than a third, that scale is kept.
        legendHeight = 0;
        for (const LegendItem& item :
             FlowLegend(chart, QPointF(left, 0), std::max(right - left, 50 * u), u, legendFontPx))
            legendHeight = std::max(legendHeight, item.box.bottom());
        if (legendHeight <= inner.height() / 3)
            break;
    }
    // DrawChart flows the legend again from this area's corner with legendFontPx, so both have to
    // come from the same trial.
    legendArea = QRectF(left, inner.bottom() - legendHeight, right - left, legendHeight);

    // Counts upward from the legend: a gap, the x axis title, the tick labels, the tick marks.
    // DrawChart places these parts with the same distances, so a change here needs the same change
    // there.
    const double bottom = legendArea.top() - (legendHeight > 0 ? 6 * u : 0) -
                          (m_x.title().isEmpty() ? 0 : label.height() + 4 * u) - tick.height() -
                          kTickLength * u - 2 * u;
    const double top = titleArea.bottom() + 6 * u;
    // In a rectangle too small for all the parts the plot still gets 20 units of height, which
    // keeps the divisions by its height below valid.
    m_plot = QRectF(QPointF(left, top), QPointF(right, std::max(bottom, top + 20 * u)));

    // The scale bar sits in the plot's lower left: keep a strip below the data for its box, so
    // that it never hides a shape.
    if (!chart.scaleBarUnit.isEmpty() && m_y.kind == Axis::Kind::Linear && m_y.max > m_y.min) {
        const double strip = tick.height() + 26 * u;
        // Lowering the minimum by this share leaves exactly the strip empty. With a plot of 400
        // pixels, a strip of 40 and a range of 0 to 90, the minimum drops by 40 / 360 * 90 = 10,
        // and 10 of the new 100 units take 40 pixels. A plot of three strips or less is left
        // alone, as the strip would take too much of it.
        if (m_plot.height() > 3 * strip)
            m_y.min -= strip / (m_plot.height() - strip) * (m_y.max - m_y.min);
    }

    if (chart.equalScales && m_plot.width() > 0 && m_plot.height() > 0) {
        // The same data units per pixel on both axes: widen the tighter one about its centre.
        // x's data units per pixel counted in y's units.
        const double r = chart.xUnitOverYUnit > 0 ? chart.xUnitOverYUnit : 1;
        const double sx = (m_x.max - m_x.min) * r / m_plot.width();
        const double sy = (m_y.max - m_y.min) / m_plot.height();
        // The axis with more units per pixel sets the scale, so no data is cut off. With both
        // ranges 0 to 100, r = 1 and a plot of 500 by 200, sx is 0.2 and sy is 0.5: x widens to
        // -75 to 175, which is 0.5 per pixel too. This comes after the scale bar's strip because
        // the strip changes y's range.
        if (sx > sy) {
            const double c = 0.5 * (m_y.min + m_y.max);
            const double half = 0.5 * sx * m_plot.height();
            m_y.min = c - half;
            m_y.max = c + half;
        } else if (sy > sx) {
            const double c = 0.5 * (m_x.min + m_x.max);
            // Dividing by r turns y's units per pixel back into x's own units.
            const double half = 0.5 * sy / r * m_plot.width();
            m_x.min = c - half;
            m_x.max = c + half;
        }
    }
}

// The position of a value along its axis: 0 at the minimum, 1 at the maximum, and beyond these for
// values outside. On an axis of 0 to 10 the value 1000 would be at 100 and is pinned at 50.
double ChartLayout::fraction(const Axis& a, double v) const
{
    double f = 0;
    if (a.kind == Axis::Kind::Log)
        f = (std::log10(v) - std::log10(a.min)) / (std::log10(a.max) - std::log10(a.min));
    else
        f = (v - a.min) / (a.max - a.min);
    // An empty range divides by zero. Minus infinity goes to the low side; plus infinity and NaN,
    // which fails the comparison, go to the high side.
    if (!std::isfinite(f))
        return f < 0 ? -kFarOut : kFarOut;
    return std::clamp(f, -kFarOut, kFarOut);
}

// The inverse of fraction for positions that were not pinned. On a log axis from 1 to 1000,
// halfway is 10 to the power 1.5, about 31.6.
double ChartLayout::value(const Axis& a, double f) const
{
    if (a.kind == Axis::Kind::Log)
        return std::pow(10.0, std::log10(a.min) + f * (std::log10(a.max) - std::log10(a.min)));
    return a.min + f * (a.max - a.min);
}

// Data y grows upward and pixel y downward, so y is measured from the plot's bottom edge.
QPointF ChartLayout::toPixel(QPointF data) const
{
    return {m_plot.left() + fraction(m_x, data.x()) * m_plot.width(),
            m_plot.bottom() - fraction(m_y, data.y()) * m_plot.height()};
}

QPointF ChartLayout::toData(QPointF pixel) const
{
    return {value(m_x, (pixel.x() - m_plot.left()) / m_plot.width()),
            value(m_y, (m_plot.bottom() - pixel.y()) / m_plot.height())};
}

// The painter's state is saved first and restored at the end, so the caller's pen, font and hints
// survive. The unit comes from the painter's device, so the same chart keeps its proportions on
// screen and on paper.
ChartLayout DrawChart(QPainter& p, const Chart& chart, const QRectF& rect)
{
    const double u = UnitOf(p);
    const ChartLayout layout(chart, rect, u);
    const QRectF plot = layout.plotArea();
    p.save();
    // Axis-parallel rules are drawn without antialiasing, which costs most of the drawing time
    // and would only blur them; the data's curves and shapes are smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(rect, Qt::white);

    if (!chart.title.isEmpty()) {
        p.setPen(Qt::black);
        const QString title =
            FitLine(p, kTitlePx * u, true, chart.title, layout.titleArea.width() - 2 * u);
        p.drawText(layout.titleArea, Qt::AlignHCenter | Qt::AlignTop, title);
    }

    // Ticks are taken from the layout's axes, whose ranges may be wider than the chart's own.
    const std::vector<Tick> xt = TicksOf(layout.x(), plot.width(), u, chart.locale);
    const std::vector<Tick> yt = TicksOf(layout.y(), plot.height(), u, chart.locale);

    // Grid under the data.
    const QColor majorGrid(0xd8, 0xd8, 0xd8);
    const QColor minorGrid(0xee, 0xee, 0xee);
    for (const Tick& t : xt) {
        const double px =
            layout
                .toPixel(
                    {t.value, layout.y().kind == Axis::Kind::Log ? layout.y().min : layout.y().min})
                .x();
        p.setPen(QPen(t.major ? majorGrid : minorGrid, 1 * u));
        p.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
    }
    for (const Tick& t : yt) {
        const double py = layout.toPixel({layout.x().min, t.value}).y();
        p.setPen(QPen(t.major ? majorGrid : minorGrid, 1 * u));
        p.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
    }

    // The inner save limits the clip and the smoothing to the data; the labels drawn later lie
    // outside this clip and would vanish under it.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // One unit of slack on each side keeps a curve that runs along the frame from losing the outer
    // half of its width.
    const QRectF clip = plot.adjusted(-1 * u, -1 * u, 1 * u, 1 * u);
    p.setClipRect(clip);
    // Filled areas first, so that lines stay visible over them.
    for (const Series& s : chart.series) {
        if (s.kind != Series::Kind::Polygon)
            continue;
        p.setPen(SeriesPen(s, u));
        p.setBrush(s.fill);
        // Each run is closed into a shape of its own, so a point that cannot be shown splits the
        // area. Polygons are left to the painter's clip, since cutting them as polylines would
        // open their outlines.
        for (const QPolygonF& run : PixelRuns(layout, s.points))
            p.drawPolygon(run);
    }
    for (const Series& s : chart.series) {
        p.setPen(SeriesPen(s, u));
        p.setBrush(Qt::NoBrush);
        switch (s.kind) {
        case Series::Kind::Polygon:
            break;
        case Series::Kind::Line:
            // Gaps in the data are split off first, then each run is cut to the same rectangle the
            // painter clips to.
            for (const QPolygonF& run : PixelRuns(layout, s.points))
                for (const QPolygonF& part : ClipPolyline(run, clip))
                    p.drawPolyline(part);
            break;
        case Series::Kind::VerticalLine:
            // A rule uses one coordinate of its first point and spans the whole plot. Outside the
            // axis range its pixel falls beyond the clip, so nothing shows.
            if (!s.points.empty() && Plottable(layout.x(), s.points[0].x())) {
                const double px = layout.toPixel({s.points[0].x(), layout.y().min}).x();
                p.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
            }
            break;
        case Series::Kind::HorizontalLine:
            if (!s.points.empty() && Plottable(layout.y(), s.points[0].y())) {
                const double py = layout.toPixel({layout.x().min, s.points[0].y()}).y();
                p.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
            }
            break;
        case Series::Kind::Points:
            break;
        }
        // Markers come after the series' own line and so lie on top of it. Rules get none, because
        // the other coordinate of their point plays no part. Points are taken from the uncut runs,
        // so a single isolated point is marked too.
        if (s.marker != Marker::None && s.kind != Series::Kind::VerticalLine &&
            s.kind != Series::Kind::HorizontalLine) {
            p.setPen(QPen(s.color, 1.2 * u * (s.openMarkers ? s.width : 1)));
            p.setBrush(MarkerBrush(s));
            for (const QPolygonF& run : PixelRuns(layout, s.points))
                for (const QPointF& c : run)
                    DrawMarker(p, s.marker, c, 4 * u);
        }
    }
    p.restore();

    // Frame, ticks and their labels.
    p.setPen(QPen(Qt::black, 1 * u));
    p.setBrush(Qt::NoBrush);
    // Drawn after the data so that curves and areas do not cover the frame.
    p.drawRect(plot);
    const QFont tickFont = ChartFont(kTickPx * u);
    const QFontMetricsF tfm(tickFont);
    p.setFont(tickFont);
    // Far enough left that the first label passes the spacing test below.
    double lastRight = -1e300;
    for (const Tick& t : xt) {
        const double px = layout.toPixel({t.value, layout.y().min}).x();
        // Half a unit of tolerance keeps a tick at the very end of the axis when rounding puts it
        // just outside the frame.
        if (px < plot.left() - 0.5 * u || px > plot.right() + 0.5 * u)
            continue;
        const double len = (t.major ? kTickLength : kTickLength / 2) * u;
        p.drawLine(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + len));
        if (t.label.isEmpty())
            continue;
        const double w = tfm.horizontalAdvance(t.label);
        QRectF box(px - w / 2, plot.bottom() + kTickLength * u + 2 * u, w, tfm.height());
        // A label at either end of the axis is moved in rather than cut by the chart's edge.
        if (box.right() > rect.right() - 1 * u)
            box.moveRight(rect.right() - 1 * u);
        if (box.left() < rect.left() + 1 * u)
            box.moveLeft(rect.left() + 1 * u);
        // The test comes after the box was moved in, so it sees the final place. At unit 1, after
        // a label ending at 100, one starting at 103 is dropped and one at 104 is drawn. It
        // compares with the last label drawn alone, so it relies on ticks running from left to
        // right.
        if (box.left() < lastRight + 4 * u)
            continue; // a label that would touch the previous one is left out
        p.drawText(box, Qt::AlignCenter, t.label);
        lastRight = box.right();
    }
    for (const Tick& t : yt) {
        const double py = layout.toPixel({layout.x().min, t.value}).y();
        if (py < plot.top() - 0.5 * u || py > plot.bottom() + 0.5 * u)
            continue;
        const double len = (t.major ? kTickLength : kTickLength / 2) * u;
        p.drawLine(QPointF(plot.left() - len, py), QPointF(plot.left(), py));
        if (t.label.isEmpty())
            continue;
        const double w = tfm.horizontalAdvance(t.label);
        p.drawText(QRectF(plot.left() - kTickLength * u - 3 * u - w, py - tfm.height() / 2, w,
                          tfm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, t.label);
    }

    // Axis titles.
    const QFont labelFont = ChartFont(kLabelPx * u);
    const QFontMetricsF lfm(labelFont);
    p.setFont(labelFont);
    if (!layout.x().title().isEmpty()) {
        const QRectF box(plot.left(),
                         plot.bottom() + kTickLength * u + 2 * u + tfm.height() + 2 * u,
                         plot.width(), lfm.height());
        const QString title = FitLine(p, kLabelPx * u, false, layout.x().title(), box.width());
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, title);
    }
    if (!layout.y().title().isEmpty()) {
        p.save();
        // After the quarter turn, local x runs up the page and local y to the right. With the
        // origin at the plot's middle height, a box from minus half to plus half the plot's height
        // centres the title along the axis.
        p.translate(rect.left() + kMargin * u, plot.center().y());
        p.rotate(-90);
        const QString title = FitLine(p, kLabelPx * u, false, layout.y().title(), plot.height());
        p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), lfm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, title);
        p.restore();
    }

    // Scale bar at the lower left and north arrow at the upper right, inside the plot.
    if (!chart.scaleBarUnit.isEmpty()) {
        // Converts x axis units into the unit the bar is labelled in; anything not above zero
        // counts as 1.
        const double per = chart.scaleBarPerX > 0 ? chart.scaleBarPerX : 1;
        const double span = (layout.x().max - layout.x().min) * per;
        const double length = ScaleBarLength(span);
        const double x0 = plot.left() + 14 * u;
        // The bar's share of the span is its share of the plot's width: a span of 500 gives a bar
        // of 100, a fifth of the plot.
        const double x1 = x0 + length / span * plot.width();
        const double y0 = plot.bottom() - 14 * u;
        const QString text =
            TickNumber(length, 0, chart.locale) + QLatin1Char(' ') + chart.scaleBarUnit;
        // The pale backing covers the wider of bar and text, so a long label over a short bar
        // stays readable above the grid.
        const QRectF back(x0 - 6 * u, y0 - tfm.height() - 8 * u,
                          std::max(x1 - x0, tfm.horizontalAdvance(text)) + 12 * u,
                          tfm.height() + 14 * u);
        p.fillRect(back, QColor(255, 255, 255, 220));
        p.setPen(QPen(Qt::black, 2 * u, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x0, y0), QPointF(x1, y0));
        p.setPen(QPen(Qt::black, 1 * u));
        p.drawLine(QPointF(x0, y0 - 4 * u), QPointF(x0, y0 + 3 * u));
        p.drawLine(QPointF(x1, y0 - 4 * u), QPointF(x1, y0 + 3 * u));
        p.setFont(tickFont);
        p.drawText(QRectF(x0, y0 - tfm.height() - 5 * u, back.width(), tfm.height()),
                   Qt::AlignLeft | Qt::AlignBottom, text);
    }
    if (chart.northDeg) {
        p.setRenderHint(QPainter::Antialiasing, true);
        const double r = 14 * u;
        // The letter's centre is 11 units beyond the ring's radius and its box reaches 8 further,
        // 19 in all. The inset of 24 therefore keeps it inside the plot's top and right edges
        // whichever way north points.
        const QPointF c(plot.right() - r - 24 * u, plot.top() + r + 24 * u);
        // The angle runs counterclockwise from the page's right: 90 degrees gives the direction
        // (0, -1), straight up.
        const double a = *chart.northDeg * std::numbers::pi / 180;
        // Screen y points down: north on the page is (cos a, -sin a).
        const QPointF dir(std::cos(a), -std::sin(a));
        const QPointF side(-dir.y(), dir.x());
        p.setPen(QPen(Qt::black, 1 * u));
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(c, r + 2 * u, r + 2 * u);
        const QPointF tip = c + dir * r;
        const QPointF tail = c - dir * r;
        // The third point lies halfway between centre and tail, which cuts a notch into the
        // arrow's base and makes its direction clear.
        const QPointF arrow[4] = {tip, tail + side * (r * 0.45), c - dir * (r * 0.5),
                                  tail - side * (r * 0.45)};
        p.setBrush(Qt::black);
        p.drawPolygon(arrow, 4);
        // The letter beyond the tip, outside the ring.
        const QFont bold = ChartFont(kTickPx * u, true);
        p.setFont(bold);
        const QPointF at = c + dir * (r + 11 * u);
        p.drawText(QRectF(at.x() - 8 * u, at.y() - 8 * u, 16 * u, 16 * u), Qt::AlignCenter,
                   QStringLiteral("N"));
    }

    // Legend below the axes.
    p.setRenderHint(QPainter::Antialiasing, true);
    // Has to be set before the loop, which measures the painter's current font to tell wrapped
    // entries from single lines.
    p.setFont(ChartFont(layout.legendFontPx));
    for (const LegendItem& item : FlowLegend(chart, layout.legendArea.topLeft(),
                                             layout.legendArea.width(), u, layout.legendFontPx)) {
        DrawSwatch(p, *item.series, item.box, u);
        p.setPen(Qt::black);
        // A text that fits one line is drawn unwrapped: wrapping it at its own measured width
        // may break it where the layout rounds differently.
        const bool wrapped = item.box.height() > QFontMetricsF(p.font()).height() + 2.5 * u;
        // The layout gives a single line the font's height plus 2 units, so the limit of 2.5 tells
        // it from a wrapped text with some room for rounding.
        p.drawText(QRectF(item.box.left() + (kSwatch + 4) * u, item.box.top(),
                          item.box.width() - (kSwatch + 4) * u, item.box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | (wrapped ? Qt::TextWordWrap : 0),
                   item.series->name);
    }
    p.restore();
    return layout;
}

// The first segment whose x range holds x decides, with its ends in either order, so a curve that
// doubles back gives its earliest crossing. Outside all the segments, or with fewer than two
// points, there is no value.
std::optional<double> InterpolateAt(const std::vector<QPointF>& points, double x, bool logY)
{
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF& a = points[i - 1];
        const QPointF& b = points[i];
        if (x < std::min(a.x(), b.x()) || x > std::max(a.x(), b.x()))
            continue;
        // A vertical segment has no single y; its first end is returned, which also avoids
        // dividing by zero.
        if (a.x() == b.x())
            return a.y();
        const double f = (x - a.x()) / (b.x() - a.x());
        // Halfway between y = 1 and y = 100 this gives 10, where the linear rule gives 50.5. If an
        // end is zero or negative the linear rule is used.
        if (logY && a.y() > 0 && b.y() > 0)
            return std::exp(std::log(a.y()) + f * (std::log(b.y()) - std::log(a.y())));
        return a.y() + f * (b.y() - a.y());
    }
    return std::nullopt;
}

QString AxisValueText(const Axis& axis, double value, const QLocale& locale)
{
    switch (axis.kind) {
    // The axis counts Julian days, and the floor keeps any point within a day on that day's date.
    case Axis::Kind::Date: {
        // The date as the Results page writes its dates, so a readout compares at a glance.
        return model::LongDateText(QDate::fromJulianDay(qint64(std::floor(value))), locale);
    }
    case Axis::Kind::Log: {
        // Aims at three significant digits: 0.0123 gets 4 decimals and 345 gets none. More than 6
        // decimals are not written.
        const int digits = std::max(0, 2 - int(std::floor(std::log10(std::abs(value)))));
        return TickNumber(value, std::min(digits, 6), locale);
    }
    case Axis::Kind::Linear:
        break;
    }
    const double span = std::abs(axis.max - axis.min);
    // Resolves about a thousandth of the range: a span of 50 gives 0.05 and so 2 decimals, a span
    // of 5000 gives none. An empty range has no step to go by and uses none.
    const int decimals = span > 0 ? std::clamp(int(-std::floor(std::log10(span / 1000))), 0, 6) : 0;
    return TickNumber(value, decimals, locale);
}

// The layout must be the one made for this chart, as its ranges may differ from the chart's. A
// pixel outside the plot has no readout.
std::optional<Readout> ReadoutAt(const Chart& chart, const ChartLayout& layout, QPointF pixel)
{
    if (!layout.plotArea().contains(pixel))
        return std::nullopt;
    Readout r;
    r.data = layout.toData(pixel);
    auto withUnit = [](const Axis& a, const QString& text) {
        return a.unit.isEmpty() ? text : text + QLatin1Char(' ') + a.unit;
    };
    r.text = withUnit(layout.x(), AxisValueText(layout.x(), r.data.x(), chart.locale)) +
             QStringLiteral(", ") +
             withUnit(layout.y(), AxisValueText(layout.y(), r.data.y(), chart.locale));
    for (const Series& s : chart.series) {
        if (s.kind != Series::Kind::Line || !s.readout)
            continue;
        // On a log y axis the curve is interpolated in logarithms, so with a linear x axis the
        // value lies on the straight segment that was drawn.
        r.curve = InterpolateAt(s.points, r.data.x(), layout.y().kind == Axis::Kind::Log);
        if (r.curve) {
            r.curveName = s.name;
            r.text += QStringLiteral("; ") + s.name + QStringLiteral(": ") +
                      withUnit(layout.y(), AxisValueText(layout.y(), *r.curve, chart.locale));
        }
        // The first line series marked for readout is the one asked, even when it has no value at
        // this x; later ones are not tried.
        break;
    }
    return r;
}

} // namespace ombrelix::plot
