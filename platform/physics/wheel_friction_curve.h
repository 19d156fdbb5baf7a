#pragma once

// How much grip a tyre has for a given slip, as a multiple of the wheel's load: a smooth rise
// from nothing to the extremum, a smooth fall to the asymptote, flat beyond; times stiffness.

namespace platform {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  float evaluate(float slip) const;
  // The grip a rigid tyre row may use: slips below the extremum are the tyre's elastic range,
  // which the row's own stiffness stands in for, so they get the peak.
  float limit(float slip) const;
};

}  // namespace platform
