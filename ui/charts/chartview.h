#pragma once

#include "plot/chart.h"
#include "plot/chartfiles.h"

#include <QWidget>
#include <optional>

namespace ombrelix::ui {

// One chart on the screen, drawn by the plot canvas exactly as it is exported; reports the data
// under the mouse pointer and offers the chart's exports on its context menu.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    void setChart(const plot::Chart& chart);
    const plot::Chart& chart() const { return m_chart; }

    // The readout for a point of the widget, as the mouse shows it; nothing outside the axes.
    std::optional<plot::Readout> readoutAt(QPointF position) const;

    QSize sizeHint() const override { return {560, 380}; }
    QSize minimumSizeHint() const override { return {360, 260}; }

signals:
    void readoutChanged(const QString& text);
    void exportRequested(plot::ChartFormat format);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Left and Right move the readout's point along the axis (Shift: ten times as far), Escape
    // takes it away.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pointAt(std::optional<QPointF> position);

    plot::Chart m_chart;
    std::optional<QPointF> m_pointer; // where the mouse is, while it is over the axes
};

} // namespace ombrelix::ui
