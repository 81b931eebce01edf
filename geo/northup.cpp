/*
 * Builds the mapping from plume coordinates to a chosen coordinate system, and converts a
 * projected easting and northing to WGS84. NorthUpFrame resolves the choice to a code, has PROJ
 * make an operation from a local projection in feet around the source, and wraps it in the
 * function stored in the frame; it then sends points through that function's second half to
 * measure north and scale. The returned frame shares ownership of the PROJ context and operation,
 * while Wgs84OfProjected returns a plain point and drops its PROJ objects at the end.
 */
#include "geo/northup.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <proj.h>

namespace ombrelix::geo {

namespace {

// One PROJ context and the objects made in it, destroyed together.
struct Proj {
    PJ_CONTEXT* ctx = nullptr;
    PJ* operation = nullptr;
    Proj()
    {
        ctx = proj_context_create();
        // Only the installed data: a filing must not depend on what a server holds today.
        proj_context_set_enable_network(ctx, 0);
        // PROJ prints nothing itself; failures reach the caller through error() and the result's
        // text.
        proj_log_level(ctx, PJ_LOG_NONE);
    }
    ~Proj()
    {
        // The operation was made in the context, so it has to go first.
        if (operation)
            proj_destroy(operation);
        proj_context_destroy(ctx);
    }
    // A copy would hold the same pointers and destroy them a second time.
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;
    // Reads the context's latest error, so call it right after the failing step, before another
    // PROJ call can change it.
    QString error() const
    {
        return QString::fromUtf8(proj_context_errno_string(ctx, proj_context_errno(ctx)));
    }
};

struct PjDeleter {
    void operator()(PJ* p) const { proj_destroy(p); }
};
using PjPtr = std::unique_ptr<PJ, PjDeleter>;

// Returns the short unit label for display and fills in the full unit name and whether the system
// is geographic. Without a readable coordinate system the name is empty.
QString UnitOf(PJ_CONTEXT* ctx, PJ* crs, bool* geographic, QString* unitName)
{
    PjPtr cs(proj_crs_get_coordinate_system(ctx, crs));
    const char* name = nullptr;
    double toSi = 1;
    if (cs)
        proj_cs_get_axis_info(ctx, cs.get(), 0, nullptr, nullptr, nullptr, &toSi, &name, nullptr,
                              nullptr);
    const PJ_TYPE type = proj_get_type(crs);
    *geographic = type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS;
    *unitName = name ? QString::fromUtf8(name) : QString();
    if (*geographic)
        return QStringLiteral("deg");
    // This test must come before the plain one, since "US survey foot" also contains "foot".
    if (unitName->contains(QLatin1String("US survey foot")))
        return QStringLiteral("US ft");
    if (unitName->contains(QLatin1String("foot")))
        return QStringLiteral("ft");
    if (*unitName == QLatin1String("metre"))
        return QStringLiteral("m");
    // A unit without a short form here is shown under its full name.
    return *unitName;
}

} // namespace

std::optional<QString> CrsCodeAt(const QString& crsChoice, double latitudeDeg, double longitudeDeg)
{
    const QString choice = crsChoice.trimmed();
    if (choice.isEmpty())
        return QStringLiteral("EPSG:4326");
    // The code is only upper-cased, not checked; an unknown one is found out when the caller hands
    // it to proj_create.
    if (choice.compare(QLatin1String("utm"), Qt::CaseInsensitive) != 0)
        return choice.toUpper();
    if (latitudeDeg > 84 || latitudeDeg < -80)
        return std::nullopt;
    // The clamp puts longitude 180, which the formula would give zone 61, into zone 60. Longitude
    // 9 gives 189 / 6 = 31.5, so zone 32, and EPSG:32632 north of the equator.
    const int zone = std::clamp(int(std::floor((longitudeDeg + 180) / 6)) + 1, 1, 60);
    return QStringLiteral("EPSG:%1").arg((latitudeDeg >= 0 ? 32600 : 32700) + zone);
}

NorthUpResult NorthUpFrame(double latitudeDeg, double longitudeDeg, double flowAzimuthDeg,
                           const QString& crsChoice)
{
    NorthUpResult result;
    const std::optional<QString> code = CrsCodeAt(crsChoice, latitudeDeg, longitudeDeg);
    if (!code) {
        result.error = QStringLiteral("UTM covers latitudes from 80 degrees south to 84 north");
        return result;
    }
    // Shared, because the function stored in the frame outlives this call and needs the context
    // and operation for each point.
    auto proj = std::make_shared<Proj>();
    // Seventeen significant digits carry the doubles over exactly. The projection's unit is the
    // foot, so plume distances go in unconverted, and distances and directions from its centre are
    // true.
    const QByteArray local = QStringLiteral("+proj=aeqd +lat_0=%1 +lon_0=%2 +x_0=0 +y_0=0 "
                                            "+datum=WGS84 +units=ft +no_defs +type=crs")
                                 .arg(latitudeDeg, 0, 'g', 17)
                                 .arg(longitudeDeg, 0, 'g', 17)
                                 .toLatin1();
    // These pointers are declared after proj, so they are released while the context still exists.
    PjPtr source(proj_create(proj->ctx, local.constData()));
    PjPtr target(proj_create(proj->ctx, code->toLatin1().constData()));
    if (!source || !target) {
        result.error = QStringLiteral("PROJ knows no coordinate system %1").arg(*code);
        return result;
    }
    const PJ_TYPE type = proj_get_type(target.get());
    if (type != PJ_TYPE_PROJECTED_CRS && type != PJ_TYPE_GEOGRAPHIC_2D_CRS) {
        result.error =
            QStringLiteral("%1 is no two-dimensional projected or geographic system").arg(*code);
        return result;
    }
    PjPtr raw(
        proj_create_crs_to_crs_from_pj(proj->ctx, source.get(), target.get(), nullptr, nullptr));
    // Normalising fixes the axis order as east or longitude first; EPSG:4326 itself puts latitude
    // first, which would swap x and y. The result is a new object, so raw may be released.
    PJ* normal = raw ? proj_normalize_for_visualization(proj->ctx, raw.get()) : nullptr;
    if (!normal) {
        result.error =
            QStringLiteral("PROJ cannot transform into %1: %2").arg(*code, proj->error());
        return result;
    }
    // From here proj owns the operation and destroys it with the context.
    proj->operation = normal;

    model::MapFrame frame;
    frame.systemCode = *code;
    frame.systemName = QString::fromUtf8(proj_get_name(target.get()));
    QString unitName;
    frame.unit = UnitOf(proj->ctx, target.get(), &frame.geographic, &unitName);
    frame.unitName = unitName;
    if (frame.geographic) {
        frame.eastName = QStringLiteral("Longitude");
        frame.northName = QStringLiteral("Latitude");
    }
    const PJ_PROJ_INFO info = proj_pj_info(normal);
    frame.operation = QString::fromUtf8(info.description ? info.description : "");
    // The local projection is made from a PROJ string, which carries no name of its own.
    frame.operation.replace(QLatin1String("Inverse of unknown"),
                            QLatin1String("Inverse of the azimuthal equidistant projection at the "
                                          "source"));
    const double accuracy = proj_coordoperation_get_accuracy(proj->ctx, normal);
    // PROJ returns a negative number when the accuracy is unknown, which must not be stored as
    // metres.
    if (accuracy >= 0) {
        frame.accuracyM = accuracy;
    } else {
        // Projections on WGS84 itself involve no change of datum: the conversion is exact.
        PjPtr datum(proj_crs_get_datum_forced(proj->ctx, target.get()));
        const char* name = datum ? proj_get_name(datum.get()) : nullptr;
        // The prefix match also takes names that continue after 1984, such as those of single
        // realisations. For another datum the accuracy keeps its default.
        if (name && QString::fromUtf8(name).startsWith(QLatin1String("World Geodetic System 1984")))
            frame.accuracyM = 0;
    }

    const model::MapFrame flow = model::LocalNorthUpFrame(flowAzimuthDeg);
    const bool geographic = frame.geographic;
    // Takes feet east and north of the source to system coordinates. Capturing proj by value is
    // what keeps the PROJ objects alive. For a source at 179.9 and a result of -179.9, the
    // difference of -359.8 has remainder 0.2, so x becomes 180.1.
    auto toSystem = [proj, geographic, longitudeDeg](QPointF eastNorthFt) {
        const PJ_COORD out =
            proj_trans(proj->operation, PJ_FWD, proj_coord(eastNorthFt.x(), eastNorthFt.y(), 0, 0));
        // Longitudes stay within half a turn of the source's, so that a plume across the 180th
        // meridian is drawn whole.
        const double x =
            geographic ? longitudeDeg + std::remainder(out.xy.x - longitudeDeg, 360.0) : out.xy.x;
        return QPointF(x, out.xy.y);
    };
    // Two steps: the local frame's function turns plume coordinates into feet east and north, then
    // toSystem projects them.
    frame.fromPlume = [toSystem, rotate = flow.fromPlume](QPointF p) {
        return toSystem(rotate(p));
    };
    // The grid's north and scale at the source from points a hundred feet north and east of it.
    const QPointF o = toSystem({0, 0});
    const QPointF n = toSystem({0, 100});
    const QPointF e = toSystem({100, 0});
    // A failed proj_trans fills its result with infinities, so testing x is enough to notice it.
    // This must precede the divisions and angles below.
    if (!std::isfinite(o.x()) || !std::isfinite(n.x()) || !std::isfinite(e.x())) {
        result.error = QStringLiteral("PROJ cannot place the source in %1").arg(*code);
        return result;
    }
    const QPointF dn = n - o;
    const QPointF de = e - o;
    // The angle is counted anticlockwise from the x axis, so 90 means that true north points
    // straight up the grid. A step of (0.5, 30.48) gives about 89.06.
    frame.trueNorthDeg = std::atan2(dn.y(), dn.x()) * 180 / std::numbers::pi;
    const double northLength = std::hypot(dn.x(), dn.y());
    const double eastLength = std::hypot(de.x(), de.y());
    if (frame.geographic) {
        // The two axes differ in scale here. At latitude 60 a hundred feet east spans about twice
        // as many degrees as a hundred feet north, so the ratio is about 0.5.
        frame.feetPerUnitY = 100 / std::abs(dn.y());
        frame.xUnitOverYUnit = std::abs(dn.y()) / std::abs(de.x());
    } else {
        // One scale serves both axes, the mean of the two steps: in metres, 200 / (30.48 + 30.48)
        // is about 3.281 feet per unit.
        frame.feetPerUnitY = 200 / (northLength + eastLength);
    }
    result.frame = std::move(frame);
    return result;
}

// The near position matters only for the utm choice, where it picks the zone and hemisphere; with
// a code it is not used.
PositionResult Wgs84OfProjected(double easting, double northing, const QString& crsChoice,
                                double nearLongitudeDeg, double nearLatitudeDeg)
{
    PositionResult result;
    const std::optional<QString> code = CrsCodeAt(crsChoice, nearLatitudeDeg, nearLongitudeDeg);
    if (!code) {
        result.error = QStringLiteral("UTM covers latitudes from 80 degrees south to 84 north");
        return result;
    }
    Proj proj;
    PjPtr system(proj_create(proj.ctx, code->toLatin1().constData()));
    // A geographic system is refused, and so is an empty choice, which stands for EPSG:4326.
    if (!system || proj_get_type(system.get()) != PJ_TYPE_PROJECTED_CRS) {
        result.error = QStringLiteral("an easting and northing need a projected system; %1 is none")
                           .arg(*code);
        return result;
    }
    PjPtr wgs84(proj_create(proj.ctx, "EPSG:4326"));
    // Each step runs only if the one before it succeeded, so a single test of normal below covers
    // them all.
    PjPtr raw(wgs84 ? proj_create_crs_to_crs_from_pj(proj.ctx, system.get(), wgs84.get(), nullptr,
                                                     nullptr)
                    : nullptr);
    PjPtr normal(raw ? proj_normalize_for_visualization(proj.ctx, raw.get()) : nullptr);
    if (!normal) {
        result.error = QStringLiteral("PROJ cannot transform from %1: %2").arg(*code, proj.error());
        return result;
    }
    const PJ_COORD out = proj_trans(normal.get(), PJ_FWD, proj_coord(easting, northing, 0, 0));
    // Failed transformations show up as infinities. The phi member shares storage with y, the
    // latitude in degrees, so the last test rejects results beyond a pole.
    if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y) || std::abs(out.lp.phi) > 90) {
        result.error = QStringLiteral("that easting and northing lie outside %1").arg(*code);
        return result;
    }
    result.lonLat = QPointF(out.xy.x, out.xy.y);
    return result;
}

} // namespace ombrelix::geo
