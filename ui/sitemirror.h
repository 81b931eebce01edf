#pragma once

#include "model/fields.h"

class QComboBox;
class QLineEdit;

namespace ombrelix::model {
class Site;
}

namespace ombrelix::ui {

// Keeps the site's text of a field equal to what its control shows, whoever changes it.
void MirrorBox(QLineEdit* box, model::Site& site, model::Field field);
// The same for a unit list: its entry, or -1 and the text typed into it.
void MirrorList(QComboBox* list, model::Site& site, model::Field field);

} // namespace ombrelix::ui
