#pragma once

#include "model/files/sitefile.h"
#include "model/site.h"

#include <vector>

namespace ombrelix::model {

// A document whose calibration came from its history (calibration.from_history) has the pair
// typed again from that history into the site's four Well Data boxes, as "Use for Calibration"
// does; the rules' messages, in order. Nothing is typed otherwise, or when the calibration
// well has no detected round.
std::vector<FieldMessage> TypeCalibrationFromHistory(Site& site, const SiteDocument& document);

} // namespace ombrelix::model
