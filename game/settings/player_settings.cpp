/*
 * Keeps the settings as integers in the progress store, limited by one table of keys, ranges and
 * defaults. Reads go through get(), which clamps but leaves the stored value alone. Writes,
 * calibration included, go through set(), which clamps, stores, calls apply() and then raises
 * Changed, so listeners find the new value already stored and applied. The integers become
 * fractions only on their way to the platform.
 */
#include "game/settings/player_settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/vibration.h"
#include "platform/store/progress.h"

namespace game {
namespace {

using namespace settings_keys;

// Rows must stand in the order of the Setting enumerators, because range() uses the enumerator's
// value as the index and does not look at the row's own setting.
constexpr std::array<SettingRange, 8> kRanges{{
    {Setting::soundVolume, kSoundVolume, 0, PlayerSettings::kPercent, PlayerSettings::kPercent},
    {Setting::engineVolume, kEngineVolume, 0, PlayerSettings::kPercent, PlayerSettings::kPercent},
    {Setting::vibration, kVibration, 0, 1, 0},
    {Setting::tiltSensitivity, kTiltSensitivity, 50, 200, PlayerSettings::kPercent},
    {Setting::tiltDeadZone, kTiltDeadZone, 0, 30, 0},
    {Setting::tiltNeutral, kTiltNeutral, -PlayerSettings::kThousandthsOfG,
     PlayerSettings::kThousandthsOfG, 0},
    {Setting::leftHanded, kLeftHanded, 0, 1, 0},
    {Setting::defaultCamera, kDefaultCamera, PlayerSettings::kDrivingCamera,
     PlayerSettings::kOverheadCamera, PlayerSettings::kDrivingCamera},
}};

// Keys whose stored value was found out of range, so each is reported once.
platform::ClassWide<std::vector<std::string>>& reportedKeys() {
  static platform::ClassWide<std::vector<std::string>> keys;
  return keys;
}

void reportOutOfRange(const SettingRange& range, int stored, int used) {
  auto& reported = reportedKeys().get();
  // The list is searched by key, not by value, so a second bad value under the same key is not
  // logged.
  if (std::find(reported.begin(), reported.end(), range.key) != reported.end()) {
    return;
  }
  reported.emplace_back(range.key);
  platform::Log::warning("Setting " + std::string(range.key) + " = " + std::to_string(stored) +
                         " is outside " + std::to_string(range.low) + ".." +
                         std::to_string(range.high) + "; " + std::to_string(used) + " is used");
}

// Converts before dividing: 50 of 100 gives 0.5, where integer division would give 0.
float share(int value, int whole) {
  return static_cast<float>(value) / static_cast<float>(whole);
}

}  // namespace

const SettingRange& PlayerSettings::range(Setting setting) {
  return kRanges[static_cast<std::size_t>(setting)];
}

int PlayerSettings::get(Setting setting) {
  const SettingRange& limits = range(setting);
  int stored = platform::Progress::getInt(limits.key, limits.byDefault);
  // A stored sensitivity of 20 is used as 50, and the store keeps 20 until set() writes that key.
  int used = std::clamp(stored, limits.low, limits.high);
  if (used != stored) {
    reportOutOfRange(limits, stored, used);
  }
  return used;
}

void PlayerSettings::set(Setting setting, int value) {
  const SettingRange& limits = range(setting);
  platform::Progress::setInt(limits.key, std::clamp(value, limits.low, limits.high));
  apply();
  Changed.raise();
}

void PlayerSettings::calibrateTilt() {
  float level = platform::Input::rawAcceleration().x;
  // A reading of 0.25 g becomes 250. NaN or infinity cannot be rounded to a usable integer, so it
  // counts as 0; readings beyond 1 g either way are clamped by set().
  int thousandths =
      std::isfinite(level) ? static_cast<int>(std::lround(level * kThousandthsOfG)) : 0;
  set(Setting::tiltNeutral, thousandths);
}

platform::TiltAdjustment PlayerSettings::tiltAdjustment() {
  // Stored values 250, 5 and 150 become 0.25 g, 0.05 g and a factor of 1.5.
  return {share(get(Setting::tiltNeutral), kThousandthsOfG),
          share(get(Setting::tiltDeadZone), kHundredthsOfG),
          share(get(Setting::tiltSensitivity), kPercent)};
}

// Pushes all of these values whichever one changed. The left-handed layout and the starting camera
// are not pushed here; they are read through get() by whoever needs them.
void PlayerSettings::apply() {
  platform::AudioListener::setVolume(share(get(Setting::soundVolume), kPercent));
  platform::AudioListener::setGroupVolume(kEngineSoundGroup,
                                          share(get(Setting::engineVolume), kPercent));
  platform::Vibration::setEnabled(get(Setting::vibration) != 0);
  platform::InputSystem::current().setTiltAdjustment(tiltAdjustment());
}

}  // namespace game
