/*
 * Turns a site's run into shapes placed on the Earth, and those into GeoJSON. PlaceSite computes
 * the figures, reads the source's position and hands both to PlaceFigures, which builds the shapes
 * and projects them. Each step that fails stops the chain and passes its reason on in error,
 * leaving map empty.
 */
#include "geo/sitemap.h"

namespace ombrelix::geo {

using namespace model;

CoordinateTexts CoordinatesOf(const SiteTexts& t)
{
    return {t.latitudeDegrees,  t.latitudeMinutes,  t.latitudeSeconds,
            t.longitudeDegrees, t.longitudeMinutes, t.longitudeSeconds};
}

SiteMap PlaceFigures(const PlumeFigures& figures, const FilingFacts& facts,
                     const MapPlacement& where, const QString& wellName, const MapRequest& request)
{
    SiteMap result;
    result.facts = facts;
    const PlumeShapes shapes = ShapesOf(figures.envelope, figures.reportedLengthFt,
                                        figures.reportedWidthFt, facts.boundary);
    MapResult placed = PlaceOnMap(MapShapes(shapes, request.allShapes), facts.boundary,
                                  figures.field.wellDistanceFt(), wellName, where, request.crs);
    // The facts stay in the result even when placing fails, so success is told by map and not by
    // them.
    result.map = std::move(placed.map);
    result.error = placed.error;
    return result;
}

SiteMap PlaceSite(const Site& site, const PlumePlacement& placement, const QDate& today,
                  const MapRequest& request)
{
    const std::optional<PlumeFigures> figures = ComputePlumeFigures(site);
    SiteMap result;
    // Tested before the coordinates, so a site with neither a run nor a position is told about the
    // run first.
    if (!figures) {
        result.error = QStringLiteral("There is no plume to map: RUN the model with a highest "
                                      "concentration above zero and its date first.");
        return result;
    }
    const PlacementResult where =
        ReadMapPlacement(CoordinatesOf(site.texts()), placement, site.locale());
    if (!where.placement) {
        result.error = where.error;
        return result;
    }
    return PlaceFigures(*figures, FilingFactsOf(site, *figures, placement, today), *where.placement,
                        site.texts().wellName, request);
}

SiteGeoJsonResult SiteGeoJson(const Site& site, const PlumePlacement& placement, const QDate& today)
{
    // The empty request takes MapRequest's defaults, all shapes in WGS 84, and does not pass on a
    // system chosen in the placement.
    const SiteMap placed = PlaceSite(site, placement, today, {});
    if (!placed.map)
        return {{}, placed.error, {}};
    return {PlumeGeoJson(*placed.map, placed.facts), {}, placed.warnings()};
}

} // namespace ombrelix::geo
