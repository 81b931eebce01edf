#include "report/filingreport.h"

#include "ombrelix/version.h"

#include <algorithm>

namespace ombrelix::report {

YearsMonths DurationBetween(const QDate& start, const QDate& expiration)
{
    if (!start.isValid() || !expiration.isValid() || expiration <= start)
        return {};
    int years = expiration.year() - start.year();
    while (years > 0 && start.addYears(years) > expiration)
        --years;
    const QDate afterYears = start.addYears(years);
    int months = 11;
    while (months > 0 && afterYears.addMonths(months) > expiration)
        --months;
    return {years, months};
}

FilingReport FilingReportOf(const model::Site& site, const model::PlumeFigures& f,
                            const model::PlumePlacement& placement, const QDate& prepared,
                            const FilingPosition& position, const model::MapFrame& frame)
{
    FilingReport report;
    report.locale = site.locale();
    report.header.siteName = site.texts().siteName;
    report.header.caseNumber = site.texts().caseNumber;
    report.header.prepared = prepared;
    report.header.version = QStringLiteral(OMBRELIX_VERSION);

    CeaFacts& facts = report.facts;
    facts.contaminant = f.contaminant;
    facts.highestPpb = f.peakConc;
    facts.actionLevelPpb = f.actionLevel;
    facts.boundary = placement.ceaBoundary.value_or(model::CeaBoundary::Cea);
    facts.startDate = placement.ceaStartDate.value_or(prepared);
    facts.expiration = f.expiration;
    if (f.expiration) {
        const YearsMonths d = DurationBetween(facts.startDate, *f.expiration);
        facts.durationYears = d.years;
        facts.durationMonths = d.months;
    }
    facts.depthFt = placement.ceaDepthFt;

    // The boundary's corners in the plume's plane, from the source along its right side first.
    const model::Envelope& env = f.envelope;
    double length = 0, width = 0;
    std::vector<QPointF> corners;
    auto rectangle = [&corners](double x0, double x1, double y0, double y1) {
        corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    switch (facts.boundary) {
    case model::CeaBoundary::Cea:
        length = std::max(double(f.reportedLengthFt), env.ring.empty() ? 0.0 : env.reachFt);
        width = std::max(double(f.reportedWidthFt), env.ring.empty() ? 0.0 : env.widthFt);
        facts.areaAcres = length * width / 43560.0;
        rectangle(0, length, -width / 2, width / 2);
        facts.vertexCount = 4;
        break;
    case model::CeaBoundary::Reported:
        length = f.reportedLengthFt;
        width = f.reportedWidthFt;
        facts.areaAcres = length * width / 43560.0;
        rectangle(0, length, -width / 2, width / 2);
        facts.vertexCount = 4;
        break;
    case model::CeaBoundary::Envelope: {
        length = env.reachFt;
        width = env.widthFt;
        facts.areaAcres = env.areaAcres;
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        for (const QPointF& p : env.ring) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        rectangle(x0, x1, y0, y1);
        facts.vertexCount = int(env.ring.size());
        break;
    }
    }
    facts.lengthFt = length;
    facts.widthFt = width;

    facts.systemName = frame.systemName;
    facts.systemCode = frame.systemCode;
    facts.eastName = frame.eastName;
    facts.northName = frame.northName;
    facts.unit = frame.unitName.isEmpty() ? frame.unit : frame.unitName;
    facts.geographic = frame.geographic;
    if (frame.fromPlume)
        for (const QPointF& c : corners)
            facts.corners.push_back(frame.fromPlume(c));
    facts.latitudeDeg = position.latitudeDeg;
    facts.longitudeDeg = position.longitudeDeg;
    facts.flowAzimuthDeg = position.flowAzimuthDeg;
    facts.operation = frame.operation;
    facts.accuracyM = frame.accuracyM;

    report.charts = plot::BuildPlumeCharts(f, placement, report.locale);
    report.northUpMap = plot::PlanChart(f, placement, report.locale, &frame);
    return report;
}

} // namespace ombrelix::report
