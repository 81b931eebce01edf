#pragma once

#include "geo/placement.h"
#include "model/filing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace ombrelix::geo {

// The files of one shapefile, made in memory.
struct ShapefileFiles {
    QByteArray shp, shx, dbf;
    QByteArray prj; // the system as ESRI WKT
    QByteArray cpg; // the attributes' code page: UTF-8
};
struct ShapefileResult {
    std::optional<ShapefileFiles> files;
    QString error;
    QStringList warnings; // a text cut to its field's width
};

// A Polygon shapefile of a placed map, one record per shape in the target system, with the
// attributes KIND C(8), SITE_NAME C(254), CASE_NO C(16), UST_NO C(16), CONTAM C(4), START_DT D,
// EXPIRES D, DUR_YRS N(4), DUR_MOS N(4), DEPTH_FT N(10,1), AREA_AC N(12,3), LENGTH_FT N(10,1)
// and WIDTH_FT N(10,1). Written by shapelib into memory through its file hooks.
ShapefileResult ShapefileBytes(const PlacedMap& map, const model::FilingFacts& facts);

// The shapefile's name must end in .shp; the reason when it does not.
std::optional<QString> ShapefileNameProblem(const QString& shpPath);
// The files a shapefile named OUT.shp is made of: OUT.shp, OUT.shx, OUT.dbf, OUT.prj, OUT.cpg.
QStringList ShapefilePaths(const QString& shpPath);

// Writes each file whole through the atomic writer. Nothing is written when a file exists and
// replace is false, or the name is not a .shp; the reason otherwise. A failure before the first
// file is renamed into place changes nothing. A FIFO in a file's place is waited on for a
// reader only when waitForReader is true, as a command-line tool does; a window refuses it.
std::optional<QString> WriteShapefile(const QString& shpPath, const ShapefileFiles& files,
                                      bool replace, bool waitForReader = true);

} // namespace ombrelix::geo
