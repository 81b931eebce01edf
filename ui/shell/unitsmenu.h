#pragma once

class QMenu;

namespace ombrelix::ui {

// View > Units: US Customary (actionUnitsUs) or Metric (actionUnitsMetric), one checked, as the
// user's unit choice says; choosing one changes that choice for every window.
QMenu* AddUnitsMenu(QMenu* view);

} // namespace ombrelix::ui
