#pragma once

#include "model/base/mapframe.h"
#include "model/base/placement.h"
#include "model/plumefigures.h"
#include "model/site.h"
#include "report/filingpages.h"

#include <QDate>
#include <optional>

namespace ombrelix::report {

// Where the filing places the source: its WGS84 position and the flow's azimuth.
struct FilingPosition {
    double latitudeDeg = 0;
    double longitudeDeg = 0;
    double flowAzimuthDeg = 0;
};

// The filing report's pages of a site after its RUN, prepared on the run's day: the fact sheet
// from its figures and placement, the north-up map and the charts in the frame the geo layer set
// up for the chosen system.
// Its lengths, areas and concentrations are stated in the units given (metric with the feet and
// acres beside them on the fact sheet).
FilingReport FilingReportOf(const model::Site& site, const model::PlumeFigures& figures,
                            const model::PlumePlacement& placement, const QDate& prepared,
                            const FilingPosition& position, const model::MapFrame& frame,
                            model::UnitSystem units = model::UnitSystem::UsCustomary);

} // namespace ombrelix::report
