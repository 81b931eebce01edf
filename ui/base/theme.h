#pragma once

#include <QColor>

class QWidget;

namespace ombrelix::ui {

// The pages were drawn with a few coloured texts (navy titles, maroon hints, the blue
// reliability figure) on a light grey ground. On the desktop's own palette, light or dark, those
// colours stay where they read and give way to the same hue, lighter or darker, where they do not.

// The relative luminance of a colour, 0 for black to 1 for white, as legibility rules define it.
double RelativeLuminance(const QColor& colour);
// The contrast ratio of two colours, from 1:1 (the same) to 21:1 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast a text keeps against its ground (the usual legibility rule for text).
inline constexpr double TextContrast = 4.5;
// What an adapted colour reaches against the palette's ground. Styles paint their panes a little
// lighter or darker than that ground (Fusion's tab pane is about a fifth lighter on a dark
// palette); the stricter ratio keeps 4.5:1 on what is actually painted.
inline constexpr double AdaptedTextContrast = 7.0;

// The designed colour when it reaches TextContrast against the ground; otherwise the same hue and
// saturation with the lightness moved away from the ground's, just far enough to reach `target`.
QColor ReadableColour(const QColor& designed, const QColor& ground,
                      double target = AdaptedTextContrast);

// Draws the widget's text in the designed colour, adapted to the ground its palette gives it, now
// and whenever the palette changes (a desktop switching themes while the program runs). Dimmed
// text keeps the palette's own disabled colour.
void SetDesignedTextColour(QWidget* widget, const QColor& designed);

} // namespace ombrelix::ui
