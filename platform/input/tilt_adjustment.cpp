/*
 * Shifts, flattens and scales the sideways reading with the settings as they stand; fitted() gives
 * a copy within range.
 */
#include "platform/input/tilt_adjustment.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float fittedOr(float value, float fallback, float low, float high) {
  // The finite test comes first because clamp would pass NaN through; infinity also takes the
  // fallback, not the nearest limit.
  return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

}  // namespace

float TiltAdjustment::sideways(float reading) const {
  float fromLevel = reading - neutral;
  float distance = std::abs(fromLevel);
  if (distance <= deadZone && deadZone > 0) {
    return 0;
  }
  // With a dead zone of 0.2, 0.6 from level gives 0.4 / 0.8 = 0.5.
  float beyond = deadZone > 0 ? (distance - deadZone) / (kFullTilt - deadZone) : distance;
  // At sensitivity 2, a reading of 0.8 stops at 1, while 1.3 may reach 1.3.
  float limit = std::max(kFullTilt, std::abs(reading));
  return std::copysign(std::min(beyond * sensitivity, limit), fromLevel);
}

Vec3 TiltAdjustment::apply(Vec3 reading) const {
  return {sideways(reading.x), reading.y, reading.z};
}

TiltAdjustment TiltAdjustment::fitted() const {
  TiltAdjustment defaults;
  return {fittedOr(neutral, defaults.neutral, -kFullTilt, kFullTilt),
          fittedOr(deadZone, defaults.deadZone, 0, kMaxDeadZone),
          fittedOr(sensitivity, defaults.sensitivity, kMinSensitivity, kMaxSensitivity)};
}

}  // namespace platform
