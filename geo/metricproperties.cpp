/*
 * Adds metric twins to the foot and acre properties of a GeoJSON text. The text is parsed, the
 * properties object of each feature and of the root is passed through WithMetric, and the changed
 * copies are put back before the whole is written out again.
 */
#include "geo/metricproperties.h"

#include "model/base/measures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ombrelix::geo {

namespace {

QJsonObject WithMetric(QJsonObject properties)
{
    // The key list is taken before the loop, so inserting does not disturb it and added keys are
    // not visited. A twin that already exists is overwritten.
    const QStringList keys = properties.keys();
    for (const QString& key : keys) {
        const QJsonValue value = properties.value(key);
        if (!value.isDouble())
            continue;
        // The suffix is swapped, not extended: "width_ft" gives "width_m", and "area_acres" gives
        // "area_ha".
        if (key.endsWith(QLatin1String("_ft")))
            properties.insert(key.chopped(3) + QStringLiteral("_m"),
                              value.toDouble() * model::kMetresPerFoot);
        else if (key.endsWith(QLatin1String("_acres")))
            properties.insert(key.chopped(6) + QStringLiteral("_ha"),
                              value.toDouble() * model::kHectaresPerAcre);
    }
    return properties;
}

} // namespace

QByteArray WithMetricProperties(const QByteArray& geojson)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(geojson, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return geojson;
    QJsonObject root = doc.object();
    QJsonArray features = root.value(QStringLiteral("features")).toArray();
    for (qsizetype i = 0; i < features.size(); ++i) {
        QJsonObject feature = features.at(i).toObject();
        if (feature.value(QStringLiteral("properties")).isObject())
            feature.insert(QStringLiteral("properties"),
                           WithMetric(feature.value(QStringLiteral("properties")).toObject()));
        // Qt's JSON values are copies, so the edited feature has to be put back into the array,
        // and the array into the root.
        features.replace(i, feature);
    }
    // Without this test a lone Feature, which has no such member, would gain an empty features
    // array.
    if (root.contains(QStringLiteral("features")))
        root.insert(QStringLiteral("features"), features);
    if (root.value(QStringLiteral("properties")).isObject())
        root.insert(QStringLiteral("properties"),
                    WithMetric(root.value(QStringLiteral("properties")).toObject()));
    // A newline anywhere in the input selects the indented layout, otherwise the output is
    // compact.
    return QJsonDocument(root).toJson(geojson.contains('\n') ? QJsonDocument::Indented
                                                             : QJsonDocument::Compact);
}

} // namespace ombrelix::geo
