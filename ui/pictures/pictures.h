#pragma once

#include "ui/pictures/drawing.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace ombrelix::ui {

// Resource paths of the program's pictures, which are compiled into the executable.
namespace Pictures {

QString Intro();
// Background pages 1 to 7 in paging order; an empty path outside that range.
QString BackgroundPage(int page);
// The conductivity chart for a unit list index (ft/day, ft/sec, ft/yr, cm/sec, m/sec, m/day);
// an empty path for any other index.
QString ConductivityChart(int unitIndex);
QString PorosityChart();
QString ReliabilityChart();
QString Icon();
QString Icon32();

// The Intro picture drawn by the build at a size in pixels (at pixel ratio 1), or a null image
// when the build drew it at another size. The image reads the program's own copy of the pixels:
// nothing is decoded or copied until it is changed.
QImage IntroDrawnAt(QSize pixels);

// What a picture says, for a screen reader: its texts in reading order, one paragraph a line, a
// sentence wrapped over several rows joined again; a group of texts with a description of its
// own (an equation) is read as that description, and a picture with one of its own is read as
// it. Empty for a path that is not a readable picture.
QString SpokenText(const QString& path);

// Every SVG picture, for tools and tests that treat them all alike.
QStringList AllSvgPictures();

} // namespace Pictures

} // namespace ombrelix::ui
