/*
 * Turns a site's figures, its placement and the chosen coordinate frame into the plain values and
 * ready charts of a filing report. Nothing is painted here. Header and facts are filled first,
 * then the boundary is measured and its corners are carried through the frame, and the charts come
 * last, built in the same locale and units. The list of extra pages is left empty for the caller
 * to fill.
 */
#include "report/filingreport.h"

#include "model/filing.h"
#include "model/plume/ceaboundary.h"
#include "ombrelix/version.h"

#include <algorithm>

namespace ombrelix::report {

FilingReport FilingReportOf(const model::Site& site, const model::PlumeFigures& f,
                            const model::PlumePlacement& placement, const QDate& prepared,
                            const FilingPosition& position, const model::MapFrame& frame,
                            model::UnitSystem units)
{
    FilingReport report;
    report.locale = site.locale();
    report.units = units;
    report.header.siteName = site.texts().siteName;
    report.header.caseNumber = site.texts().caseNumber;
    report.header.prepared = prepared;
    report.header.version = QStringLiteral(OMBRELIX_VERSION);

    CeaFacts& facts = report.facts;
    facts.contaminant = f.contaminant;
    facts.highestPpb = f.peakConc;
    facts.actionLevelPpb = f.actionLevel;
    facts.boundary = placement.ceaBoundary.value_or(model::CeaBoundary::Cea);
    // A site without a recorded start date counts from the run's day. This has to be settled
    // before the duration below, which is measured from it.
    facts.startDate = placement.ceaStartDate.value_or(prepared);
    facts.expiration = f.expiration;
    // Without a duration both fields stay unset, so years and months are present or absent
    // together.
    if (const std::optional<model::CeaDuration> d =
            model::DurationOf(facts.startDate, f.expiration)) {
        facts.durationYears = d->years;
        facts.durationMonths = d->months;
    }
    facts.depthFt = placement.ceaDepthFt;

    // The boundary's corners in the plume's plane, from the source along its right side first;
    // for the envelope those of the flow-aligned rectangle around it.
    const model::PlumeShapes shapes =
        model::ShapesOf(f.envelope, f.reportedLengthFt, f.reportedWidthFt, facts.boundary);
    const model::PlumeShape& filed = shapes.boundary();
    facts.lengthFt = filed.lengthFt;
    facts.widthFt = filed.widthFt;
    facts.areaAcres = filed.areaAcres();
    facts.vertexCount = int(filed.ring.size());
    // The extents start at the origin, so the rectangle takes in the source even if the ring does
    // not reach it. A ring spanning x 5 to 300 and y -40 to 40 gives the corners (0,-40),
    // (300,-40), (300,40), (0,40).
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const QPointF& p : filed.ring) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    const std::vector<QPointF> corners{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};

    facts.systemName = frame.systemName;
    facts.systemCode = frame.systemCode;
    facts.eastName = frame.eastName;
    facts.northName = frame.northName;
    // The short unit stands in when the frame has no full name for it.
    facts.unit = frame.unitName.isEmpty() ? frame.unit : frame.unitName;
    facts.geographic = frame.geographic;
    // A frame without a mapping leaves the corner list empty, while the lengths, area and vertex
    // count above are still given.
    if (frame.fromPlume)
        for (const QPointF& c : corners)
            facts.corners.push_back(frame.fromPlume(c));
    facts.latitudeDeg = position.latitudeDeg;
    facts.longitudeDeg = position.longitudeDeg;
    facts.flowAzimuthDeg = position.flowAzimuthDeg;
    facts.operation = frame.operation;
    facts.accuracyM = frame.accuracyM;

    report.charts = plot::BuildPlumeCharts(f, placement, report.locale, units);
    report.northUpMap = plot::PlanChart(f, placement, report.locale, units, &frame);
    return report;
}

} // namespace ombrelix::report
