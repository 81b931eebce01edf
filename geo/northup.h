#pragma once

#include "model/base/mapframe.h"
#include "model/base/placement.h"

#include <QPointF>
#include <QString>
#include <optional>

namespace ombrelix::geo {

// The plan view's frame north up in a coordinate system, for a source at a WGS84 position and a
// flow at an azimuth (degrees clockwise from true north): the plume's plane is laid out in an
// azimuthal equidistant projection centred on the source and carried by PROJ into the system,
// from which the grid's convergence and scale are read off two transformed points. The choice
// is "EPSG:N" or "utm" (the source's zone); empty is WGS84. Nothing and the reason when PROJ
// knows no such system or cannot transform into it.
struct NorthUpResult {
    std::optional<model::MapFrame> frame;
    QString error;
};
NorthUpResult NorthUpFrame(double latitudeDeg, double longitudeDeg, double flowAzimuthDeg,
                           const QString& crsChoice);

// A projected system's easting and northing as a WGS84 position (x longitude, y latitude), or
// nothing and the reason.
struct PositionResult {
    std::optional<QPointF> lonLat;
    QString error;
};
PositionResult Wgs84OfProjected(double easting, double northing, const QString& crsChoice,
                                double nearLongitudeDeg, double nearLatitudeDeg);

// The code a choice stands for at a source: "utm" is the WGS84 UTM zone of its longitude, north
// or south by its latitude (nothing beyond 84 degrees north or 80 south); empty is EPSG:4326.
std::optional<QString> CrsCodeAt(const QString& crsChoice, double latitudeDeg, double longitudeDeg);

} // namespace ombrelix::geo
