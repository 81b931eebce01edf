#pragma once

#include <QByteArray>

namespace ombrelix::geo {

// A GeoJSON map with each feature's lengths and areas also in metric units: beside every number
// property named `..._ft` one named `..._m`, beside every `..._acres` one named `..._ha`. The
// feet and acres stay as they are, so a reader of either kind finds its keys. Bytes that are no
// GeoJSON object come back unchanged.
QByteArray WithMetricProperties(const QByteArray& geojson);

} // namespace ombrelix::geo
