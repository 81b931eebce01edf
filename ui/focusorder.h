#pragma once

#include <QStringList>

class QWidget;

namespace ombrelix::ui {

// The window's one focus order across all its pages, by object name; "SSTab1" stands for its
// tab strip.
QStringList WindowFocusOrder();
// Sets that order on the window's controls, skipping names not (yet) built; Tab wraps from
// the last to the first. Of a pair of option buttons only the selected one is a stop.
void ApplyFocusOrder(QWidget* window);
// The boxes with the Enter convention, in the order of their pages.
QStringList EnterAsTabBoxes();

} // namespace ombrelix::ui
