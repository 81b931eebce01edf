#pragma once

#include "geo/placement.h"
#include "geo/plumemap.h"
#include "geo/shapefile.h"
#include "model/filing.h"
#include "model/plumefigures.h"
#include "model/site.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace ombrelix::geo {

// The Admin page's latitude and longitude boxes of a site.
CoordinateTexts CoordinatesOf(const model::SiteTexts& texts);

// What to map of a run, and in which system.
struct MapRequest {
    bool allShapes = true; // the envelope and the reported rectangle beside the boundary
    QString crs;           // "EPSG:N" or "utm"; empty for WGS 84
};

// A run's shapes placed on the Earth with the facts the files carry; or the reason there is no
// map (no run to map, a coordinate or the azimuth missing or invalid, a pole or the date line,
// a system that cannot be used).
struct SiteMap {
    std::optional<PlacedMap> map;
    model::FilingFacts facts;
    QString error;
    QStringList warnings() const { return map ? map->warnings : QStringList(); }
};
// From a run's figures, the source's placement and the filing's choices (boundary, start date,
// depth); the well's name labels its point.
SiteMap PlaceFigures(const model::PlumeFigures& figures, const model::FilingFacts& facts,
                     const MapPlacement& where, const QString& wellName, const MapRequest& request);
// From a site after its RUN: its Admin coordinates or the placement's own position, its texts
// and the placement's choices; today is the start date when the placement sets none.
SiteMap PlaceSite(const model::Site& site, const model::PlumePlacement& placement,
                  const QDate& today, const MapRequest& request);

// The GeoJSON of a site's map (WGS 84, all three shapes), or the reason there is none.
struct SiteGeoJsonResult {
    QByteArray geoJson;
    QString error;
    QStringList warnings;
};
SiteGeoJsonResult SiteGeoJson(const model::Site& site, const model::PlumePlacement& placement,
                              const QDate& today);

} // namespace ombrelix::geo
