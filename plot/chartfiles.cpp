/*
 * Renders a chart in memory as a PNG, SVG or PDF file and matches formats with file suffixes. Each
 * format sets up a paint device with a size and a resolution and hands it to DrawChart, which
 * takes its scale from that resolution, so both must be set before painting starts. The painter
 * must be finished before the bytes are complete. An empty array reports failure.
 */
#include "plot/chartfiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

namespace ombrelix::plot {

namespace {

constexpr double kPngDpi = 192;
constexpr double kInchesPerMetre = 1 / 0.0254;

} // namespace

QByteArray ChartBytes(const Chart& chart, ChartFormat format, QSizeF size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Written as a negated comparison so that a NaN size is refused as well.
    if (!buffer.open(QIODevice::WriteOnly) || !(size.width() > 0) || !(size.height() > 0))
        return {};
    switch (format) {
    case ChartFormat::Png: {
        const double scale = kPngDpi / 96;
        // Rounded up so that a fractional size loses no edge: 400.3 wide becomes 801 pixels.
        QImage image(
            QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale))),
            QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return {};
        // UnitOf reads this back as 192 dpi, which makes the chart's unit 2 pixels.
        image.setDotsPerMeterX(int(std::lround(kPngDpi * kInchesPerMetre)));
        image.setDotsPerMeterY(int(std::lround(kPngDpi * kInchesPerMetre)));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            DrawChart(painter, chart, QRectF(QPointF(0, 0), image.size()));
        }
        if (!image.save(&buffer, "PNG"))
            return {};
        break;
    }
    case ChartFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(96);
        svg.setSize(size.toSize());
        // The size above is rounded to whole units; the view box keeps the exact one.
        svg.setViewBox(QRectF(QPointF(0, 0), size));
        svg.setTitle(chart.title);
        svg.setDescription(chart.accessibleDescription);
        QPainter painter;
        if (!painter.begin(&svg))
            return {};
        DrawChart(painter, chart, QRectF(QPointF(0, 0), size));
        painter.end();
        break;
    }
    case ChartFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(chart.title);
        pdf.setCreator(QStringLiteral("Ombrelix"));
        // Converts 1/96 inch to points, so 960 becomes 720. ExactMatch stops Qt from snapping to a
        // nearby standard page.
        pdf.setPageSize(
            QPageSize(size * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf))
            return {};
        DrawChart(painter, chart, QRectF(0, 0, pdf.width(), pdf.height()));
        painter.end();
        break;
    }
    }
    buffer.close();
    return bytes;
}

QString ChartFormatSuffix(ChartFormat format)
{
    switch (format) {
    case ChartFormat::Png:
        return QStringLiteral("png");
    case ChartFormat::Svg:
        return QStringLiteral("svg");
    case ChartFormat::Pdf:
        return QStringLiteral("pdf");
    }
    return {};
}

std::optional<ChartFormat> ChartFormatOf(const QString& fileName)
{
    // Lower case, so "Plot.PNG" matches too.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (ChartFormat format : {ChartFormat::Png, ChartFormat::Svg, ChartFormat::Pdf})
        if (suffix == ChartFormatSuffix(format))
            return format;
    return std::nullopt;
}

} // namespace ombrelix::plot
