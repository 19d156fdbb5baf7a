// The settings panel as shipped: opened by the main menu's gear and by the pause panel's, every
// control takes a touch on it at 4:3, 16:9 and 21:9, and what the player sets is stored and
// applied at once.

#include <gtest/gtest.h>

#include <string>

#include "game/level/general.h"
#include "game/menus/delayed_panels.h"
#include "game/settings/player_settings.h"
#include "game/state/custom_player_prefs.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/store/progress.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_event_system.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

using ScreenSize = std::pair<int, int>;
using platform::Progress;

// The parameter is the screen size in pixels, and every test of the suite runs once for each size.
// ShippedScene is a base class, so the engine, the registered components and the emptied store are
// in place before the constructor's body sets the screen.
class SettingsPanelTest : public ::testing::TestWithParam<ScreenSize>, protected ShippedScene {
 protected:
  SettingsPanelTest() {
    platform::InputSystem::current().setScreenSize(GetParam().first, GetParam().second);
  }

  // Corners 0 and 2 are the two ends of a diagonal, so their difference gives the width and the
  // height. The result is in the same screen pixels the touch feed takes, so its points can be
  // tapped as they are.
  platform::UiRect screenRect(const std::string& path) {
    platform::SceneObject* object = engine.find(path);
    EXPECT_TRUE(object) << path;
    auto corners = object->getComponent<platform::RectTransform>()->worldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  // Press and release go in separate frames, so the interface sees the finger go down and then
  // come up. A tap therefore costs two frames, and its effects can be read as soon as the call
  // returns.
  void tapAt(platform::Vec2 point) {
    platform::InputSystem::current().feed().touchDown(0, point);
    engine.runFrame();
    platform::InputSystem::current().feed().touchUp(0, point);
    engine.runFrame();
  }
  void tap(const std::string& path) { tapAt(screenRect(path).center()); }
  // An object that is not found counts as hidden, and so does one that is active itself but has an
  // inactive parent.
  bool shown(const std::string& path) {
    platform::SceneObject* object = engine.find(path);
    return object && object->activeInHierarchy();
  }
  std::string textOf(const std::string& path) {
    return engine.find(path)->getComponent<platform::Text>()->text();
  }

  // Each control of the panel lies on the screen and a touch on its middle reaches it.
  void expectEveryControlTakesItsTouch() {
    float width = static_cast<float>(GetParam().first);
    float height = static_cast<float>(GetParam().second);
    platform::UiRect box = screenRect("SettingsPanel/Box");
    EXPECT_GE(box.xMin(), 0);
    EXPECT_LE(box.xMax(), width);
    EXPECT_GE(box.yMin(), 0);
    EXPECT_LE(box.yMax(), height);
    for (const char* control : {"Sound/Slider", "Engine/Slider", "Sensitivity/Slider",
                                "DeadZone/Slider", "Vibration/Toggle", "Camera/Toggle",
                                "LeftHanded/Toggle", "Calibrate/CalibrateButton", "DoneButton"}) {
      std::string path = std::string("SettingsPanel/") + control;
      platform::Graphic* hit =
          platform::UiEventSystem::current().raycast(screenRect(path).center());
      // A failed assertion here leaves only this helper: the remaining controls go unchecked while
      // the calling test runs on.
      ASSERT_TRUE(hit) << path;
      platform::SceneObject* target = engine.find(path);
      bool reached = false;
      // The graphic under the touch may be a child of the control, such as a part of a slider, so
      // the walk climbs from it to the root and accepts the control anywhere on the way.
      for (platform::Transform* at = &hit->transform(); at; at = at->parent()) {
        reached = reached || &at->sceneObject() == target;
      }
      EXPECT_TRUE(reached) << path << " is covered by " << hit->sceneObject().name();
    }
  }
};

TEST_P(SettingsPanelTest, TheMenusGearOpensItAndEachChangeIsStoredAndApplied) {
  ASSERT_TRUE(load("MainMenu - Baked"));
  engine.runFrame();
  EXPECT_FALSE(shown("SettingsPanel"));
  tap("MainMenuPanel/SettingsButton");
  ASSERT_TRUE(shown("SettingsPanel"));
  expectEveryControlTakesItsTouch();
  EXPECT_EQ(textOf("SettingsPanel/Sound/Value"), "100%");
  EXPECT_EQ(textOf("SettingsPanel/Sensitivity/Value"), "1.0\u00d7");

  platform::UiRect sound = screenRect("SettingsPanel/Sound/Slider");
  // A touch a quarter of the way along sets a quarter: 25 in the store, 0.25 as the listener's
  // volume and 25% in the label.
  tapAt({sound.xMin() + sound.width * 0.25f, sound.center().y});
  EXPECT_EQ(Progress::getInt(settings_keys::kSoundVolume), 25);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.25f);
  EXPECT_EQ(textOf("SettingsPanel/Sound/Value"), "25%");

