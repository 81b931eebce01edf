#pragma once

#include "geo/plumemap.h"
#include "model/plumefigures.h"
#include "model/site.h"

#include <QByteArray>
#include <QString>

namespace ombrelix::geo {

// The Admin page's latitude and longitude boxes of a site.
CoordinateTexts CoordinatesOf(const model::SiteTexts& texts);

// The map of a run: its envelope and reported rectangle placed on the Earth.
QByteArray PlumeGeoJson(const model::PlumeFigures& figures, const MapPlacement& placement);

// The map of a site after its RUN, placed from its Admin coordinates and the placement; empty
// bytes and the reason (no run to map, a coordinate or the azimuth missing or invalid) otherwise.
struct SiteMap {
    QByteArray geoJson;
    QString error;
};
SiteMap SiteGeoJson(const model::Site& site, const model::PlumePlacement& placement);

} // namespace ombrelix::geo
