/*
 * Turns a source position and flow azimuth into a placement, then puts a plume's shapes on the
 * Earth with PROJ. ReadMapPlacement takes the position from stored decimal degrees or the Admin
 * page's boxes, and PlaceOnMap works from its result. Each vertex starts in feet along and across
 * the flow, is turned to metres east and north, goes back to WGS 84 through a projection centred
 * on the source, and from there to the target system. Failures come back as an error text beside
 * an empty optional, so a refused map is never handed over half built.
 */
#include "geo/placement.h"

#include "geo/projcontext.h"
#include "model/text/textnumbers.h"

#include <QSet>
#include <cmath>
#include <numbers>

namespace ombrelix::geo {

using namespace model;

namespace {

constexpr double kMetresPerFoot = 0.3048;
// Beyond this latitude a map's shapes are refused: the meridians meet, and a plume's outline
// there means nothing in a projected system.
constexpr double kPolarLimitDeg = 89.9;
// A figure smaller than this is no area to file.
constexpr double kSmallestAreaSqFt = 1.0;
// Farther than this from the source a shape's straight edges no longer follow the ground, and
// no system holds it without gross distortion: such a map is refused.
constexpr double kFarthestMapFt = 1.0e6 / kMetresPerFoot; // 1,000 km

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
    // Text that is no number becomes NaN, so it shares the range test and message below. With the
    // limit of 60 excluded, 59.99 passes and 60 is refused; with 90 included, 90 passes.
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
    // For example 40 degrees, 30 minutes and 36 seconds give 40 + 0.5 + 0.01 = 40.51.
    const double total = *d + *m / 60 + *s / 3600;
    // Each part can pass alone and the sum still be too large: 90 degrees, 0 minutes and 1 second
    // give about 90.0003.
    if (total > limit) {
        *error = QStringLiteral("The site's %1 on the Admin page is more than %2 degrees.")
                     .arg(name, QString::number(limit));
        return std::nullopt;
    }
    return total;
}

// The number of distinct vertices of a ring.
int DistinctVertices(const std::vector<QPointF>& ring)
{
    // Coordinates are compared exactly, so two corners a hair apart count as two; the area test in
    // PlaceOnMap is what catches such slivers.
    QSet<QPair<double, double>> seen;
    for (const QPointF& p : ring)
        seen.insert({p.x(), p.y()});
    return int(seen.size());
}

// The local frame's feet as metres east and north of the source: downgradient is (sin az, cos az)
// and across, to its left, (-cos az, sin az).
QPointF EastNorthMetres(double azimuthDeg, const QPointF& feet)
{
    // For an azimuth of 90 (flow due east) the point (100, 10) lies 100 ft or 30.48 m east and 10
    // ft or 3.048 m north, since the left of an eastward flow is north.
    const double az = azimuthDeg * std::numbers::pi / 180;
    return {(feet.x() * std::sin(az) - feet.y() * std::cos(az)) * kMetresPerFoot,
            (feet.x() * std::cos(az) + feet.y() * std::sin(az)) * kMetresPerFoot};
}

// The operation from WGS 84 to the target that PROJ ranks first for the source's position among
// those its installed grids allow, normalised to longitude/latitude and easting/northing order.
struct Operation {
    PjPtr pj;
    QString name;
    // Empty when PROJ gives no accuracy, which differs from 0, an exact conversion.
    std::optional<double> accuracyM;
    bool ballpark = false;
};
// Returns the first operation in PROJ's list that can be instantiated and normalised, or nothing
// when both passes find none. The context must outlive the result, which owns a PROJ object made
// in it.
std::optional<Operation> ChooseOperation(const ProjContext& ctx, PJ* wgs84, PJ* target,
                                         const GeoPoint& at)
{
    // The factory is a plain pointer freed at the end of the function, so a new early return after
    // the null test has to free it too.
    PJ_OPERATION_FACTORY_CONTEXT* factory =
        proj_create_operation_factory_context(ctx.get(), nullptr);
    if (!factory)
        return std::nullopt;
    // Operations whose grids are not installed are dropped; otherwise one of them could rank first
    // without being able to run.
    proj_operation_factory_context_set_grid_availability_use(
        ctx.get(), factory, PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
    proj_operation_factory_context_set_spatial_criterion(
        ctx.get(), factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    std::optional<Operation> chosen;
    // PROJ recurses without end on an area of interest at 180 degrees east; it is -180.
    const double lon = at.longitudeDeg >= 180 ? at.longitudeDeg - 360 : at.longitudeDeg;
    // First the operations meant for the source's place, then any (a source outside the
    // system's area of use, which is warned of).
    for (bool local : {true, false}) {
        if (local)
            proj_operation_factory_context_set_area_of_interest(
                ctx.get(), factory, lon, at.latitudeDeg, lon, at.latitudeDeg);
        else
            proj_operation_factory_context_set_area_of_interest(ctx.get(), factory, -1000, -1000,
                                                                -1000, -1000);
        PJ_OBJ_LIST* list = proj_create_operations(ctx.get(), wgs84, target, factory);
        const int count = list ? proj_list_get_count(list) : 0;
        // Stopping at the first usable entry keeps PROJ's ranking. A failed search gives a null
        // list and no turns of the loop.
        for (int i = 0; i < count && !chosen; ++i) {
            // Each entry fetched is a new object the caller must free, hence the PjPtr; it
            // outlasts the list.
            PjPtr op(proj_list_get(ctx.get(), list, i));
            if (!op || !proj_coordoperation_is_instantiable(ctx.get(), op.get()))
                continue;
            // EPSG defines WGS 84 with latitude first; the normalised form takes longitude first,
            // as PlaceOnMap passes it.
            PjPtr normal(proj_normalize_for_visualization(ctx.get(), op.get()));
            if (!normal)
                continue;
            // Accuracy, name and ballpark flag are read from the original operation, not its
            // normalised copy. PROJ reports an unknown accuracy as a negative number.
            double accuracy = proj_coordoperation_get_accuracy(ctx.get(), op.get());
            // A conversion alone (WGS 84 to its own UTM zone) is exact.
            if (accuracy < 0 && proj_get_type(op.get()) == PJ_TYPE_CONVERSION)
                accuracy = 0;
            chosen = Operation{
                std::move(normal), QString::fromUtf8(proj_get_name(op.get())),
                accuracy >= 0 ? std::optional<double>(accuracy) : std::nullopt,
                proj_coordoperation_has_ballpark_transformation(ctx.get(), op.get()) != 0};
        }
        proj_list_destroy(list);
        if (chosen)
            break;
    }
    proj_operation_factory_context_destroy(factory);
    return chosen;
}

} // namespace

std::optional<double> ReadAzimuth(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    // Empty, malformed and out-of-range input all give the same empty result, so a caller cannot
    // tell them apart.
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
    double latitude = 0, longitude = 0;
    // A stored position counts only when both halves are there; with one alone, both coordinates
    // come from the Admin boxes.
    if (settings.sourceLatDeg && settings.sourceLonDeg) {
        latitude = *settings.sourceLatDeg;
        longitude = *settings.sourceLonDeg;
        // These values have not been through ReadPart. The finite tests matter because NaN
        // compares false with a limit and would slip past the range tests alone.
        if (!std::isfinite(latitude) || std::abs(latitude) > 90 || !std::isfinite(longitude) ||
            std::abs(longitude) > 180) {
            result.error = QStringLiteral("The source's position must be a latitude from -90 to "
                                          "90 and a longitude from -180 to 180 degrees.");
            return result;
        }
    } else {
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
        // The boxes hold magnitudes, since ReadPart refuses negatives; the hemisphere supplies the
        // sign, so 74.5 West becomes -74.5.
        latitude = settings.latitude == LatitudeHemisphere::North ? *lat : -*lat;
        longitude = settings.longitude == LongitudeHemisphere::West ? -*lon : *lon;
    }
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
    result.placement = MapPlacement{latitude, longitude, *settings.flowAzimuthDeg};
    return result;
}

std::vector<PlumeShape> MapShapes(const PlumeShapes& shapes, bool all)
{
    std::vector<PlumeShape> out{shapes.boundary()};
    if (all) {
        for (CeaBoundary kind : {CeaBoundary::Envelope, CeaBoundary::Reported}) {
            // The filed kind is already first in the list, so it is skipped here: with Envelope
            // filed, only Reported is added.
            if (kind != shapes.filed)
                out.push_back(shapes.shape(kind));
        }
    }
    return out;
}

// Resolves the system, builds the PROJ objects, checks the shapes' distances, then places the
// shapes and the two points. A failure returns at once with only the error set; a figure too small
// to map merely adds a warning.
MapResult PlaceOnMap(const std::vector<PlumeShape>& shapes, CeaBoundary filed,
                     double wellDistanceFt, const QString& wellName, const MapPlacement& where,
                     const QString& crsChoice)
{
    MapResult result;
    const GeoPoint source{where.longitudeDeg, where.latitudeDeg};
    CrsResult crs = ResolveCrs(crsChoice, source);
    if (!crs.crs) {
        result.error = crs.error;
        return result;
    }
    PlacedMap map;
    map.crs = *crs.crs;
    map.warnings = crs.warnings;

    // Declared ahead of the PROJ objects below so that it is destroyed after them.
    ProjContext ctx;
    // Seventeen significant digits carry a double through text unchanged, so the projection is
    // centred on exactly the given source. QString::arg writes these with a decimal point whatever
    // the user's locale, as PROJ needs.
    const QByteArray local = QStringLiteral("+proj=aeqd +lat_0=%1 +lon_0=%2 +x_0=0 +y_0=0 "
                                            "+ellps=WGS84 +units=m")
                                 .arg(where.latitudeDeg, 0, 'g', 17)
                                 .arg(where.longitudeDeg, 0, 'g', 17)
                                 .toLatin1();
    const PjPtr aeqd(proj_create(ctx.get(), local.constData()));
    const PjPtr wgs84 = EpsgCrs(ctx, 4326);
    // Drops the five characters of the prefix: "EPSG:32618" is looked up as "32618".
    const PjPtr target(proj_create_from_database(ctx.get(), "EPSG",
                                                 map.crs.code.mid(5).toLatin1().constData(),
                                                 PJ_CATEGORY_CRS, 0, nullptr));
    if (!aeqd || !wgs84 || !target) {
        result.error = QStringLiteral("PROJ cannot place the map: %1").arg(ctx.lastError());
        return result;
    }
    map.localProjection =
        QStringLiteral("azimuthal equidistant projection centred on the source (WGS 84)");
    // Stays empty when the target is WGS 84 itself, which tells the place step below to use the
    // degrees as they are.
    std::optional<Operation> op;
    if (map.crs.code == kWgs84Code) {
        map.operation = QStringLiteral("none: the coordinates are WGS 84's own");
        map.accuracyM = 0;
    } else {
        op = ChooseOperation(ctx, wgs84.get(), target.get(), source);
        if (!op) {
            result.error = QStringLiteral("PROJ has no transformation from WGS 84 to %1 with the "
                                          "installed data")
                               .arg(map.crs.code);
            return result;
        }
        map.operation = op->name;
        map.accuracyM = op->accuracyM;
        if (op->ballpark)
            map.warnings << QStringLiteral("PROJ knows no datum transformation from WGS 84 to %1 "
                                           "(%2) with the installed data; it uses a ballpark "
                                           "one, which may be off by a metre or more")
                                .arg(map.crs.code, map.crs.name);
    }

    // Set by place before it returns false; the callers copy it into the result.
    QString refusal;
    // One vertex: WGS 84 from the local frame, then the target's coordinates.
    auto place = [&](const QPointF& feet, GeoPoint* geo, QPointF* projected) {
        const QPointF m = EastNorthMetres(where.flowAzimuthDeg, feet);
        const PJ_COORD lonLat = proj_trans(aeqd.get(), PJ_INV, proj_coord(m.x(), m.y(), 0, 0));
        const double lon = proj_todeg(lonLat.lp.lam), lat = proj_todeg(lonLat.lp.phi);
        if (!std::isfinite(lon) || !std::isfinite(lat)) {
            refusal =
                QStringLiteral("PROJ cannot place a vertex of the map: %1").arg(ctx.lastError());
            return false;
        }
        if (std::abs(lat) > kPolarLimitDeg) {
            refusal = QStringLiteral("The map reaches within 0.1 degree of a pole (latitude "
                                     "%1): shapes there cannot be mapped; no map is written.")
                          .arg(lat, 0, 'f', 4);
            return false;
        }
        // The longitude as seen from the source: a shape that needs one beyond 180 degrees
        // crosses the date line.
        double delta = std::remainder(lon - where.longitudeDeg, 360.0);
        // With the source at 179.9 and a vertex at -179.9, the plain difference is -359.8 and the
        // remainder 0.2. The vertex is then at 180.1 as seen from the source, so the map is
        // refused.
        if (std::abs(where.longitudeDeg + delta) > 180) {
            refusal = QStringLiteral("The map crosses the 180th meridian (the date line), which "
                                     "its files cannot hold as one shape; no map is written.");
            return false;
        }
        *geo = {where.longitudeDeg + delta, lat};
        if (!op) {
            *projected = {geo->longitudeDeg, geo->latitudeDeg};
            return true;
        }
        // The normalised operation takes degrees, longitude first, and gives easting before
        // northing.
        const PJ_COORD xy =
            proj_trans(op->pj.get(), PJ_FWD, proj_coord(geo->longitudeDeg, geo->latitudeDeg, 0, 0));
        if (!std::isfinite(xy.xy.x) || !std::isfinite(xy.xy.y) || xy.xy.x == HUGE_VAL) {
            refusal = QStringLiteral("%1 cannot hold the map's position (%2, %3): %4")
                          .arg(map.crs.code)
                          .arg(lat, 0, 'f', 6)
                          .arg(lon, 0, 'f', 6)
                          .arg(ctx.lastError());
            return false;
        }
        *projected = {xy.xy.x, xy.xy.y};
        return true;
    };

    for (const PlumeShape& shape : shapes) {
        for (const QPointF& p : shape.ring) {
            // Written as a negated comparison so that a NaN coordinate is refused too. The shapes
            // are all checked before any is projected, including those left out later. The limit
            // is about 3,280,840 ft, shown as 621 miles.
            if (!(std::hypot(p.x(), p.y()) <= kFarthestMapFt)) {
                result.error = QStringLiteral("The plume's shapes reach %1 miles from the source, "
                                              "too far for a map (at most %2 miles); no map is "
                                              "written.")
                                   .arg(std::round(std::hypot(p.x(), p.y()) / 5280), 0, 'f', 0)
                                   .arg(std::round(kFarthestMapFt / 5280), 0, 'f', 0);
                return result;
            }
        }
    }
    for (const PlumeShape& shape : shapes) {
        const QString label =
            shape.kind == filed ? ShapeLabel(CeaBoundary::Cea) : ShapeLabel(shape.kind);
        // The area's sign is dropped, so the ring's winding does not matter here. Corners on one
        // straight line can be many and distinct yet enclose nothing; the area test catches them.
        if (DistinctVertices(shape.ring) < 3 ||
            std::abs(RingArea(shape.ring)) < kSmallestAreaSqFt) {
            map.warnings << QStringLiteral("the %1 (%2) has fewer than 3 distinct corners or "
                                           "less than 1 square foot of area; it is left out of "
                                           "the map")
                                .arg(shape.kind == filed ? label : label.toLower(),
                                     ShapeKindKey(shape.kind));
            // This is no refusal: if every shape is left out, the map can still come back with its
            // two points.
            continue;
        }
        PlacedShape placed{shape, label, shape.kind == filed, {}, {}};
        // Sized ahead so that index i is the same corner in ring, wgs84 and projected.
        placed.wgs84.resize(shape.ring.size());
        placed.projected.resize(shape.ring.size());
        for (std::size_t i = 0; i < shape.ring.size(); ++i) {
            if (!place(shape.ring[i], &placed.wgs84[i], &placed.projected[i])) {
                result.error = refusal;
                return result;
            }
        }
        map.shapes.push_back(std::move(placed));
    }
    // Both points lie on the flow's axis, so their cross-flow coordinate is 0. A blank well name
    // gets the default label; another is kept as typed, spaces included.
    for (const auto& [kind, label, x] :
         {std::tuple{QStringLiteral("source"), QStringLiteral("Source"), 0.0},
          std::tuple{QStringLiteral("well"),
                     wellName.trimmed().isEmpty() ? QStringLiteral("Calibration well") : wellName,
                     wellDistanceFt}}) {
        PlacedPoint point{kind, label, x, {}, {}};
        if (!place(QPointF(x, 0), &point.wgs84, &point.projected)) {
            result.error = refusal;
            return result;
        }
        map.points.push_back(point);
    }
    result.map = std::move(map);
    return result;
}

} // namespace ombrelix::geo
