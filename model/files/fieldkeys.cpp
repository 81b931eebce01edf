/*
 * Maps each input field to the dotted name it has in the site file, by one switch with no state.
 * The part before the first dot groups the keys into site, hydro and well; the contaminant stands
 * alone without a group.
 */
#include "model/files/fieldkeys.h"

namespace ombrelix::model {

QString SiteFileKey(Field field)
{
    // There is no default case, so a compiler that checks switches over enums can report a field
    // added to Field without a key here.
    switch (field) {
    case Field::SiteName:
        return QStringLiteral("site.name");
    case Field::Address:
        return QStringLiteral("site.address");
    case Field::City:
        return QStringLiteral("site.city");
    case Field::County:
        return QStringLiteral("site.county");
    case Field::CaseNumber:
        return QStringLiteral("site.case_number");
    case Field::UstNumber:
        return QStringLiteral("site.ust_number");
    case Field::Lots:
        return QStringLiteral("site.lots");
    case Field::Blocks:
        return QStringLiteral("site.blocks");
    case Field::LatitudeDegrees:
        return QStringLiteral("site.latitude.degrees");
    case Field::LatitudeMinutes:
        return QStringLiteral("site.latitude.minutes");
    case Field::LatitudeSeconds:
        return QStringLiteral("site.latitude.seconds");
    case Field::LongitudeDegrees:
        return QStringLiteral("site.longitude.degrees");
    case Field::LongitudeMinutes:
        return QStringLiteral("site.longitude.minutes");
    case Field::LongitudeSeconds:
        return QStringLiteral("site.longitude.seconds");
    case Field::Option:
        return QStringLiteral("hydro.option");
    case Field::Velocity:
        return QStringLiteral("hydro.velocity");
    case Field::VelocityUnit:
        return QStringLiteral("hydro.velocity_unit");
    case Field::Conductivity:
        return QStringLiteral("hydro.conductivity");
    case Field::ConductivityUnit:
        return QStringLiteral("hydro.conductivity_unit");
    case Field::Gradient:
        return QStringLiteral("hydro.gradient");
    case Field::Porosity:
        return QStringLiteral("hydro.porosity");
    // Only the computed velocity lacks a key; the unit it is shown in has one. Callers should
    // expect an empty string for this field before they build a message from the result.
    case Field::CalculatedVelocity:
        return QString();
    case Field::CalculatedVelocityUnit:
        return QStringLiteral("hydro.calculated_velocity_unit");
    case Field::WellName:
        return QStringLiteral("well.name");
    case Field::Distance:
        return QStringLiteral("well.distance_ft");
    case Field::Highest:
        return QStringLiteral("well.highest_ppb");
    case Field::HighestDate:
        return QStringLiteral("well.highest_date");
    case Field::Recent:
        return QStringLiteral("well.recent_ppb");
    case Field::RecentDate:
        return QStringLiteral("well.recent_date");
    case Field::Contaminant:
        return QStringLiteral("contaminant");
    }
    // Reached only by a value that is none of the cases above; it gets the same empty key as the
    // calculated velocity.
    return QString();
}

} // namespace ombrelix::model
