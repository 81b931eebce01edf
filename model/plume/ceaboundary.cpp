/*
 * Builds the three plume shapes of a run from the model's envelope and the reported length and
 * width, and translates their kinds to and from text. ShapesOf makes all three at once and records
 * which one is filed; PlumeShapes then looks a shape up by kind. Both rectangles come from one
 * helper, so they share the same frame and corner order.
 */
#include "model/plume/ceaboundary.h"

#include <algorithm>
#include <cmath>

namespace ombrelix::model {

QString ShapeKindKey(CeaBoundary kind)
{
    switch (kind) {
    case CeaBoundary::Envelope:
        return QStringLiteral("envelope");
    case CeaBoundary::Reported:
        return QStringLiteral("reported");
    case CeaBoundary::Cea:
        break;
    }
    return QStringLiteral("cea");
}

QString ShapeLabel(CeaBoundary kind)
{
    switch (kind) {
    case CeaBoundary::Envelope:
        return QStringLiteral("Model envelope");
    case CeaBoundary::Reported:
        return QStringLiteral("Reported rectangle");
    case CeaBoundary::Cea:
        break;
    }
    return QStringLiteral("CEA boundary");
}

// Compares with what ShapeKindKey writes, so reading and writing cannot drift apart. The match is
// exact, including case, and a new kind must be added to this list to be found.
std::optional<CeaBoundary> ShapeKindNamed(const QString& key)
{
    for (CeaBoundary kind : {CeaBoundary::Cea, CeaBoundary::Envelope, CeaBoundary::Reported}) {
        if (key == ShapeKindKey(kind))
            return kind;
    }
    return std::nullopt;
}

double RingArea(const std::vector<QPointF>& ring)
{
    double twice = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const QPointF& a = ring[i];
        // The remainder joins the last point back to the first, as rings are stored open. An empty
        // ring skips the loop and has area 0.
        const QPointF& b = ring[(i + 1) % ring.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice / 2;
}

namespace {

PlumeShape Rectangle(CeaBoundary kind, double lengthFt, double widthFt)
{
    PlumeShape shape;
    shape.kind = kind;
    shape.lengthFt = lengthFt;
    shape.widthFt = widthFt;
    shape.areaSqFt = lengthFt * widthFt;
    const double h = widthFt / 2;
    // Counter-clockwise from the source end, so RingArea is positive: a 4 by 2 rectangle sums to
    // 16 and gives 8.
    shape.ring = {{0, -h}, {lengthFt, -h}, {lengthFt, h}, {0, h}};
    return shape;
}

} // namespace

PlumeShape ReportedRectangle(double lengthFt, double widthFt)
{
    return Rectangle(CeaBoundary::Reported, lengthFt, widthFt);
}

PlumeShape EnvelopeShape(const Envelope& envelope)
{
    PlumeShape shape;
    shape.kind = CeaBoundary::Envelope;
    shape.ring = envelope.ring;
    shape.lengthFt = envelope.reachFt;
    shape.widthFt = envelope.widthFt;
    // Taken from the envelope's own acreage, not recomputed from the ring.
    shape.areaSqFt = envelope.areaAcres * kSquareFeetPerAcre;
    return shape;
}

PlumeShape CeaRectangle(const Envelope& envelope, double reportedLengthFt, double reportedWidthFt)
{
    // An envelope that never reaches the level adds nothing to the rectangle.
    const bool modelled = !envelope.ring.empty();
    // Length and width are chosen separately: 300 by 100 reported and an envelope of 250 by 140
    // give 300 by 140.
    return Rectangle(CeaBoundary::Cea,
                     std::max(reportedLengthFt, modelled ? envelope.reachFt : 0.0),
                     std::max(reportedWidthFt, modelled ? envelope.widthFt : 0.0));
}

// The reference points into this object and must not outlive it.
const PlumeShape& PlumeShapes::shape(CeaBoundary kind) const
{
    switch (kind) {
    case CeaBoundary::Envelope:
        return envelope;
    case CeaBoundary::Reported:
        return reported;
    case CeaBoundary::Cea:
        break;
    }
    return cea;
}

PlumeShapes ShapesOf(const Envelope& envelope, double reportedLengthFt, double reportedWidthFt,
                     CeaBoundary filed)
{
    // The order must follow the members of PlumeShapes; the first three share a type, so a swap
    // would still compile.
    return {CeaRectangle(envelope, reportedLengthFt, reportedWidthFt), EnvelopeShape(envelope),
            ReportedRectangle(reportedLengthFt, reportedWidthFt), filed};
}

} // namespace ombrelix::model
