#pragma once

#include <QRect>

class QWidget;

namespace ombrelix::ui {

// Window geometry is laid out in twips (1440 per inch); one rule turns it into pixels from the
// screen's logical DPI, so the window keeps its proportions on any screen.
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);
QRect TwipsRect(int x, int y, int width, int height);
// Moves and sizes a child widget by a twips rectangle relative to its parent.
void PlaceTwips(QWidget* widget, int x, int y, int width, int height);

// Puts a window in the middle of the screen: left, then top, each the rounded difference of the
// screen's and the window's size in twips halved with the remainder dropped.
void CentreOnScreen(QWidget* window);
// The arithmetic of CentreOnScreen for one axis, in twips.
int CentredOffsetTwips(double screenTwips, double windowTwips);

} // namespace ombrelix::ui
