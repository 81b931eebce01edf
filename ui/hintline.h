#pragma once

#include <QString>

class QLabel;
class QWidget;

// A label of the window: its object name, caption and twips rectangle, in the window's face at
// the given size.
QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                   int width, int height, double points = 8.25, bool bold = false);
// The dark red hint line at the foot of a page.
QLabel* PlaceHintLine(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                      int width, int height);
