/*
 * Pulses are clamped, filtered and counted, then handed to a single replaceable player, which
 * setPlayer and hasPlayer reach through the same slot.
 */
#include "platform/input/vibration.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/class_state.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

namespace platform {
namespace {

// Each new engine starts with vibration off and nothing given.
ClassWide<bool> vibrationOn{false};
ClassWide<int> given{0};

Vibration::Player defaultPlayer() {
#if defined(__EMSCRIPTEN__)
  // The page's navigator.vibrate, where the browser has it; it has no strength.
  return [](const VibrationPulse& pulse) { emscripten_vibrate(pulse.milliseconds); };
#else
  // An empty function tests false, so pulse() skips the call, which would otherwise throw.
  return {};
#endif
}

// The default is built on first use, even when that use is setPlayer() replacing it.
Vibration::Player& installed() {
  static Vibration::Player player = defaultPlayer();
  return player;
}

}  // namespace

bool Vibration::enabled() {
  return vibrationOn;
}

void Vibration::setEnabled(bool enabled) {
  vibrationOn = enabled;
}

void Vibration::pulse(const VibrationPulse& pulse) {
  // NaN would pass through clamp and also fail the `strength <= 0` test below, so it is turned to
  // 0 first.
  float strength = std::isnan(pulse.strength) ? 0.0f : std::clamp(pulse.strength, 0.0f, 1.0f);
  int milliseconds = std::clamp(pulse.milliseconds, 0, kMaxMilliseconds);
  if (!vibrationOn || strength <= 0 || milliseconds <= 0) {
    return;
  }
  given = given + 1;
  if (const Player& player = installed()) {
    // The player gets the clamped values: strength 3 for 5000 ms arrives as 1 for 1000 ms.
    player({strength, milliseconds});
  }
}

int Vibration::pulsesGiven() {
  return given;
}

void Vibration::setPlayer(Player player) {
  installed() = std::move(player);
}

bool Vibration::hasPlayer() {
  return static_cast<bool>(installed());
}

}  // namespace platform
