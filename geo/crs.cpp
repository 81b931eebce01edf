/*
 * Turns a coordinate-system choice into a described PROJ system for a source position. The text is
 * normalised to utm or EPSG:N, the code is looked up, and the object found must be two-dimensional
 * before it is described. ResolveCrs runs these steps and reports through its result: an error
 * leaves crs empty, while a source outside the area of use adds a warning beside a filled crs.
 * Each function that looks up a code opens its own ProjContext, declared before the objects made
 * in it so that they are released first.
 */
#include "geo/crs.h"

#include "geo/projcontext.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ombrelix::geo {

namespace {

// The lower-case spelling is what NormalisedCrsChoice returns, so later steps can compare with a
// plain ==.
const QString kUtm = QStringLiteral("utm");

// Expects the output of NormalisedCrsChoice, since the prefix test is case-sensitive: "EPSG:3424"
// gives 3424, while "utm" gives nothing.
std::optional<int> EpsgNumber(const QString& normalised)
{
    if (!normalised.startsWith(QLatin1String("EPSG:")))
        return std::nullopt;
    bool ok = false;
    const int code = normalised.mid(5).toInt(&ok);
    return ok ? std::optional<int>(code) : std::nullopt;
}

bool IsTwoDimensional(const ProjContext& ctx, PJ* crs)
{
    const PJ_TYPE type = proj_get_type(crs);
    // The type test turns away vertical, geocentric, compound and three-dimensional geographic
    // systems; a projected system can still have a third axis, so the axes are counted as well.
    if (type != PJ_TYPE_PROJECTED_CRS && type != PJ_TYPE_GEOGRAPHIC_2D_CRS)
        return false;
    const PjPtr cs(proj_crs_get_coordinate_system(ctx.get(), crs));
    return cs && proj_cs_get_axis_count(ctx.get(), cs.get()) == 2;
}

CrsInfo InfoOf(const ProjContext& ctx, PJ* crs, int code)
{
    CrsInfo info;
    info.code = QStringLiteral("EPSG:%1").arg(code);
    info.name = QString::fromUtf8(proj_get_name(crs));
    info.geographic = proj_get_type(crs) == PJ_TYPE_GEOGRAPHIC_2D_CRS;
    // The unit is that of the first axis and stands for the whole system. Its string belongs to
    // the coordinate-system object, so it is copied before cs goes out of scope.
    if (const PjPtr cs{proj_crs_get_coordinate_system(ctx.get(), crs)}) {
        const char* unit = nullptr;
        if (proj_cs_get_axis_info(ctx.get(), cs.get(), 0, nullptr, nullptr, nullptr, nullptr, &unit,
                                  nullptr, nullptr) &&
            unit)
            info.unitName = QString::fromUtf8(unit);
    }
    // PROJ returns null for a system it cannot express in this WKT form; esriWkt then stays empty
    // and the rest of the description is still used.
    if (const char* wkt = proj_as_wkt(ctx.get(), crs, PJ_WKT1_ESRI, nullptr))
        info.esriWkt = QByteArray(wkt);
    const char* area = nullptr;
    if (proj_get_area_of_use(ctx.get(), crs, &info.westDeg, &info.southDeg, &info.eastDeg,
                             &info.northDeg, &area) &&
        area)
        info.areaName = QString::fromUtf8(area);
    return info;
}

bool InArea(const CrsInfo& crs, const GeoPoint& p)
{
    if (crs.westDeg <= -1000) // PROJ's mark for an unknown area
        return true;
    if (p.latitudeDeg < crs.southDeg || p.latitudeDeg > crs.northDeg)
        return false;
    // An area with west greater than east crosses the date line, and then either side is enough:
    // with west 170 and east -170, longitudes 175 and -175 are inside and 0 is outside.
    if (crs.westDeg <= crs.eastDeg)
        return p.longitudeDeg >= crs.westDeg && p.longitudeDeg <= crs.eastDeg;
    return p.longitudeDeg >= crs.westDeg || p.longitudeDeg <= crs.eastDeg;
}

} // namespace

