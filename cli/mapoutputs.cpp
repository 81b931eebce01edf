/*
 * Turns one site's plume figures into the GeoJSON, shapefile and KML files asked for. The position
 * is read once, then the figures are placed up to twice: one placement serves the GeoJSON, the
 * other the shapefile and the KML together. Reasons and warnings are gathered on the caller's
 * result, whose name must already be set, and its status is left as it was.
 */
#include "cli/mapoutputs.h"

#include "cli/outputfile.h"
#include "cli/reportpdf.h"
#include "geo/metricproperties.h"
#include "geo/sitemap.h"

namespace ombrelix::cli {

namespace {

// The name in front of each line tells the warnings of several sites apart.
QStringList Named(const QString& name, const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out << QStringLiteral("%1: %2").arg(name, line);
    return out;
}

} // namespace

void WriteMapOutputs(const model::Site& site, const model::PlumeFigures& figures,
                     const model::PlumePlacement& sitePlacement, const MapOutputs& outputs,
                     const QDate& today, SiteResult& result)
{
    // Ends before the position is read, so that a site without one earns no failure when no map
    // was asked for.
    if (!outputs.any())
        return;
    // The options win over the site file's values on a copy, since sitePlacement is the caller's.
    model::PlumePlacement placement = sitePlacement;
    if (outputs.boundary)
        placement.ceaBoundary = outputs.boundary;
    if (outputs.crs)
        placement.crs = outputs.crs;
    const QString& name = result.name;
    const geo::PlacementResult where =
        geo::ReadMapPlacement(geo::CoordinatesOf(site.texts()), placement, site.locale());
    if (!where.placement) {
        result.outputFailures << QStringLiteral("%1: no map: %2").arg(name, where.error);
        return;
    }
    const model::FilingFacts facts = model::FilingFactsOf(site, figures, placement, today);
    auto place = [&](bool all, const QString& crs) {
        return geo::PlaceFigures(figures, facts, *where.placement, site.texts().wellName,
                                 {all, crs});
    };
    // The GeoJSON holds every shape in WGS 84; the shapefile and the KML the same shapes, the
    // KML in WGS 84 too, which every placed map carries beside its target system's coordinates.
    std::optional<geo::SiteMap> all, filed;
    if (!outputs.geojson.isEmpty())
        all = place(true, {});
    if (!outputs.shapefile.isEmpty() || !outputs.kml.isEmpty())
        filed = place(outputs.allShapes || placement.allShapes.value_or(false),
                      placement.crs.value_or(QString()));
    // When both were placed only filed gives its warnings, so that they are not said twice; all
    // gives its own when the GeoJSON is the one file asked for.
    for (const std::optional<geo::SiteMap>* placed : {&all, &filed}) {
        if (!*placed)
            continue;
        if (!(*placed)->map) {
            // Both placements meet a pole or the date line alike: one reason is said once.
            const QString failure = QStringLiteral("%1: no map: %2").arg(name, (*placed)->error);
            if (!result.outputFailures.contains(failure))
                result.outputFailures << failure;
        } else if (placed == &filed || !filed)
            result.outputWarnings << Named(name, (*placed)->warnings());
    }
    if (all && all->map) {
        QByteArray map = geo::PlumeGeoJson(*all->map, facts);
        // Under --units metric the features carry metres and hectares beside feet and acres.
        if (result.units == model::UnitSystem::Metric)
            map = geo::WithMetricProperties(map);
        if (const auto error = WriteWholeFile(outputs.geojson, map))
            result.outputFailures << *error;
    }
    // filed is empty when only the GeoJSON was wanted, and has no map when placing failed, for
    // which the reason is noted above.
    if (!filed || !filed->map)
        return;
    if (!outputs.shapefile.isEmpty()) {
        const geo::ShapefileResult shp = geo::ShapefileBytes(*filed->map, facts);
        // Taken before the files are looked at, so that the warnings are kept even when no
        // shapefile could be made.
        result.outputWarnings << Named(name, shp.warnings);
        if (!shp.files)
            result.outputFailures << QStringLiteral("%1: no shapefile: %2").arg(name, shp.error);
        else if (const auto error =
                     geo::WriteShapefile(outputs.shapefile, *shp.files, outputs.replace))
            result.outputFailures << *error;
    }
    if (!outputs.kml.isEmpty()) {
        if (const auto error = WriteWholeFile(outputs.kml, geo::PlumeKml(*filed->map, facts)))
            result.outputFailures << *error;
    }
}

} // namespace ombrelix::cli
