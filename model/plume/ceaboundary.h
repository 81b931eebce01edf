#pragma once

#include "model/base/placement.h"
#include "model/plume/plumefield.h"

#include <QPointF>
#include <QString>
#include <vector>

namespace ombrelix::model {

// One of the three shapes a run puts on a map, in the plume's own frame: feet from the source, x
// downgradient along the centre line, y across it (to the left looking downgradient).
struct PlumeShape {
    CeaBoundary kind = CeaBoundary::Cea;
    std::vector<QPointF> ring; // counter-clockwise, not closed; empty when there is no figure
    double lengthFt = 0;       // from the source downgradient
    double widthFt = 0;        // greatest width across the centre line
    double areaSqFt = 0;

    double areaAcres() const { return areaSqFt / kSquareFeetPerAcre; }
};

// The shape's kind as files name it: "cea", "envelope" or "reported".
QString ShapeKindKey(CeaBoundary kind);
// Its label on maps and pages: "CEA boundary", "Model envelope", "Reported rectangle".
QString ShapeLabel(CeaBoundary kind);
// The kind a stored key names, or nothing for any other text.
std::optional<CeaBoundary> ShapeKindNamed(const QString& key);

// The reported length x width rectangle from the source downgradient, centred on the centre line.
PlumeShape ReportedRectangle(double lengthFt, double widthFt);
// The model's envelope of the action level over all times.
PlumeShape EnvelopeShape(const Envelope& envelope);
// The flow-aligned rectangle from the source that holds both others: as long as the longer of
// the reported length and the envelope's reach, as wide as the wider, centred on the centre line.
PlumeShape CeaRectangle(const Envelope& envelope, double reportedLengthFt, double reportedWidthFt);

// The three shapes of a run, and the one filed as the classification exception area.
struct PlumeShapes {
    PlumeShape cea, envelope, reported;
    CeaBoundary filed = CeaBoundary::Cea;

    const PlumeShape& shape(CeaBoundary kind) const;
    const PlumeShape& boundary() const { return shape(filed); }
};
PlumeShapes ShapesOf(const Envelope& envelope, double reportedLengthFt, double reportedWidthFt,
                     CeaBoundary filed = CeaBoundary::Cea);

// The signed area of a ring (positive counter-clockwise), by the shoelace formula.
double RingArea(const std::vector<QPointF>& ring);

} // namespace ombrelix::model