std::optional<QString> NormalisedCrsChoice(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(kUtm, Qt::CaseInsensitive) == 0)
        return kUtm;
    // At most nine digits without a leading zero keep the code within an int, so EpsgNumber cannot
    // overflow on a normalised choice.
    static const QRegularExpression epsg(QStringLiteral("^EPSG:([1-9][0-9]{0,8})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = epsg.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // The prefix is written afresh, so "epsg:4326" comes back as "EPSG:4326".
    return QStringLiteral("EPSG:") + m.captured(1);
}

std::optional<QString> CrsChoiceProblem(const QString& text)
{
    const std::optional<QString> choice = NormalisedCrsChoice(text);
    if (!choice)
        return QStringLiteral("the coordinate system \"%1\" is neither EPSG:N nor utm").arg(text);
    // Whether utm can be used depends on the source's latitude, which is not known here;
    // ResolveCrs tests it.
    if (*choice == kUtm)
        return std::nullopt;
    ProjContext ctx;
    // The dereference relies on the normalised form: a choice that is not utm has a number.
    const PjPtr crs = EpsgCrs(ctx, *EpsgNumber(*choice));
    if (!crs)
        return QStringLiteral("%1 is not a coordinate system in the installed PROJ database")
            .arg(*choice);
    if (!IsTwoDimensional(ctx, crs.get()))
        return QStringLiteral("%1 (%2) is not a two-dimensional projected or geographic system")
            .arg(*choice, QString::fromUtf8(proj_get_name(crs.get())));
    return std::nullopt;
}

int UtmZone(double longitudeDeg)
{
    // Longitude -74.4 gives 105.6 / 6 = 17.6, so zone 18. At 180 the formula gives 61, which the
    // clamp brings back to 60. The zone follows from longitude alone, without the exceptions
    // around Norway and Svalbard.
    const int zone = int(std::floor((longitudeDeg + 180) / 6)) + 1;
    return std::clamp(zone, 1, 60);
}

CrsResult ResolveCrs(const QString& choiceText, const GeoPoint& source)
{
    CrsResult result;
    // An invalid choice becomes an empty string here, but the check that follows returns its error
    // before the string is used.
    const QString choice =
        choiceText.isEmpty() ? kWgs84Code : NormalisedCrsChoice(choiceText).value_or(QString());
    if (const std::optional<QString> problem =
            choiceText.isEmpty() ? std::nullopt : CrsChoiceProblem(choiceText)) {
        result.error = *problem;
        return result;
    }
    int code = 0;
    if (choice == kUtm) {
        if (source.latitudeDeg > 84 || source.latitudeDeg < -80) {
            result.error = QStringLiteral("UTM is not defined at latitude %1: it covers 80 degrees "
                                          "south to 84 degrees north; choose another system")
                               .arg(source.latitudeDeg, 0, 'f', 4);
            return result;
        }
        // Latitude 40.5 and longitude -74.4 give 32618; latitude -33.9 and longitude 151.2 give
        // 32756. The equator counts as north.
        code = (source.latitudeDeg >= 0 ? 32600 : 32700) + UtmZone(source.longitudeDeg);
    } else {
        code = *EpsgNumber(choice);
    }
    ProjContext ctx;
    const PjPtr crs = EpsgCrs(ctx, code);
    // The check is needed again because a code made from a UTM zone, or the default one, has not
    // been through the lookup in CrsChoiceProblem.
    if (!crs || !IsTwoDimensional(ctx, crs.get())) {
        result.error =
            QStringLiteral("EPSG:%1 is not a coordinate system PROJ can use here").arg(code);
        return result;
    }
    result.crs = InfoOf(ctx, crs.get(), code);
    if (!InArea(*result.crs, source))
        result.warnings << QStringLiteral("the source (%1, %2) lies outside the area of use of "
                                          "%3 (%4): its coordinates there may be distorted")
                               .arg(source.latitudeDeg, 0, 'f', 6)
                               .arg(source.longitudeDeg, 0, 'f', 6)
                               .arg(result.crs->code + QStringLiteral(" ") + result.crs->name,
                                    result.crs->areaName);
    return result;
}

} // namespace ombrelix::geo
