// The player's settings in the shipped gameplay scene: the left-handed layout mirrors the
// driving controls under every control method and screen shape, with no two controls on top
// of each other and a touch on each reaching it; the level starts with the camera the player
// chose.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/cameras/camera_control.h"
#include "game/cameras/top_down_camera.h"
#include "game/level/general.h"
#include "game/settings/left_handed_layout.h"
#include "game/settings/player_settings.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/store/progress.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

using ScreenSize = std::pair<int, int>;

// Turns a control's world corners into a rectangle, taking corner 0 as the lower left and corner 2
// as the one opposite: (10, 20) and (110, 60) give position 10, 20 and size 100 by 40. The control
// must carry a RectTransform.
platform::UiRect screenRect(platform::Transform& control) {
  auto corners = control.sceneObject().getComponent<platform::RectTransform>()->worldCorners();
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// Strict comparisons let neighbours share an edge: spans 0 to 10 and 10 to 20 do not overlap.
bool overlap(const platform::UiRect& a, const platform::UiRect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Walks up the parents from inner, counting inner itself, and gives false for a null inner or once
// the root is passed.
bool within(const platform::Transform* inner, const platform::Transform& outer) {
  for (; inner; inner = inner->parent()) {
    if (inner == &outer) {
      return true;
    }
  }
  return false;
}

class LeftHandedLayoutTest : public ::testing::TestWithParam<ScreenSize>, protected ShippedScene {
 protected:
  // Null until startLevel has loaded the scene.
  General* general = nullptr;

  void startLevel(bool leftHanded) {
    auto [width, height] = GetParam();
    // Screen size and stored settings go in before the load, so the level comes up with them
    // already in force.
    platform::InputSystem::current().setScreenSize(width, height);
    platform::Progress::setInt(keys::kTutorial, 1);
    platform::Progress::setInt(settings_keys::kLeftHanded, leftHanded ? 1 : 0);
    ASSERT_TRUE(load("Scene01"));
    general = General::Instance.get().get();
    // By 4.2 seconds the driving controls are up, which the next check confirms; the reset button
    // is then switched on by hand so that the layout checks include it.
    engine.runFor(4.2);
    ASSERT_TRUE(general->mainControls->activeInHierarchy());
    general->CameraResetButton->setActive(true);
  }

  // The controls shown now, the camera drag area behind them all left out.
  std::vector<platform::Transform*> shownControls() {
    std::vector<platform::Transform*> shown;
    platform::Transform& overlay = general->mainControls->transform();
    for (int i = 0; i < overlay.childCount(); ++i) {
      platform::Transform* control = overlay.child(i);
      // A control without a graphic of its own counts as shown while its object is active; one
      // whose graphic is disabled does not.
      auto* graphic = control->sceneObject().getComponent<platform::Graphic>();
      if (control->sceneObject().activeSelf() && control->sceneObject().name() != "Touchpad0" &&
          (!graphic || graphic->enabled())) {
        shown.push_back(control);
      }
    }
    return shown;
  }

  // Unlike shownControls, this takes the hidden ones too. Places are keyed by object name, so
  // names must be unique among the overlay's direct children or a later one replaces an earlier.
  std::map<std::string, platform::UiRect> placesOfEveryControl() {
    std::map<std::string, platform::UiRect> places;
    platform::Transform& overlay = general->mainControls->transform();
    for (int i = 0; i < overlay.childCount(); ++i) {
      places[overlay.child(i)->sceneObject().name()] = screenRect(*overlay.child(i));
    }
    return places;
  }
};

using ControlMethod = void (General::*)();
constexpr ControlMethod kMethods[] = {&General::ControllerChangeButtons,
                                      &General::ControllerChangeSteering,
                                      &General::ControllerChangeTilt};

TEST_P(LeftHandedLayoutTest, NoTwoControlsOverlapAndEachTakesTheTouchesOnIt) {
  startLevel(true);
  for (ControlMethod method : kMethods) {
    // Through std::invoke: GCC's sanitized build takes `(p->*m)()` here for a null access.
    std::invoke(method, *general);
    std::vector<platform::Transform*> shown = shownControls();
    // Guards the loops below, which would pass without checking anything on an empty list.
    ASSERT_GE(shown.size(), 8u);
    for (std::size_t a = 0; a < shown.size(); ++a) {
      const std::string& nameA = shown[a]->sceneObject().name();
      for (std::size_t b = a + 1; b < shown.size(); ++b) {
        EXPECT_FALSE(overlap(screenRect(*shown[a]), screenRect(*shown[b])))
            << nameA << " and " << shown[b]->sceneObject().name();
      }
      auto* graphic = shown[a]->sceneObject().getComponent<platform::Graphic>();
      if (graphic && graphic->raycastTarget()) {
        // The touch goes to the control's centre and may land on a child graphic, so a hit
        // anywhere beneath the control counts.
        platform::Graphic* hit =
            platform::UiEventSystem::current().raycast(screenRect(*shown[a]).center());
        EXPECT_TRUE(hit && within(&hit->transform(), *shown[a]))
            << nameA << " is covered by " << (hit ? hit->sceneObject().name() : "nothing");
      }
    }
  }
}

// Every control sits where the right-handed one's mirror image is, the steering buttons
// keeping their order; the pedals are on the left and the wheel on the right.
TEST_P(LeftHandedLayoutTest, EveryControlIsTheMirrorImageOfTheRightHandedOne) {
  startLevel(false);
  std::map<std::string, platform::UiRect> rightHanded = placesOfEveryControl();
  float width = static_cast<float>(GetParam().first);

  PlayerSettings::set(Setting::leftHanded, 1);
  // No frame runs between the change and this check, so the layout has to react to the setting
  // itself.
  auto* layout = general->mainControls->getComponent<LeftHandedLayout>();
  ASSERT_TRUE(layout && layout->isMirrored()) << "follows the setting at once";
  std::map<std::string, platform::UiRect> leftHanded = placesOfEveryControl();
  std::map<std::string, std::string> partner{{"LeftButton", "RightButton"},
                                             {"RightButton", "LeftButton"}};
  for (const auto& [name, place] : rightHanded) {
    // The steering buttons trade places when mirrored, so the old place of LeftButton is compared
    // with where RightButton now is; that keeps left on the left.
    std::string mirrorOf = partner.count(name) ? partner[name] : name;
    const platform::UiRect& mirrored = leftHanded[mirrorOf];
    // Mirroring turns the right edge into the left one: on a width of 1280, a control from 100 to
    // 300 must now start at 1280 - 300 = 980.
    EXPECT_NEAR(mirrored.xMin(), width - place.xMax(), 0.01f) << name;
    EXPECT_NEAR(mirrored.yMin(), place.yMin(), 0.01f) << name;
    EXPECT_NEAR(mirrored.width, place.width, 0.01f) << name;
  }
  EXPECT_LT(leftHanded["Accelerator"].xMax(), width * 0.5f);
  EXPECT_GT(leftHanded["SteeringWheelParent"].xMin(), width * 0.5f);
  EXPECT_LT(leftHanded["LeftButton"].xMax(), leftHanded["RightButton"].xMin());

  // Switching back must restore the first places, which would show any shift left over from
  // mirroring.
  PlayerSettings::set(Setting::leftHanded, 0);
  for (const auto& [name, place] : placesOfEveryControl()) {
    EXPECT_NEAR(place.xMin(), rightHanded[name].xMin(), 0.01f) << name << " back in place";
  }
}

// The screen shapes are 4:3, 16:9 and 7:3, from nearly square to very wide.
INSTANTIATE_TEST_SUITE_P(AspectRatios, LeftHandedLayoutTest,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 720},
                                           ScreenSize{2520, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

struct DefaultCameraTest : ::testing::Test, ShippedScene {};

// Level 10 (index 9) runs its flight's end twice, at 7 s and 9 s; the overhead camera stays.
TEST_F(DefaultCameraTest, ALevelStartsWithTheOverheadCameraWhenThePlayerChoseIt) {
  platform::Progress::setInt(keys::kLevelNumber, 9);
  platform::Progress::setInt(settings_keys::kDefaultCamera, PlayerSettings::kOverheadCamera);
  ASSERT_TRUE(load("Scene01"));
  General* general = General::Instance.get().get();
  for (double at : {7.2, 9.2}) {
    // runFor takes a duration, so the time already gone is subtracted. Each stop is 0.2 s after
    // one end of the flight, the second catching a late switch to the driving camera.
    engine.runFor(at - engine.time().time);
    EXPECT_TRUE(general->TDC->enabled()) << at;
    EXPECT_FALSE(general->thisCameraController->enabled()) << at;
    EXPECT_FALSE(general->CameraResetButton->activeSelf()) << at;
  }
  general->ChangeCamera();
  EXPECT_TRUE(general->thisCameraController->enabled()) << "the camera button still swaps";
}

TEST_F(DefaultCameraTest, ByDefaultTheDrivingCameraTakesOver) {
  // No camera is stored here, so the default decides.
  ASSERT_TRUE(load("Scene01"));
  engine.runFor(4.2);
  General* general = General::Instance.get().get();
  EXPECT_TRUE(general->thisCameraController->enabled());
  EXPECT_FALSE(general->TDC->enabled());
}

}  // namespace
}  // namespace game
