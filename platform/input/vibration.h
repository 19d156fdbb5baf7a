#pragma once

// Making the device buzz, for a jolt the player should feel (a crash). It is off until the game
// turns it on, and it is silently nothing where the device cannot vibrate.
//
//   platform::Vibration::setEnabled(true);        // the player's setting
//   platform::Vibration::pulse(kCrashBuzz);       // somewhere a jolt happens
//
// What buzzes is the player installed by the back end: SdlInput installs SDL's haptics when the
// device has a rumble (a phone's vibrator, a game pad); the browser build installs the page's
// navigator.vibrate (a player of its own through setPlayer, or the default one compiled in with
// Emscripten, see vibration.cpp). Without a player a pulse is only counted.

#include <functional>

namespace platform {

struct VibrationPulse {
  float strength = 1;  // 0..1
  int milliseconds = 0;
};

class Vibration {
 public:
  static inline constexpr int kMaxMilliseconds = 1000;

  using Player = std::function<void(const VibrationPulse& pulse)>;

  static bool enabled();
  static void setEnabled(bool enabled);

  // Buzzes once while enabled; the strength is kept within 0..1 and the length within
  // 0..kMaxMilliseconds, and a pulse of no length or strength is nothing.
  static void pulse(const VibrationPulse& pulse);
  // Pulses given to the player (or that would have been, without one) since the engine
  // started: what a headless run and the tests can see.
  static int pulsesGiven();

  // Null takes the player away; installed players live across engines.
  static void setPlayer(Player player);
  static bool hasPlayer();
};

}  // namespace platform
