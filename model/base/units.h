#pragma once

#include "model/base/modelstate.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace ombrelix::model {

// Centimetres in a foot: the model works in centimetres, the user gives feet.
inline constexpr double CmPerFoot = 30.48;

// The six rate units in the order every unit list holds them; a list's selected index is its
// unit and -1 (a text typed into the list) is no unit.
enum class RateUnit {
    FtPerDay = 0,
    FtPerSec = 1,
    FtPerYear = 2,
    CmPerSec = 3,
    MPerSec = 4,
    MPerDay = 5
};

// "ft/day", "ft/sec", "ft/yr", "cm/sec", "m/sec", "m/day".
QStringList RateUnitTexts();
// The unit of a list index, or nothing for -1 and any other index out of 0..5.
std::optional<RateUnit> RateUnitFromIndex(int index);

// Option 1: Vel1UnitIndex from the list, Vel1CmSec from Vel1Entered, VelocityReady set.
void ConvertVel1(ModelState& state, int vel1UnitIndex, const QLocale& locale);
// The cm/s of an Option 1 velocity entered in a unit, as ConvertVel1 stores it.
double Vel1CmPerSec(double entered, RateUnit unit);
// Option 2's arithmetic on the three boxes' singles: the seepage velocity in the conductivity's
// unit, or nothing when the product or the quotient leaves the single range.
std::optional<float> SeepageVelocity(float conductivity, float gradient, float porosity);
// A seepage velocity in the conductivity's unit as Vel2CmSec holds it (its kind included).
Value Vel2CmPerSec(float seepage, RateUnit conductivityUnit);

// Which Option 2 box keeps the calculation from running (its text is not a number within
// single-precision range, or the porosity is zero).
// Overflow: every box holds a number, but conductivity x gradient / porosity leaves the single
// range.
enum class Vel2Problem { None, Gradient, Porosity, Conductivity, Overflow };

struct Vel2Outcome {
    Vel2Problem problem = Vel2Problem::None;
    // The new text of GrdwtrVel2, when it changes.
    std::optional<QString> grdwtrVel2Text;
};

// Option 2: reads the three boxes' texts and the two lists' indexes, stores Gradient,
// Porosity, Conductivity, Vel2CondUnits, CondUnitIndex, Vel2CmSec and VelocityReady.
// With a problem nothing is stored and the outcome names the box to point the user at.
Vel2Outcome CalculateVel2(ModelState& state, const QString& gradientText,
                          const QString& porosityText, const QString& conductivityText,
                          int condUnitIndex, int vel2UnitIndex, const QLocale& locale);

// The display text of a seepage velocity given in the conductivity's unit, shown in the unit
// of Vel2Units; nothing when the display unit is not 0..5.
std::optional<QString> ShowVel2(const Value& vel2CondUnits, RateUnit conductivityUnit,
                                int vel2UnitIndex, const QLocale& locale);

} // namespace ombrelix::model
