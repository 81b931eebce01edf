#pragma once

#include <optional>

namespace ombrelix::model {

// The Admin page's latitude and longitude boxes carry no sign; these say which side they are on.
enum class LatitudeHemisphere { North, South };
enum class LongitudeHemisphere { West, East };

// Where the plume lies on a map: the direction the ground water flows and the hemispheres of the
// Admin page's coordinates. Kept in the site file beside the boxes' texts.
struct PlumePlacement {
    std::optional<double> flowAzimuthDeg; // degrees clockwise from north, 0 to 360
    LatitudeHemisphere latitude = LatitudeHemisphere::North;
    LongitudeHemisphere longitude = LongitudeHemisphere::West;

    bool operator==(const PlumePlacement&) const = default;
};

} // namespace ombrelix::model
