#include "geo/plumemap.h"

#include "model/text/textnumbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <numbers>

namespace ombrelix::geo {

using namespace model;

namespace {

// WGS84: semi-major axis and flattening.
constexpr double kSemiMajorM = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kMetresPerFoot = 0.3048;

constexpr double Radians(double deg)
{
    return deg * std::numbers::pi / 180;
}

bool ValidAzimuth(double deg)
{
    return std::isfinite(deg) && deg >= 0 && deg <= 360;
}

// One of the Admin page's six boxes read as a number within [0, limit] (limit excluded for
// minutes and seconds); the message when it is not.
std::optional<double> ReadPart(const QString& text, const QString& what, double limit,
                               bool limitIncluded, const QLocale& locale, QString* error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        *error = QStringLiteral("The map needs the site's %1: its box on the Admin page is empty.")
                     .arg(what);
        return std::nullopt;
    }
    const double v = IsNumberText(trimmed, locale) ? TextToNumber(trimmed, locale) : NAN;
    if (!std::isfinite(v) || v < 0 || (limitIncluded ? v > limit : v >= limit)) {
        *error = QStringLiteral("The site's %1 on the Admin page, \"%2\", must be a number from 0 "
                                "to %3%4.")
                     .arg(what, trimmed, QString::number(limit),
                          limitIncluded ? QString() : QStringLiteral(" (not included)"));
        return std::nullopt;
    }
    return v;
}

std::optional<double> ReadAngle(const QString& degrees, const QString& minutes,
                                const QString& seconds, const QString& name, double limit,
                                const QLocale& locale, QString* error)
{
    const std::optional<double> d =
        ReadPart(degrees, name + QStringLiteral(" degrees"), limit, true, locale, error);
    if (!d)
        return std::nullopt;
    const std::optional<double> m =
        ReadPart(minutes, name + QStringLiteral(" minutes"), 60, false, locale, error);
    if (!m)
        return std::nullopt;
    const std::optional<double> s =
        ReadPart(seconds, name + QStringLiteral(" seconds"), 60, false, locale, error);
    if (!s)
        return std::nullopt;
    const double total = *d + *m / 60 + *s / 3600;
    if (total > limit) {
        *error = QStringLiteral("The site's %1 on the Admin page is more than %2 degrees.")
                     .arg(name, QString::number(limit));
        return std::nullopt;
    }
    return total;
}

QJsonArray Position(const GeoPoint& p)
{
    return QJsonArray{p.longitudeDeg, p.latitudeDeg};
}

// A closed ring of positions from a counter-clockwise ring in feet.
QJsonArray Ring(const std::vector<QPointF>& ring, const MapPlacement& placement)
{
    QJsonArray positions;
    for (const QPointF& p : ring)
        positions.append(Position(ToWgs84(placement, p.x(), p.y())));
    if (!ring.empty())
        positions.append(Position(ToWgs84(placement, ring.front().x(), ring.front().y())));
    return positions;
}

QJsonObject Feature(const QJsonArray& ring, QJsonObject properties)
{
    QJsonObject geometry{{QStringLiteral("type"), QStringLiteral("Polygon")},
                         {QStringLiteral("coordinates"), QJsonArray{ring}}};
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("Feature")},
                       {QStringLiteral("geometry"), geometry},
                       {QStringLiteral("properties"), properties}};
}

} // namespace

std::optional<double> ReadAzimuth(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !IsNumberText(trimmed, locale))
        return std::nullopt;
    const double v = TextToNumber(trimmed, locale);
    if (!ValidAzimuth(v))
        return std::nullopt;
    return v;
}

PlacementResult ReadMapPlacement(const CoordinateTexts& t, const PlumePlacement& settings,
                                 const QLocale& locale)
{
    PlacementResult result;
    const std::optional<double> lat =
        ReadAngle(t.latitudeDegrees, t.latitudeMinutes, t.latitudeSeconds,
                  QStringLiteral("latitude"), 90, locale, &result.error);
    if (!lat)
        return result;
    const std::optional<double> lon =
        ReadAngle(t.longitudeDegrees, t.longitudeMinutes, t.longitudeSeconds,
                  QStringLiteral("longitude"), 180, locale, &result.error);
    if (!lon)
        return result;
    if (!settings.flowAzimuthDeg) {
        result.error = QStringLiteral("The map needs the direction of ground water flow: enter "
                                      "the flow azimuth, in degrees clockwise from north, on "
                                      "the plan view.");
        return result;
    }
    if (!ValidAzimuth(*settings.flowAzimuthDeg)) {
        result.error = QStringLiteral("The flow azimuth must be an angle from 0 to 360 degrees "
                                      "clockwise from north.");
        return result;
    }
    result.placement = MapPlacement{settings.latitude == LatitudeHemisphere::North ? *lat : -*lat,
                                    settings.longitude == LongitudeHemisphere::West ? -*lon : *lon,
                                    *settings.flowAzimuthDeg};
    return result;
}

GeoPoint ToWgs84(const MapPlacement& placement, double xFt, double yFt)
{
    const double az = Radians(placement.flowAzimuthDeg);
    // Downgradient is (sin az, cos az) in (east, north); across, to its left, (-cos az, sin az).
    const double east = (xFt * std::sin(az) - yFt * std::cos(az)) * kMetresPerFoot;
    const double north = (xFt * std::cos(az) + yFt * std::sin(az)) * kMetresPerFoot;
    const double phi = Radians(placement.latitudeDeg);
    const double e2 = kFlattening * (2 - kFlattening);
    const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
    const double meridional = kSemiMajorM * (1 - e2) / (w * std::sqrt(w));
    const double primeVertical = kSemiMajorM / std::sqrt(w);
    return {placement.longitudeDeg +
                east / (primeVertical * std::cos(phi)) * 180 / std::numbers::pi,
            placement.latitudeDeg + north / meridional * 180 / std::numbers::pi};
}

QByteArray PlumeGeoJson(const Envelope& envelope, const PlumeMapFigures& figures,
                        const MapPlacement& placement)
{
    auto common = [&](const QString& kind) {
        return QJsonObject{{QStringLiteral("kind"), kind},
                           {QStringLiteral("contaminant"), figures.contaminant},
                           {QStringLiteral("action_level_ppb"), figures.actionLevelPpb}};
    };
    QJsonObject env = common(QStringLiteral("envelope"));
    env.insert(QStringLiteral("reach_ft"), envelope.reachFt);
    env.insert(QStringLiteral("width_ft"), envelope.widthFt);
    env.insert(QStringLiteral("area_acres"), envelope.areaAcres);

    const double l = figures.reportedLengthFt;
    const double h = figures.reportedWidthFt / 2.0;
    const std::vector<QPointF> rectangle{{0, -h}, {l, -h}, {l, h}, {0, h}};
    QJsonObject reported = common(QStringLiteral("reported"));
    reported.insert(QStringLiteral("reach_ft"), figures.reportedLengthFt);
    reported.insert(QStringLiteral("width_ft"), figures.reportedWidthFt);
    reported.insert(QStringLiteral("area_acres"), l * 2 * h / kSquareFeetPerAcre);

    QJsonArray features;
    if (!envelope.ring.empty())
        features.append(Feature(Ring(envelope.ring, placement), env));
    features.append(Feature(Ring(rectangle, placement), reported));
    const QJsonObject collection{{QStringLiteral("type"), QStringLiteral("FeatureCollection")},
                                 {QStringLiteral("features"), features}};
    return QJsonDocument(collection).toJson(QJsonDocument::Indented);
}

} // namespace ombrelix::geo
