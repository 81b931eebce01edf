#pragma once

#include "geo/placement.h"
#include "model/filing.h"

#include <QByteArray>

namespace ombrelix::geo {

// A GeoJSON FeatureCollection (RFC 7946: WGS 84 longitude, latitude) of a placed map: a Polygon
// per shape, the filed boundary first, with kind ("cea", "envelope", "reported"), label ("CEA
// boundary" for the filed one), cea_boundary, contaminant, action_level_ppb, reach_ft,
// width_ft, area_acres and the filing's site_name, case_number, ust_number, start_date,
// expiration_date, duration_years, duration_months and depth_ft (null when unknown); then a
// Point of kind "source" and one of kind "well".
QByteArray PlumeGeoJson(const PlacedMap& map, const model::FilingFacts& facts);

// A KML document of the same shapes and points for Google Earth, in WGS 84: each placemark's
// figures in its ExtendedData (the GeoJSON's keys) and as a table in its description.
QByteArray PlumeKml(const PlacedMap& map, const model::FilingFacts& facts);

} // namespace ombrelix::geo
