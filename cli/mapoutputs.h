#pragma once

#include "cli/siteresult.h"
#include "model/base/placement.h"
#include "model/plumefigures.h"
#include "model/site.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ombrelix::cli {

// The map files of one site's run, and the choices that override the site file's own.
struct MapOutputs {
    QString geojson;                            // WGS 84, every shape
    QString shapefile;                          // OUT.shp and its .shx, .dbf, .prj and .cpg
    QString kml;                                // WGS 84, the shapes the shapefile holds
    std::optional<QString> crs;                 // --crs: "EPSG:N" or "utm"
    std::optional<model::CeaBoundary> boundary; // --boundary
    bool allShapes = false;                     // --all-shapes
    bool replace = false;                       // --force

    bool any() const { return !geojson.isEmpty() || !shapefile.isEmpty() || !kml.isEmpty(); }
};

// Places the run's shapes and writes each map file asked for through the atomic writer; a map
// that cannot be placed or a file that cannot be written adds its reason to the result's
// failures, a shape left out or a source outside the system's area adds a warning.
void WriteMapOutputs(const model::Site& site, const model::PlumeFigures& figures,
                     const model::PlumePlacement& placement, const MapOutputs& outputs,
                     const QDate& today, SiteResult& result);

} // namespace ombrelix::cli
