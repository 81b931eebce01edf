/*
 * Shows a chart and tracks one point on it, moved by the mouse or the arrow keys. Both inputs end
 * in pointAt, which stores the point, emits its readout and asks for a repaint; painting then
 * draws the chart, the guide through the point and the focus frame. Exports are only requested by
 * signal from the context menu.
 */
#include "ui/charts/chartview.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace ombrelix::ui {

ChartView::ChartView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartView::setChart(const plot::Chart& chart)
{
    m_chart = chart;
    setAccessibleName(chart.accessibleName);
    setAccessibleDescription(chart.accessibleDescription);
    setToolTip(QString());
    update();
}

std::optional<plot::Readout> ChartView::readoutAt(QPointF position) const
{
    // The same layout as the last paint: the widget's rectangle at its own resolution.
    const plot::ChartLayout layout(m_chart, QRectF(rect()), logicalDpiY() / 96.0);
    return plot::ReadoutAt(m_chart, layout, position);
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const plot::ChartLayout layout = plot::DrawChart(painter, m_chart, QRectF(rect()));
    // A guide under the pointer, with a dot where the first curve crosses it.
    if (m_pointer && layout.plotArea().contains(*m_pointer)) {
        const QRectF plot = layout.plotArea();
        painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 0, Qt::DotLine));
        painter.drawLine(QPointF(m_pointer->x(), plot.top()),
                         QPointF(m_pointer->x(), plot.bottom()));
        if (const std::optional<plot::Readout> r = plot::ReadoutAt(m_chart, layout, *m_pointer);
            r && r->curve) {
            const QPointF at = layout.toPixel({r->data.x(), *r->curve});
            // A curve value beyond the axes gets no dot, though the guide stays.
            if (plot.contains(at)) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(QPen(Qt::black, 1));
                painter.setBrush(Qt::white);
                painter.drawEllipse(at, 4, 4);
            }
        }
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        // Only a frame: the guide's dot leaves a white brush that would fill over the chart.
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past its rectangle, hence the smaller size.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    pointAt(event->position());
    QWidget::mouseMoveEvent(event);
}

void ChartView::leaveEvent(QEvent* event)
{
    pointAt(std::nullopt);
    QWidget::leaveEvent(event);
}

void ChartView::pointAt(std::optional<QPointF> position)
{
    const std::optional<plot::Readout> r = position ? readoutAt(*position) : std::nullopt;
    // A point without a readout is dropped as well, and the empty text tells listeners to clear
    // theirs.
    m_pointer = r ? position : std::nullopt;
    emit readoutChanged(r ? r->text : QString());
    update();
}

void ChartView::keyPressEvent(QKeyEvent* event)
{
    const plot::ChartLayout layout(m_chart, QRectF(rect()), logicalDpiY() / 96.0);
    const QRectF plot = layout.plotArea();
    // On a plot 500 pixels wide a key press moves 5 pixels, or 50 with Shift.
    const double step = plot.width() / ((event->modifiers() & Qt::ShiftModifier) ? 10 : 100);
    const QPointF start = m_pointer.value_or(plot.center());
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // With no point yet, the first press only places one at the plot's centre; the step counts
        // from the second press on.
        const double dx = event->key() == Qt::Key_Left ? -step : step;
        // Kept just inside the axes, on the vertical middle when the mouse left no point.
        const double x =
            std::clamp(start.x() + (m_pointer ? dx : 0.0), plot.left() + 0.5, plot.right() - 0.5);
        pointAt(QPointF(x, start.y()));
        return;
    }
    case Qt::Key_Escape:
        // Escape is used up only when there is a point to remove; otherwise the base class passes
        // it on to the parent.
        if (m_pointer) {
            pointAt(std::nullopt);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void ChartView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const std::pair<QString, plot::ChartFormat> items[] = {
        {tr("Export as PNG..."), plot::ChartFormat::Png},
        {tr("Export as SVG..."), plot::ChartFormat::Svg},
        {tr("Export as PDF..."), plot::ChartFormat::Pdf},
    };
    for (const auto& [text, format] : items) {
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const plot::ChartFormat f = format;
        menu.addAction(text, this, [this, f] { emit exportRequested(f); });
    }
    menu.exec(event->globalPos());
}

} // namespace ombrelix::ui
