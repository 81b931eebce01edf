#pragma once

#include <QImage>
#include <QSize>

class QSvgRenderer;

namespace ombrelix::ui::Pictures {

// A picture drawn as the window shows it: scaled to size (in device-independent pixels) at the
// pixel ratio, smoothed, on a transparent ground. The build draws the Intro picture this way
// ahead of time, the window at run time.
QImage DrawPicture(QSvgRenderer& renderer, QSize size, qreal ratio);

// The pictures name Liberation faces; where those are missing, text falls back to a generic
// serif or sans face instead of the default one. Safe to call more than once.
void InstallFontFallbacks();

} // namespace ombrelix::ui::Pictures
