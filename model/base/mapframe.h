#pragma once

#include <QPointF>
#include <QString>
#include <functional>
#include <optional>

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
    // The unit's full name ("US survey foot"), and the transformation used with its accuracy in
    // metres (unset when unknown).
    QString unitName;
    QString operation;
    std::optional<double> accuracyM;
};

} // namespace ombrelix::model

namespace ombrelix::model {

// The frame of the plan view north up around the source alone, before a system is chosen or
// when the site has no position: feet east and north of the source, for a flow at the azimuth
// (degrees clockwise from north).
MapFrame LocalNorthUpFrame(double flowAzimuthDeg);

} // namespace ombrelix::model
