/*
 * Gives both options' velocities the same 0.000352 cm/s and sets their companion values to 1,
 * leaving Velocity itself untouched.
 */
#include "model/base/modelstate.h"

namespace ombrelix::model {

void ApplyVelocityStartValues(ModelState& state)
{
    state.Vel1CmSec = Value::real(0.000352);
    state.Vel1Entered = Value::whole16(1);
    state.Vel2CmSec = Value::real(0.000352);
    state.Vel2CondUnits = Value::whole16(1);
}

} // namespace ombrelix::model
