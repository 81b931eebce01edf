#pragma once

#include <QPointF>
#include <QString>
#include <functional>

namespace ombrelix::model {

// A coordinate system the plan view is drawn in north up, as the geo layer sets it up for a
// placed site: its names, and the plume's plane (feet downgradient of the source, feet across
// to the left looking downgradient) carried into its coordinates.
struct MapFrame {
    QString systemName; // "NAD83 / New Jersey (ftUS)"
    QString systemCode; // "EPSG:3424"
    QString eastName = QStringLiteral("Easting");
    QString northName = QStringLiteral("Northing");
    QString unit; // the axes' unit as a chart writes it: "US ft", "m", "deg"
    bool geographic = false;
    // The plume's plane into the system: x east (or longitude), y north (or latitude).
    std::function<QPointF(QPointF)> fromPlume;
    // True north at the source, degrees counter-clockwise from the system's +x (90 where grid
    // north is true north).
    double trueNorthDeg = 90;
    // Ground feet per unit of the system's y axis at the source, and the ground length of one x
    // unit over one y unit (1 in a projected system, the cosine of the latitude in degrees).
    double feetPerUnitY = 1;
    double xUnitOverYUnit = 1;
};

} // namespace ombrelix::model
