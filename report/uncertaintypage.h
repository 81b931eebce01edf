#pragma once

#include "model/uncertainty/engine.h"
#include "report/pagedcanvas.h"

#include <QLocale>
#include <QRectF>
#include <QSizeF>
#include <array>

class QPainter;

namespace ombrelix::report {

// What the printed uncertainty shows: the ranges against the boxes' values, the band, the
// corners, and the band's and the tornado's charts.
struct UncertaintyPageInputs {
    model::UncertaintyResult result;
    model::UncertaintyRanges ranges;
    model::InputValues likely{};
    std::array<QString, model::kRangedInputCount> units; // by model::RangedInput
    QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
};

// The inputs of the page for a prepared engine and its result.
UncertaintyPageInputs UncertaintyPageOf(const model::UncertaintyEngine& engine,
                                        model::UncertaintyResult result, const QLocale& locale);

// Paints the page in area (the painter's device coordinates), laid out for a printable area of
// areaPoints points. False when the painter failed.
bool PaintUncertaintyPage(QPainter& painter, const QRectF& area,
                          const UncertaintyPageInputs& inputs, QSizeF areaPoints);
// The page for a report document, holding its own copy of the inputs.
PagePainter UncertaintyPage(UncertaintyPageInputs inputs, QSizeF areaPoints);

} // namespace ombrelix::report
