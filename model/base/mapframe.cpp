#include "model/base/mapframe.h"

#include <cmath>
#include <numbers>

namespace ombrelix::model {

MapFrame LocalNorthUpFrame(double flowAzimuthDeg)
{
    MapFrame frame;
    frame.systemName = QStringLiteral("feet from the source");
    frame.eastName = QStringLiteral("East of the source");
    frame.northName = QStringLiteral("North of the source");
    frame.unit = QStringLiteral("ft");
    const double a = flowAzimuthDeg * std::numbers::pi / 180;
    const double s = std::sin(a);
    const double c = std::cos(a);
    // Downgradient is (sin a, cos a) east and north; the left of the flow is that turned a
    // quarter counter-clockwise, (-cos a, sin a).
    frame.fromPlume = [s, c](QPointF p) {
        return QPointF(p.x() * s - p.y() * c, p.x() * c + p.y() * s);
    };
    return frame;
}

} // namespace ombrelix::model
