#include "geo/sitemap.h"

namespace ombrelix::geo {

using namespace model;

CoordinateTexts CoordinatesOf(const SiteTexts& t)
{
    return {t.latitudeDegrees,  t.latitudeMinutes,  t.latitudeSeconds,
            t.longitudeDegrees, t.longitudeMinutes, t.longitudeSeconds};
}

QByteArray PlumeGeoJson(const PlumeFigures& f, const MapPlacement& placement)
{
    return PlumeGeoJson(f.envelope,
                        {f.contaminant, f.actionLevel, f.reportedLengthFt, f.reportedWidthFt},
                        placement);
}

SiteMap SiteGeoJson(const Site& site, const PlumePlacement& placement)
{
    const std::optional<PlumeFigures> figures = ComputePlumeFigures(site);
    if (!figures)
        return {{},
                QStringLiteral("There is no plume to map: RUN the model with a highest "
                               "concentration above zero and its date first.")};
    const PlacementResult placed =
        ReadMapPlacement(CoordinatesOf(site.texts()), placement, site.locale());
    if (!placed.placement)
        return {{}, placed.error};
    return {PlumeGeoJson(*figures, *placed.placement), {}};
}

} // namespace ombrelix::geo
