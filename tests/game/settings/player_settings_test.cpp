/*
 * Checks how the player's settings, stored as whole numbers, travel to the sound, the vibration
 * and the tilt input. Tests either write the raw keys and call apply, as a starting game would, or
 * call set, which stores and applies in one step. Reading goes through get, which falls back to a
 * default for a missing key and to the nearest end for a value out of range. The store and the
 * change event are static, so what a test leaves behind has to be undone.
 */
#include "game/settings/player_settings.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/vibration.h"
#include "platform/store/progress.h"
#include "platform/store/progress_store.h"
#include "tests/platform/store/temp_folder.h"

namespace game {
namespace {

using platform::Progress;

// Clears the shared store on both sides of a test, so neither earlier values nor its own leak into
// the next.
struct PlayerSettingsTest : ::testing::Test {
  platform::Engine engine;
  PlayerSettingsTest() { Progress::reset(); }
  ~PlayerSettingsTest() override { Progress::reset(); }
};

// A player who never opened the settings plays the game exactly as it was.
TEST_F(PlayerSettingsTest, AFreshStoreChangesNothing) {
  PlayerSettings::apply();
  EXPECT_EQ(platform::AudioListener::volume(), 1);
  EXPECT_EQ(platform::AudioListener::groupVolume(PlayerSettings::kEngineSoundGroup), 1);
  EXPECT_FALSE(platform::Vibration::enabled());
  EXPECT_EQ(platform::InputSystem::current().tiltAdjustment(), platform::TiltAdjustment{});
  EXPECT_FALSE(PlayerSettings::leftHanded());
  EXPECT_FALSE(PlayerSettings::overheadCamera());
  EXPECT_FALSE(Progress::hasKey(settings_keys::kSoundVolume)) << "reading stores nothing";
}

TEST_F(PlayerSettingsTest, StoredSettingsReachTheSoundTheTiltAndTheVibration) {
  Progress::setInt(settings_keys::kSoundVolume, 40);
  Progress::setInt(settings_keys::kEngineVolume, 0);
  Progress::setInt(settings_keys::kVibration, 1);
  Progress::setInt(settings_keys::kTiltSensitivity, 150);
  Progress::setInt(settings_keys::kTiltDeadZone, 5);
  Progress::setInt(settings_keys::kTiltNeutral, -120);
  PlayerSettings::apply();
  // Volumes are stored in hundredths, as are tilt sensitivity and dead zone, so 150 becomes 1.5;
  // the neutral tilt is in thousandths, so -120 becomes -0.12.
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.4f);
  EXPECT_EQ(platform::AudioListener::heardVolume(1, PlayerSettings::kEngineSoundGroup), 0);
  EXPECT_TRUE(platform::Vibration::enabled());
  platform::TiltAdjustment tilt = platform::InputSystem::current().tiltAdjustment();
  EXPECT_FLOAT_EQ(tilt.sensitivity, 1.5f);
  EXPECT_FLOAT_EQ(tilt.deadZone, 0.05f);
  EXPECT_FLOAT_EQ(tilt.neutral, -0.12f);
}

TEST_F(PlayerSettingsTest, OutOfRangeValuesUseTheNearestEndAndAreReportedOnce) {
  Progress::setInt(settings_keys::kTiltSensitivity, 900);
  EXPECT_EQ(PlayerSettings::get(Setting::tiltSensitivity), 200);
  // The second read gives the same 200 but must not add a second log line.
  EXPECT_EQ(PlayerSettings::get(Setting::tiltSensitivity), 200);
  int lines = 0;
  for (const platform::LogLine& line : platform::Log::lines()) {
    lines += line.text == "Setting TiltSensitivity = 900 is outside 50..200; 200 is used";
  }
  EXPECT_EQ(lines, 1);

  int changes = 0;
  struct Counter {
    int* count;
    void count1() { ++*count; }
  } counter{&changes};
  PlayerSettings::Changed.add(&counter, &Counter::count1);
  PlayerSettings::set(Setting::soundVolume, -5);
  EXPECT_EQ(Progress::getInt(settings_keys::kSoundVolume), 0) << "stored within its range";
  EXPECT_EQ(platform::AudioListener::volume(), 0) << "and applied at once";
  EXPECT_EQ(changes, 1);
  // The event outlives this test and was given the address of a local object, so the handler has
  // to come off before the scope ends.
  PlayerSettings::Changed.remove(&counter, &Counter::count1);
}

TEST_F(PlayerSettingsTest, CalibrationMakesTheHoldNowLevel) {
  platform::InputSystem::current().feed().setAcceleration({0.234f, -0.5f, -0.8f});
  engine.runFrame();
  PlayerSettings::calibrateTilt();
  EXPECT_EQ(Progress::getInt(settings_keys::kTiltNeutral), 234);
  // No frame runs in between, so the new neutral applies to the reading at once: 0.234 less 0.234
  // is 0. Below, 0.434 less 0.234 leaves 0.2.
  EXPECT_NEAR(platform::Input::acceleration().x, 0, 1e-6f);
  platform::InputSystem::current().feed().setAcceleration({0.434f, -0.5f, -0.8f});
  engine.runFrame();
  EXPECT_NEAR(platform::Input::acceleration().x, 0.2f, 1e-6f);
}

// What the player set is in the store file, so the next start of the game has it again.
TEST_F(PlayerSettingsTest, SettingsSurviveARestart) {
  platform::testing::TempFolder folder;
  Progress::install(platform::ProgressStore::open(folder.path()));
  PlayerSettings::set(Setting::soundVolume, 30);
  PlayerSettings::set(Setting::leftHanded, 1);
  PlayerSettings::set(Setting::tiltSensitivity, 75);
  // Taking the file store away shows that the values read after reopening come from the folder,
  // not from memory.
  Progress::install(nullptr);
  EXPECT_EQ(PlayerSettings::get(Setting::soundVolume), 100) << "a fresh store knows nothing";

  Progress::install(platform::ProgressStore::open(folder.path()));
  platform::Engine restarted;
  PlayerSettings::apply();
  EXPECT_EQ(PlayerSettings::get(Setting::soundVolume), 30);
  EXPECT_TRUE(PlayerSettings::leftHanded());
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.3f);
  EXPECT_FLOAT_EQ(platform::InputSystem::current().tiltAdjustment().sensitivity, 0.75f);
}

}  // namespace
}  // namespace game
