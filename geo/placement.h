#pragma once

#include "geo/crs.h"
#include "model/base/placement.h"
#include "model/plume/ceaboundary.h"

#include <QLocale>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ombrelix::geo {

// An azimuth typed into the plan view: a number of degrees from 0 to 360 by the locale's rules.
std::optional<double> ReadAzimuth(const QString& text, const QLocale& locale);

// Where the plume lies: the source's WGS84 position and the flow's azimuth.
struct MapPlacement {
    double latitudeDeg = 0;  // north positive
    double longitudeDeg = 0; // east positive
    double flowAzimuthDeg = 0;
};

// The Admin page's latitude and longitude boxes (degrees, minutes, seconds).
struct CoordinateTexts {
    QString latitudeDegrees;  // Text9
    QString latitudeMinutes;  // Text10
    QString latitudeSeconds;  // Text11
    QString longitudeDegrees; // Text20
    QString longitudeMinutes; // Text12
    QString longitudeSeconds; // Text13
};

// The placement, or the reason there is none: a coordinate part missing or out of range, or no
// valid azimuth. The placement's own full-precision position (source_lat_deg, source_lon_deg),
// when it holds both, is used before the Admin boxes.
struct PlacementResult {
    std::optional<MapPlacement> placement;
    QString error;
};
PlacementResult ReadMapPlacement(const CoordinateTexts& texts, const model::PlumePlacement& plume,
                                 const QLocale& locale);

// A shape placed on the Earth: its ring (not closed, counter-clockwise seen from above) in WGS 84
// and in the target system (x easting or longitude, y northing or latitude, in its units).
struct PlacedShape {
    model::PlumeShape shape;
    QString label; // "CEA boundary" for the one filed, else the shape's own label
    bool filed = false;
    std::vector<GeoPoint> wgs84;
    std::vector<QPointF> projected;
};

// A point of the site on the map: kind "source" or "well".
struct PlacedPoint {
    QString kind;
    QString label; // "Source", or the well's name
    double downgradientFt = 0;
    GeoPoint wgs84;
    QPointF projected;
};

// Everything a map file needs to write a run's shapes, and how they were placed.
struct PlacedMap {
    CrsInfo crs;
    // The local projection the shapes were drawn in, and the operation from WGS 84 to the
    // target with its accuracy in metres (nothing when PROJ does not know it).
    QString localProjection;
    QString operation;
    std::optional<double> accuracyM;
    std::vector<PlacedShape> shapes; // the filed boundary first
    std::vector<PlacedPoint> points; // the source, then the well
    QStringList warnings;            // figures left out, a source outside the system's area
};
struct MapResult {
    std::optional<PlacedMap> map;
    QString error;
};

// The shapes to map: the filed boundary, and with all the other two that differ from it (the
// envelope and the reported rectangle).
std::vector<model::PlumeShape> MapShapes(const model::PlumeShapes& shapes, bool all);

// Places shapes drawn in feet from the source (x along the flow's azimuth) by PROJ: each vertex
// is drawn in an azimuthal equidistant projection centred on the source on WGS 84, taken back to
// WGS 84, then transformed to the chosen system (crsChoice "EPSG:N" or "utm"; empty for WGS 84).
// A figure with fewer than 3 distinct vertices or under 1 square foot is left out with a
// warning, and so is a source outside the system's area of use or a transformation PROJ can
// only ballpark. Refused when a vertex would lie beyond 89.9 degrees of latitude or more than
// 1,000 km from the source, when a shape would cross the 180th meridian, or when the system
// cannot be used.
MapResult PlaceOnMap(const std::vector<model::PlumeShape>& shapes, model::CeaBoundary filed,
                     double wellDistanceFt, const QString& wellName, const MapPlacement& where,
                     const QString& crsChoice = {});

} // namespace ombrelix::geo
