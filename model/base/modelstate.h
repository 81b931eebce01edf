#pragma once

#include "model/base/value.h"

#include <cstdint>

namespace ombrelix::model {

// A site's one working record of every model quantity and flag (Site owns it). Field names are the
// model's own quantity names; the comments give the unit.
struct ModelState {
    Value Gradient;               // single, ft/ft
    Value Porosity;               // single, fraction
    Value Conductivity;           // single, unit of CondUnits
    Value Velocity;               // copy of Vel1CmSec or Vel2CmSec, cm/s
    Value Vel1UnitIndex;          // 16-bit RateUnit index of Vel1Units
    Value Vel1CmSec;              // Option 1 velocity, cm/s
    Value Vel2CondUnits;          // seepage velocity in the conductivity's unit
    Value CondUnitIndex;          // 16-bit RateUnit index of CondUnits
    Value Vel2CmSec;              // Option 2 velocity, cm/s
    Value Vel1Entered;            // text of the Option 1 velocity box
    Value PeakConc;               // single, ppb
    Value RecentConc;             // single, ppb
    Value DistanceCm;             // double, cm
    Value PeakTime;               // double, s
    Value SourceMass;             // double, ppb cm^2 / 1e9
    Value FinalTime;              // double, s
    Value Expiration;             // date shown
    Value PeakExpiration;         // date, peak anchor
    Value RecentExpiration;       // date, recent anchor
    Value VelocityRejected;       // 16-bit flag
    Value VelocityReady;          // 16-bit flag
    Value LengthCoef;             // double
    std::int32_t PlumeLength = 0; // whole feet
    std::int32_t PlumeWidth = 0;  // whole feet
    std::int32_t Reliability = 0; // percent
    Value MtbeActionLevel;        // ppb, as read from the settings file
    Value TbaActionLevel;         // ppb, as read from the settings file

    bool operator==(const ModelState&) const = default;
};

// The velocity start values the window gives the record after it has selected the first unit
// of each list: Vel1CmSec, Vel1Entered, Vel2CmSec and Vel2CondUnits.
void ApplyVelocityStartValues(ModelState& state);

} // namespace ombrelix::model
