#pragma once

#include "model/base/fields.h"

#include <QString>

namespace ombrelix::model {

// The site file's key of a field, as its messages name it: "well.distance_ft",
// "site.longitude.degrees"; empty for a field the file does not hold (the calculated velocity,
// which the window computes).
QString SiteFileKey(Field field);

} // namespace ombrelix::model
