#pragma once

namespace ombrelix::model {

// Every entry the user fills in, named by what it holds; the window maps each to its page and
// control. Admin fields only feed the report.
enum class Field {
    // Admin
    SiteName,
    Address,
    City,
    County,
    CaseNumber,
    UstNumber,
    Lots,
    Blocks,
    LatitudeDegrees,
    LatitudeMinutes,
    LatitudeSeconds,
    LongitudeDegrees,
    LongitudeMinutes,
    LongitudeSeconds,
    // Hydro
    Option,
    Velocity,
    VelocityUnit,
    Conductivity,
    ConductivityUnit,
    Gradient,
    Porosity,
    CalculatedVelocity,
    CalculatedVelocityUnit,
    // Well Data
    WellName,
    Distance,
    Highest,
    HighestDate,
    Recent,
    RecentDate,
    // Results
    Contaminant,
};

enum class Page { Admin, Hydro, WellData, Results };

constexpr Page PageOf(Field field)
{
    if (field <= Field::LongitudeSeconds)
        return Page::Admin;
    if (field <= Field::CalculatedVelocityUnit)
        return Page::Hydro;
    if (field <= Field::RecentDate)
        return Page::WellData;
    return Page::Results;
}

} // namespace ombrelix::model
