#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace ombrelix::model {

// The Admin page's latitude and longitude boxes carry no sign; these say which side they are on.
enum class LatitudeHemisphere { North, South };
enum class LongitudeHemisphere { West, East };

// Which shape is filed as the classification exception area: the flow-aligned rectangle that
// holds both others (the default), the model's envelope, or the reported length x width rectangle.
enum class CeaBoundary { Cea, Envelope, Reported };

// Where the plume lies on a map: the direction the ground water flows and the hemispheres of the
// Admin page's coordinates. Kept in the site file beside the boxes' texts.
struct PlumePlacement {
    std::optional<double> flowAzimuthDeg; // degrees clockwise from north, 0 to 360
    LatitudeHemisphere latitude = LatitudeHemisphere::North;
    LongitudeHemisphere longitude = LongitudeHemisphere::West;

    // The filing's choices; each unset one takes its default and keeps the file at version 1.
    std::optional<CeaBoundary> ceaBoundary; // Cea when unset
    std::optional<QString> crs;             // "EPSG:N" or "utm"
    std::optional<QDate> ceaStartDate;      // the run's day when unset
    std::optional<double> ceaDepthFt;
    // The source's WGS84 position at full precision, typed as decimal degrees or as a projected
    // easting and northing; unset, the Admin page's degrees, minutes and seconds place it.
    std::optional<double> sourceLatDeg;
    std::optional<double> sourceLonDeg;
    // The map files hold the model envelope and the reported rectangle besides the boundary.
    std::optional<bool> allShapes; // false when unset

    bool operator==(const PlumePlacement&) const = default;
};

} // namespace ombrelix::model
