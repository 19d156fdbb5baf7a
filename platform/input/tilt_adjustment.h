#pragma once

// How the player's hold changes the device's sideways tilt before anything steers by it:
//
//   neutral      the sideways reading (g) of the hold the player calls level; taken away first
//   deadZone     readings this close to level (g) count as level; beyond it the reading grows
//                from 0 again, reaching full tilt at the same place, so steering never jumps
//   sensitivity  what the result is multiplied by (0.5 = half as much steering for a tilt)
//
// The input system applies it to every reading of the acceleration, from the accelerometer,
// the desktop's tilt keys or an input file alike. The default changes nothing. A tilt made
// stronger by the sensitivity stops at full tilt (1 g), unless the reading itself went further.
// Only the sideways reading (x) is changed; the others are passed on as read.

#include "platform/core/math.h"

namespace platform {

struct TiltAdjustment {
  static inline constexpr float kFullTilt = 1;
  static inline constexpr float kMinSensitivity = 0.5f;
  static inline constexpr float kMaxSensitivity = 2;
  static inline constexpr float kMaxDeadZone = 0.3f;

  float neutral = 0;
  float deadZone = 0;
  float sensitivity = 1;

  // The sideways reading as the game reads it.
  float sideways(float reading) const;
  Vec3 apply(Vec3 reading) const;
  // Brought within the ranges above; a value that is not a number becomes the default.
  TiltAdjustment fitted() const;

  bool operator==(const TiltAdjustment&) const = default;
};

}  // namespace platform
