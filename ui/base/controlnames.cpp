/*
 * Translates a field into the object name of its control through one switch over fixed strings.
 * AdminPage writes the same Text names into its own table rather than calling this, so a renamed
 * box must be changed in both places. The switch has no default, which lets the compiler warn when
 * a new field is left out.
 */
#include "ui/base/controlnames.h"

namespace ombrelix::ui {

QString ControlName(model::Field field)
{
    using F = model::Field;
    switch (field) {
    case F::SiteName:
        return QStringLiteral("Text1");
    case F::Address:
        return QStringLiteral("Text2");
    case F::City:
        return QStringLiteral("Text3");
    case F::County:
        return QStringLiteral("Text4");
    case F::CaseNumber:
        return QStringLiteral("Text5");
    case F::UstNumber:
        return QStringLiteral("Text6");
    case F::Lots:
        return QStringLiteral("Text7");
    case F::Blocks:
        return QStringLiteral("Text8");
    case F::LatitudeDegrees:
        return QStringLiteral("Text9");
    case F::LatitudeMinutes:
        return QStringLiteral("Text10");
    case F::LatitudeSeconds:
        return QStringLiteral("Text11");
    // The numbers do not follow the fields here: longitude degrees is Text20, while minutes and
    // seconds go on as Text12 and Text13 after latitude's Text11.
    case F::LongitudeDegrees:
        return QStringLiteral("Text20");
    case F::LongitudeMinutes:
        return QStringLiteral("Text12");
    case F::LongitudeSeconds:
        return QStringLiteral("Text13");
    case F::Velocity:
        return QStringLiteral("GrdwtrVel1");
    case F::VelocityUnit:
        return QStringLiteral("Vel1Units");
    case F::Conductivity:
        return QStringLiteral("ConductivityBox");
    case F::ConductivityUnit:
        return QStringLiteral("CondUnits");
    case F::Gradient:
        return QStringLiteral("GradientBox");
    case F::Porosity:
        return QStringLiteral("PorosityBox");
    case F::CalculatedVelocity:
        return QStringLiteral("GrdwtrVel2");
    case F::CalculatedVelocityUnit:
        return QStringLiteral("Vel2Units");
    case F::WellName:
        return QStringLiteral("WellName");
    case F::Distance:
        return QStringLiteral("DistanceBox");
    case F::Highest:
        return QStringLiteral("HistoricalBox");
    case F::HighestDate:
        return QStringLiteral("HighestDateBox");
    case F::Recent:
        return QStringLiteral("RecentResultsBox");
    case F::RecentDate:
        return QStringLiteral("RecentDateBox");
    case F::Option:
    case F::Contaminant:
        break;
    }
    // Reached by the two fields above and by a value outside the enumeration; the null string it
    // gives tests as empty.
    return {};
}

} // namespace ombrelix::ui
