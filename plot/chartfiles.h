#pragma once

#include "plot/chart.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

namespace ombrelix::plot {

enum class ChartFormat { Png, Svg, Pdf };

// The default size of an exported chart, in 1/96 inch (7.5 x 5 in).
inline constexpr QSizeF kChartFileSize(720, 480);

// The chart drawn by DrawChart into a file's bytes: a PNG at 192 dpi, an SVG (Qt Svg's
// generator) or a one-page PDF of the chart's own size. Empty when the format cannot be written.
QByteArray ChartBytes(const Chart& chart, ChartFormat format, QSizeF size = kChartFileSize);

// The format a file name asks for by its suffix (png, svg, pdf; case ignored).
std::optional<ChartFormat> ChartFormatOf(const QString& fileName);
// The suffix of a file in that format, which ChartFormatOf reads back.
QString ChartFormatSuffix(ChartFormat format);

} // namespace ombrelix::plot
