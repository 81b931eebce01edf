#pragma once

#include "plot/ticks.h"

#include <QColor>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

namespace ombrelix::plot {

struct Axis {
    enum class Kind { Linear, Log, Date }; // Date: values are Julian days
    Kind kind = Kind::Linear;
    double min = 0;
    double max = 1;
    QString label; // "Concentration"
    QString unit;  // "ppb"; none on a date axis
    // "Concentration (ppb)"
    QString title() const;
};

enum class Marker { None, Circle, Square, Triangle, Diamond, Cross };

struct Series {
    enum class Kind {
        Line,           // polyline through points
        Polygon,        // closed ring, filled with fill
        Points,         // a marker at each point
        VerticalLine,   // across the plot at points[0].x()
        HorizontalLine, // across the plot at points[0].y()
    };
    Kind kind = Kind::Line;
    QString name; // the legend's text; no entry when empty
    std::vector<QPointF> points;
    QColor color = Qt::black;
    double width = 1; // pen width in 1/96 inch; a hairline at 1 on a 96 dpi screen
    Qt::PenStyle style = Qt::SolidLine;
    QColor fill = Qt::transparent;
    Marker marker = Marker::None;
    // The markers are outlines only, their pen width times the series' width.
    bool openMarkers = false;
    // The readout gives this line's value under the pointer (the first such line).
    bool readout = false;
};

// What a chart shows; drawn by DrawChart on any painter.
struct Chart {
    QString title;
    Axis x;
    Axis y;
    std::vector<Series> series;
    // One data unit is as long on x as on y (times xUnitOverYUnit); the axes' ranges widen to
    // keep it.
    bool equalScales = false;
    double xUnitOverYUnit = 1; // the cosine of the latitude for longitude over latitude
    // A scale bar labelled with this unit ("ft"), scaleBarPerX of them to one x data unit; none
    // when empty.
    QString scaleBarUnit;
    double scaleBarPerX = 1;
    // The direction of north, counter-clockwise from +x, for a north arrow.
    std::optional<double> northDeg;
    QString accessibleName;
    QString accessibleDescription;
    QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
};

// Where the chart's parts fall on a painter's rectangle, and the mapping between data and
// pixels inside it.
class ChartLayout {
public:
    // unit: device pixels per 1/96 inch (1 on a 96 dpi screen).
    ChartLayout(const Chart& chart, const QRectF& rect, double unit);

    const QRectF& plotArea() const { return m_plot; }
    const Axis& x() const { return m_x; }
    const Axis& y() const { return m_y; }
    double unit() const { return m_unit; }
    QPointF toPixel(QPointF data) const;
    QPointF toData(QPointF pixel) const;

    QRectF titleArea;
    QRectF legendArea;
    double legendFontPx = 0;

private:
    double fraction(const Axis& a, double v) const;
    double value(const Axis& a, double f) const;

    QRectF m_plot;
    Axis m_x;
    Axis m_y;
    double m_unit = 1;
};

// Device pixels per 1/96 inch on the painter's device.
double UnitOf(const QPainter& painter);

// Draws the chart into rect; the layout it used.
ChartLayout DrawChart(QPainter& painter, const Chart& chart, const QRectF& rect);

// The data under a pixel, as text for the readout, and the value there of the first line series
// marked for the readout (by linear interpolation of its x). Nothing outside the plot area.
struct Readout {
    QPointF data;
    std::optional<double> curve;
    QString curveName;
    QString text;
};
std::optional<Readout> ReadoutAt(const Chart& chart, const ChartLayout& layout, QPointF pixel);

// The value of a polyline at x (linear interpolation; on a log axis in log y); nothing outside
// its x range.
std::optional<double> InterpolateAt(const std::vector<QPointF>& points, double x, bool logY);

// A value as the axis shows it: a date, or a number with as many digits as the axis needs.
QString AxisValueText(const Axis& axis, double value, const QLocale& locale);

} // namespace ombrelix::plot
