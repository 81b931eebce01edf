#pragma once

#include "model/base/fields.h"

#include <functional>

class QComboBox;
class QLineEdit;

namespace ombrelix::model {
class Site;
}

namespace ombrelix::ui {

// Keeps the site's text of a field equal to what its control shows, whoever changes it, and
// calls changed (when given) after each change, as the user types.
void MirrorBox(QLineEdit* box, model::Site& site, model::Field field,
               std::function<void()> changed = {});
// The same for a unit list: its entry, or -1 and the text typed into it.
void MirrorList(QComboBox* list, model::Site& site, model::Field field,
                std::function<void()> changed = {});

} // namespace ombrelix::ui
