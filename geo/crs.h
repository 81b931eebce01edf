#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace ombrelix::geo {

// A position on WGS 84, in degrees.
struct GeoPoint {
    double longitudeDeg = 0; // east positive
    double latitudeDeg = 0;  // north positive
    bool operator==(const GeoPoint&) const = default;
};

// The system a map file's coordinates are written in, as PROJ knows it.
struct CrsInfo {
    QString code;            // "EPSG:3424"
    QString name;            // "NAD83 / New Jersey (ftUS)"
    bool geographic = false; // longitude and latitude rather than easting and northing
    QString unitName;        // "US survey foot", "metre", "degree"
    QByteArray esriWkt;      // for a shapefile's .prj
    // Where the system is meant to be used, in WGS 84 degrees (west > east across the date line).
    double westDeg = -180, southDeg = -90, eastDeg = 180, northDeg = 90;
    QString areaName;
};

// The system a map's coordinates are in when none is chosen: WGS 84 longitude and latitude.
inline const QString kWgs84Code = QStringLiteral("EPSG:4326");

// The form of a coordinate-system choice, as kept in the site file: "EPSG:N" (any case on
// input) or "utm"; nothing for anything else.
std::optional<QString> NormalisedCrsChoice(const QString& text);

// Why a choice cannot be used for a shapefile, or nothing when it can: "utm", or an EPSG code of
// a two-dimensional projected or geographic system in PROJ's installed database.
std::optional<QString> CrsChoiceProblem(const QString& text);

// The WGS 84 UTM zone of a longitude, floor((lon + 180) / 6) + 1 (180 degrees in zone 60).
int UtmZone(double longitudeDeg);

// The system a choice names for a source: "utm" becomes the source's zone, north or south by its
// hemisphere (refused beyond 84 degrees north or 80 degrees south); an empty choice is WGS 84. A
// source outside the system's area of use is a warning, not a refusal.
struct CrsResult {
    std::optional<CrsInfo> crs;
    QString error;
    QStringList warnings;
};
CrsResult ResolveCrs(const QString& choice, const GeoPoint& source);

} // namespace ombrelix::geo
