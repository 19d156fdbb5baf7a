// The gameplay scene as shipped: every reference of the level controller is wired, the level
// runs from its start, the buttons reach the controller through the pointer dispatch, and the
// controls keep their corners from 4:3 to 21:9 without covering one another.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/controls/steering_wheel.h"
#include "game/level/general.h"
#include "game/menus/delayed_panels.h"
#include "game/state/custom_player_prefs.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/wheel_collider.h"
#include "platform/store/progress.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

// The opening flight is over and the driving controls are up.
constexpr double kControlsShown = 4.2;

class Scene01Test : public ::testing::TestWithParam<std::pair<int, int>>, protected ShippedScene {
 protected:
  platform::UiRect screenRect(const char* path) {
    auto* rect = engine.find(path)->getComponent<platform::RectTransform>();
    auto corners = rect->worldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  platform::UiRect controlsArea() {
    return engine.find("Controls")->getComponent<platform::Canvas>()->area();
  }
  // Level 1 on this test's screen for a player past the first lesson, run until its controls
  // have come up after the opening flight.
  General* driveToTheControls() {
    auto [width, height] = GetParam();
    platform::InputSystem::current().setScreenSize(width, height);
    platform::Progress::setInt(keys::kTutorial, 1);
    if (!load("Scene01")) {
      return nullptr;
    }
    engine.runFor(kControlsShown);
    return General::Instance.get().get();
  }
  // A finger's tap on the middle of a control, through the ordinary pointer dispatch.
  void tapOn(const char* path) {
    platform::Vec2 centre = screenRect(path).center();
    platform::InputSystem::current().feed().touchDown(0, centre);
    engine.runFrame();
    platform::InputSystem::current().feed().touchUp(0, centre);
    engine.runFrame();
  }
};

TEST_P(Scene01Test, RunsALevelAndKeepsTheControlsInTheirCorners) {
  auto [width, height] = GetParam();
  platform::InputSystem::current().setScreenSize(width, height);
  ASSERT_TRUE(load("Scene01"));
  General* general = General::Instance.get().get();
  ASSERT_TRUE(general);
  EXPECT_TRUE(general->thisCameraController && general->TDC && general->CE && general->anim &&
              general->topCamera && general->gearLever && general->goodjob && general->clap_sound);
  EXPECT_EQ(general->ControllerImages.size(), 8u);

  engine.runFor(kControlsShown);
  ASSERT_TRUE(general->mainControls->activeInHierarchy());
  EXPECT_EQ(platform::Progress::getInt(keys::kController), General::kSteeringMethod);
  EXPECT_TRUE(general->thisCarController) << "the Vantor registered itself";

  // The corners are those of the area the controls are laid out in: the whole screen held
  // sideways, a landscape box across the middle of a screen held upright.
  platform::UiRect area = controlsArea();
  float w = area.width, h = area.height;
  auto inArea = [&](platform::UiRect r) {
    return platform::UiRect{r.x - area.x, r.y - area.y, r.width, r.height};
  };
  platform::UiRect pedal = inArea(screenRect("Controls/Accelerator"));
  platform::UiRect wheel = inArea(screenRect("Controls/SteeringWheelParent"));
  platform::UiRect pause = inArea(screenRect("Controls/PauseButton"));
  EXPECT_GT(pedal.xMin(), w * 0.5f);
  EXPECT_LT(pedal.yMax(), h * 0.5f);
  EXPECT_LT(wheel.xMax(), w * 0.5f);
  EXPECT_LT(wheel.yMax(), h * 0.6f);
  EXPECT_LT(pause.xMax(), w * 0.2f);
  EXPECT_GT(pause.yMin(), h * 0.75f);
  EXPECT_LT(wheel.xMax(), screenRect("Controls/ReverseButton").xMin()) << "no overlap at 4:3";

  // A tap on the pause button, then on resume, through the ordinary pointer dispatch.
  auto tap = [&](const char* path) {
    platform::Vec2 centre = screenRect(path).center();
    platform::InputSystem::current().feed().touchDown(0, centre);
    engine.runFrame();
    platform::InputSystem::current().feed().touchUp(0, centre);
    engine.runFrame();
  };
  tap("Controls/PauseButton");
  EXPECT_TRUE(engine.find("PausePanel")->activeSelf());
  engine.runFor(1);
  EXPECT_EQ(platform::Time::timeScale(), 0);
  EXPECT_FALSE(engine.find("PausePanel/Buttons")) << "the pause buttons come 2 s after the panel";
  engine.runFor(OnPauseEnable::kDelayRealSeconds - 1);
  tap("PausePanel/Buttons/ResumeButton");
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_TRUE(general->mainControls->activeSelf());
}

// Pause, Quit, No, as a player taps them: the level runs again and a finger on the wheel turns
// the car's front wheels, as before the pause.
TEST_P(Scene01Test, QuitNoOverThePauseLeavesTheWheelSteeringTheCar) {
  General* general = driveToTheControls();
  ASSERT_TRUE(general);
  ASSERT_TRUE(general->mainControls->activeInHierarchy());
  tapOn("Controls/PauseButton");
  engine.runFor(OnPauseEnable::kDelayRealSeconds + 0.1);
  ASSERT_EQ(platform::Time::timeScale(), 0);
  tapOn("PausePanel/Buttons/QuitButton");
  ASSERT_TRUE(general->quitgamePanel->activeSelf());
  tapOn("QuitPanel/NoButton");
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_FALSE(general->quitgamePanel->activeSelf());
  ASSERT_TRUE(general->mainControls->activeInHierarchy());

  // From the top of the wheel a quarter of the way round to the right, in small steps.
  platform::UiRect rim = screenRect("Controls/SteeringWheelParent/SteeringWheel");
  platform::Vec2 centre = rim.center();
  float radius = rim.width * 0.4f;
  auto onRim = [&](float degrees) {
    float radians = degrees * platform::kPi / 180;
    return platform::Vec2{centre.x + radius * std::sin(radians),
                          centre.y + radius * std::cos(radians)};
  };
  platform::InputSystem::current().feed().touchDown(0, onRim(0));
  engine.runFrame();
  for (int degrees = 5; degrees <= 90; degrees += 5) {
    platform::InputSystem::current().feed().touchMove(0, onRim(static_cast<float>(degrees)));
    engine.runFrame();
  }
  EXPECT_GT(SteeringWheel::wheelAngle, 60.0f);
  engine.runFrames(10);
  CarController* car = general->thisCarController.get();
  ASSERT_TRUE(car && car->frontWheel);
  EXPECT_GT(std::abs(car->frontWheel->steerAngle()), 5.0f) << "the front wheels turn";
  platform::InputSystem::current().feed().touchUp(0, onRim(90));
}

bool within(const platform::Transform* inner, const platform::Transform& outer) {
  for (; inner; inner = inner->parent()) {
    if (inner == &outer) {
      return true;
    }
  }
  return false;
}

bool overlap(const platform::UiRect& a, const platform::UiRect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Every control the overlay shows under each control method, the start element and the camera's
// reset button included, has a place of its own, and a touch on its middle reaches it. The
// camera drag area behind them all is the one exception.
TEST_P(Scene01Test, NoTwoControlsOverlapAndEachTakesTheTouchesOnIt) {
  auto [width, height] = GetParam();
  General* general = driveToTheControls();
  ASSERT_TRUE(general);
  ASSERT_TRUE(general->mainControls->activeInHierarchy());
  general->CameraResetButton->setActive(true);

  for (void (General::*method)() :
       {&General::ControllerChangeButtons, &General::ControllerChangeSteering,
        &General::ControllerChangeTilt}) {
    (general->*method)();
    std::vector<platform::Transform*> shown;
    platform::Transform& overlay = general->mainControls->transform();
    for (int i = 0; i < overlay.childCount(); ++i) {
      platform::Transform* control = overlay.child(i);
      auto* graphic = control->sceneObject().getComponent<platform::Graphic>();
      if (control->sceneObject().activeSelf() && control->sceneObject().name() != "Touchpad0" &&
          (!graphic || graphic->enabled())) {
        shown.push_back(control);
      }
    }
    ASSERT_NE(std::find(shown.begin(), shown.end(), overlay.find("StartEngine")), shown.end())
        << "the start element is shown until it is used";
    for (std::size_t a = 0; a < shown.size(); ++a) {
      std::string pathA = "Controls/" + shown[a]->sceneObject().name();
      platform::UiRect rectA = screenRect(pathA.c_str());
      EXPECT_TRUE(rectA.xMin() >= 0 && rectA.yMin() >= 0 &&
                  rectA.xMax() <= static_cast<float>(width) &&
                  rectA.yMax() <= static_cast<float>(height))
          << pathA << " is cut off by the screen's edge";
      for (std::size_t b = a + 1; b < shown.size(); ++b) {
        std::string pathB = "Controls/" + shown[b]->sceneObject().name();
        EXPECT_FALSE(overlap(screenRect(pathA.c_str()), screenRect(pathB.c_str())))
            << pathA << " and " << pathB;
      }
      auto* graphic = shown[a]->sceneObject().getComponent<platform::Graphic>();
      if (graphic && graphic->raycastTarget()) {
        platform::Graphic* hit =
            platform::UiEventSystem::current().raycast(screenRect(pathA.c_str()).center());
        EXPECT_TRUE(hit && within(&hit->transform(), *shown[a]))
            << pathA << " is covered by " << (hit ? hit->sceneObject().name() : "nothing");
      }
    }
  }
}

// The rear sensors' display and their caution sit in the top band over the far distance, either
// side of the stars, clear of every control, the stars and the level's name.
TEST_P(Scene01Test, TheRearSensorsKeepToTheTopBandClearOfEveryControl) {
  General* general = driveToTheControls();
  ASSERT_TRUE(general);
  general->ReverseButton();
  engine.runFrames(2);
  ASSERT_TRUE(general->ReverseSensor->activeSelf());
  platform::UiRect area = controlsArea();
  platform::Transform& overlay = general->mainControls->transform();
  for (const char* path : {"DrivingView/ReverseSensor", "DrivingView/CautionImage"}) {
    platform::UiRect rect = screenRect(path);
    EXPECT_GE(rect.yMin(), area.y + area.height * 0.7f) << path << " keeps to the top band";
    EXPECT_TRUE(rect.xMin() >= area.x && rect.xMax() <= area.xMax()) << path;
    for (const char* top : {"DrivingView/Stars/Star1", "DrivingView/Stars/Star2",
                            "DrivingView/Stars/Star3", "DrivingView/Stars/LevelName"}) {
      EXPECT_FALSE(overlap(rect, screenRect(top))) << path << " and " << top;
    }
    for (int i = 0; i < overlay.childCount(); ++i) {
      platform::SceneObject& control = overlay.child(i)->sceneObject();
      if (control.activeSelf() && control.name() != "Touchpad0") {
        std::string controlPath = "Controls/" + control.name();
        EXPECT_FALSE(overlap(rect, screenRect(controlPath.c_str())))
            << path << " and " << controlPath;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AspectRatios, Scene01Test,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1280, 720},
                                           std::pair{2520, 1080}, std::pair{1920, 1080},
                                           std::pair{2560, 1440}, std::pair{720, 1280},
                                           std::pair{1080, 2400}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game
