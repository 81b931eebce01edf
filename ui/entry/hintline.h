#pragma once

#include "ui/base/pagewidgets.h"

#include <QString>

class QLabel;
class QWidget;

namespace ombrelix::ui {

// A one-line label of the window: MakeLabel without word wrap, placed by its twips rectangle.
QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                   int width, int height, const TextStyle& style = {});
// The dark red hint line at the foot of a page.
QLabel* PlaceHintLine(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                      int width, int height);

} // namespace ombrelix::ui
