/*
 * Types a site's calibration pair again from the document's history, going from the calibration
 * well's rounds to one pair and then to texts in the site's own locale.
 */
#include "model/files/historyopen.h"

#include "model/history/calibration.h"

namespace ombrelix::model {

std::vector<FieldMessage> TypeCalibrationFromHistory(Site& site, const SiteDocument& document)
{
    if (!document.calibration || !document.calibration->fromHistory)
        return {};
    const std::optional<CalibrationRounds> pair = CalibrationRoundsOf(
        CalibrationWellRounds(document.history, document.calibration, site.texts()));
    if (!pair)
        return {};
    return TypeCalibration(site, CalibrationTextsOf(*pair, site.locale()));
}

} // namespace ombrelix::model
