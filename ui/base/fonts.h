#pragma once

#include <QFont>

namespace ombrelix::ui {

// The window's one face. Every control's font comes from here at the point size it is
// designed for, so a single substitution rule decides the face on every desktop.
QFont SansFont(double points = 8.25, bool bold = false);

} // namespace ombrelix::ui
