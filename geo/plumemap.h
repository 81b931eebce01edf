#pragma once

#include "model/base/placement.h"
#include "model/plume/plumefield.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <optional>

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
// valid azimuth.
struct PlacementResult {
    std::optional<MapPlacement> placement;
    QString error;
};
PlacementResult ReadMapPlacement(const CoordinateTexts& texts, const model::PlumePlacement& plume,
                                 const QLocale& locale);

struct GeoPoint {
    double longitudeDeg = 0;
    double latitudeDeg = 0;
};

// A point x feet downgradient of the source and y feet across (to the left looking downgradient),
// turned into degrees with the WGS84 ellipsoid's meridional and prime-vertical radii at the
// source's latitude.
GeoPoint ToWgs84(const MapPlacement& placement, double xFt, double yFt);

// The figures the map's features carry besides their shapes.
struct PlumeMapFigures {
    QString contaminant; // "MTBE"
    double actionLevelPpb = 0;
    int reportedLengthFt = 0;
    int reportedWidthFt = 0;
};

// A GeoJSON FeatureCollection (WGS84 longitude, latitude) with two polygons: kind "envelope" (the
// area the plume covers above the action level at some time) and kind "reported" (the length
// rule's rectangle from the source downgradient, centred on the centre line), each with
// reach_ft, width_ft and area_acres.
QByteArray PlumeGeoJson(const model::Envelope& envelope, const PlumeMapFigures& figures,
                        const MapPlacement& placement);

} // namespace ombrelix::geo
