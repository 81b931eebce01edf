#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

namespace ombrelix::ui {

// Sets the window's one focus order across all its pages on these stops, in this order; Tab
// wraps from the last to the first.
void ApplyFocusOrder(const QList<QWidget*>& stops);
// Of a pair of option buttons only the selected one is a Tab stop; a click still selects and
// focuses either.
void MakeSingleStop(QAbstractButton* first, QAbstractButton* second);

} // namespace ombrelix::ui
