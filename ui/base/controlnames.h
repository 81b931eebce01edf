#pragma once

#include "model/base/fields.h"

#include <QString>

namespace ombrelix::ui {

// The objectName of a field's box or list, as tests and accessibility tools find it; empty for
// Option and Contaminant, whose pairs of buttons name themselves.
QString ControlName(model::Field field);

} // namespace ombrelix::ui
