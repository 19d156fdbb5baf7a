/*
 * Turns a slip of either sign into grip per unit of load: a parabola up to the extremum, a
 * smoothstep down to the asymptote, flat after that.
 */
#include "platform/physics/wheel_friction_curve.h"

#include <cmath>

namespace platform {

float WheelFrictionCurve::evaluate(float slip) const {
  float s = std::fabs(slip);
  float value = asymptoteValue;
  if (s <= extremumSlip) {
    // With extremumSlip at zero there is no rise to divide by, so zero slip gets the peak.
    float t = extremumSlip > 0 ? s / extremumSlip : 1.0f;
    value = extremumValue * (1.0f - (1.0f - t) * (1.0f - t));
  } else if (s < asymptoteSlip) {
    float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    value = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
  }
  return value * stiffness;
}

float WheelFrictionCurve::limit(float slip) const {
  return std::fabs(slip) <= extremumSlip ? extremumValue * stiffness : evaluate(slip);
}

}  // namespace platform
