#pragma once

#include "cli/batchcolumns.h"
#include "cli/siteresult.h"
#include "cli/uncertaintyrun.h"
#include "model/base/measures.h"
#include "model/base/placement.h"
#include "model/files/sitefile.h"
#include "model/site.h"

#include <QDate>
#include <QString>

class QIODevice;

namespace ombrelix::cli {

// What every site of one invocation shares: today's date and the action levels.
struct RunSettings {
    QDate today;
    double mtbeLevel = 70;
    double tbaLevel = 100;
    // --units: metric adds metres beside the feet, and draws the charts in metric units.
    model::UnitSystem units = model::UnitSystem::UsCustomary;
};

// The files to write after a site's run; an empty name is not written.
struct SiteOutputs {
    QString pdf;                // the one-page summary report
    bool charts = false;        // the three plume charts as the report's second page
    bool filing = false;        // the report as the CEA filing, its later pages headed and numbered
    QString geojson;            // the envelope and the reported rectangle on the map
    QString curvesCsv;          // the charts' curves as points
    QString shapefile;          // the CEA boundary as a shapefile (OUT.shp and its sidecar files)
    QString kml;                // the same shapes for Google Earth
    std::optional<QString> crs; // the shapefile's system, over the site's own
    std::optional<model::CeaBoundary> boundary; // the shape filed, over the site's own
    bool allShapes = false; // the envelope and the reported rectangle beside the boundary
    bool replace = false;   // an existing PDF or shapefile is replaced (--force)
    // Where the plume lies on a map: a site file's own, or north and west with no azimuth.
    model::PlumePlacement placement;
    // The uncertainty's band, corners and tornado (--uncertainty), with the report's page for
    // them; a site file's own ranges replace these ones.
    std::optional<UncertaintyRequest> uncertainty;
};

// The row's texts as the window's boxes, lists and choices would hold them once typed.
model::SiteTexts TextsOf(BatchRow row);

// Fills a fresh site from a batch row as if its texts had been typed, runs it, and writes its
// outputs (one that cannot be written adds its reason to the result).
SiteResult RunBatchRow(BatchRow row, const RunSettings& settings, const SiteOutputs& outputs = {});
// Reads a site file, or standard input for "-" (in), as the window opens one.
model::SiteFileResult ReadSite(const QString& path, QIODevice& in);
// Fills a fresh site from a read site file as the window opens it, runs it, and writes its
// outputs; a file that could not be read is the result's error.
SiteResult RunSiteFile(const QString& name, const model::SiteFileResult& read,
                       const RunSettings& settings, const SiteOutputs& outputs = {});
// The problems of a site file, each a line starting with its name; empty for a good file.
QStringList CheckSiteFile(const QString& name, const model::SiteFileResult& read);
// What the window's rules would say of a good row's texts, each naming its column.
QStringList CheckBatchRow(const BatchRow& row);

} // namespace ombrelix::cli