  platform::UiRect sensitivity = screenRect("SettingsPanel/Sensitivity/Slider");
  // One pixel inside the right edge the touch still lands on the slider, and the stored percent
  // comes out as 200, shown as 2.0.
  tapAt({sensitivity.xMax() - 1, sensitivity.center().y});
  EXPECT_EQ(Progress::getInt(settings_keys::kTiltSensitivity), 200);
  EXPECT_EQ(textOf("SettingsPanel/Sensitivity/Value"), "2.0\u00d7");

  tap("SettingsPanel/LeftHanded/Toggle");
  tap("SettingsPanel/Vibration/Toggle");
  EXPECT_TRUE(PlayerSettings::leftHanded());
  EXPECT_EQ(Progress::getInt(settings_keys::kVibration), 1);

  // The reading has to be fed before the tap, because the button takes the one of that moment. The
  // sideways 0.1 g is stored in thousandths, as 100, and shown with its sign and two decimals.
  platform::InputSystem::current().feed().setAcceleration({0.1f, -0.6f, -0.8f});
  tap("SettingsPanel/Calibrate/CalibrateButton");
  EXPECT_EQ(Progress::getInt(settings_keys::kTiltNeutral), 100);
  EXPECT_EQ(textOf("SettingsPanel/Calibrate/Value"), "Level: +0.10 g");

  tap("SettingsPanel/DoneButton");
  EXPECT_FALSE(shown("SettingsPanel"));
  EXPECT_TRUE(shown("MainMenuPanel/PlayButton"));
  tap("MainMenuPanel/SettingsButton");
  EXPECT_TRUE(
      engine.find("SettingsPanel/LeftHanded/Toggle")->getComponent<platform::Toggle>()->isOn())
      << "opened again, it shows what is stored";
}

// From the pause panel the settings open over it, and closing them goes back to it.
TEST_P(SettingsPanelTest, ThePausePanelsGearOpensItOverThePause) {
  Progress::setInt(keys::kTutorial, 1);
  ASSERT_TRUE(load("Scene01"));
  engine.runFor(4.2);
  tap("Controls/PauseButton");
  // The wait is counted in real seconds, and the extra 0.1 takes the run past its end, so the
  // panel's buttons are there to be tapped.
  engine.runFor(OnPauseEnable::kDelayRealSeconds + 0.1);
  tap("PausePanel/Buttons/SettingsButton");
  ASSERT_TRUE(shown("SettingsPanel"));
  expectEveryControlTakesItsTouch();
  tap("SettingsPanel/Camera/Toggle");
  EXPECT_TRUE(PlayerSettings::overheadCamera());
  tap("SettingsPanel/LeftHanded/Toggle");
  tap("SettingsPanel/DoneButton");
  EXPECT_FALSE(shown("SettingsPanel"));
  EXPECT_TRUE(shown("PausePanel/Buttons/ResumeButton"));
  tap("PausePanel/Buttons/ResumeButton");
  // The pedal is measured only after the pause is over. Its right edge must lie left of the middle
  // of the screen, below 640 on the 1280 wide one, so the whole pedal is in the left half.
  platform::UiRect pedal = screenRect("Controls/Accelerator");
  EXPECT_LT(pedal.xMax(), static_cast<float>(GetParam().first) * 0.5f)
      << "the controls came back mirrored";
}

INSTANTIATE_TEST_SUITE_P(AspectRatios, SettingsPanelTest,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 720},
                                           ScreenSize{2520, 1080}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the two
                           // numbers are joined by an x, as in 1280x720.
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game
