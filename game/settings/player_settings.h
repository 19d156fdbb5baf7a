#pragma once

// The player's settings: sound, tilt that fits the hand, a left-handed layout, vibration and
// the camera a level starts with. Each is an integer in the progress store under a key of its
// own; an absent key reads its default, and the defaults are the game as it plays without any
// settings (full volume, tilt as the device reads it, right-handed, no vibration, the driving
// camera). A stored value out of its range is used as the nearest end of the range.
//
//   key               range          default  meaning
//   "SoundVolume"     0..100         100      every sound, in percent
//   "EngineVolume"    0..100         100      the engine's sounds on top of that, in percent
//   "Vibration"       0..1           0        1 = a crash buzzes the device
//   "TiltSensitivity" 50..200        100      steering per tilt, in percent
//   "TiltDeadZone"    0..30          0        tilts this close to level count as level, 1/100 g
//   "TiltNeutral"     -1000..1000    0        the sideways reading of the level hold, 1/1000 g
//   "LeftHanded"      0..1           0        1 = the driving controls mirrored
//   "DefaultCamera"   0..1           0        1 = a level starts with the overhead camera

#include <string_view>

#include "platform/core/event.h"
#include "platform/input/tilt_adjustment.h"

namespace game {

enum class Setting {
  soundVolume,
  engineVolume,
  vibration,
  tiltSensitivity,
  tiltDeadZone,
  tiltNeutral,
  leftHanded,
  defaultCamera,
};

struct SettingRange {
  Setting setting;
  std::string_view key;
  int low;
  int high;
  int byDefault;
};

namespace settings_keys {
inline constexpr std::string_view kSoundVolume = "SoundVolume";
inline constexpr std::string_view kEngineVolume = "EngineVolume";
inline constexpr std::string_view kVibration = "Vibration";
inline constexpr std::string_view kTiltSensitivity = "TiltSensitivity";
inline constexpr std::string_view kTiltDeadZone = "TiltDeadZone";
inline constexpr std::string_view kTiltNeutral = "TiltNeutral";
inline constexpr std::string_view kLeftHanded = "LeftHanded";
inline constexpr std::string_view kDefaultCamera = "DefaultCamera";
}  // namespace settings_keys

class PlayerSettings {
 public:
  static inline constexpr int kPercent = 100;
  static inline constexpr int kHundredthsOfG = 100;
  static inline constexpr int kThousandthsOfG = 1000;
  static inline constexpr int kDrivingCamera = 0;
  static inline constexpr int kOverheadCamera = 1;
  // The audio group of the engine's sounds, which "EngineVolume" turns up and down.
  static inline constexpr std::string_view kEngineSoundGroup = "Engine";

  // Raised after a setting is changed through set() or calibrateTilt(), so what shows a
  // setting (the driving controls' layout) follows at once.
  static inline platform::Event Changed;

  static const SettingRange& range(Setting setting);

  // The stored value, within its range; a value out of range is reported once in the log.
  static int get(Setting setting);
  // Stores the value (within its range), applies the settings and raises Changed.
  static void set(Setting setting, int value);
  // The hold of the device now becomes level.
  static void calibrateTilt();

  // The stored settings reach the sound, the tilt path and the vibration.
  static void apply();

  static platform::TiltAdjustment tiltAdjustment();
  static bool leftHanded() { return get(Setting::leftHanded) != 0; }
  static bool overheadCamera() { return get(Setting::defaultCamera) == kOverheadCamera; }
};

}  // namespace game
