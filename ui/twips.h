#pragma once

#include <QRect>

class QWidget;

// Window geometry is laid out in twips (1440 per inch); one rule turns it into pixels from the
// screen's logical DPI, so the window keeps its proportions on any screen.
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);
QRect TwipsRect(int x, int y, int width, int height);
// Moves and sizes a child widget by a twips rectangle relative to its parent.
void PlaceTwips(QWidget* widget, int x, int y, int width, int height);
