// The course mechanics as the gameplay scene wires them: the rear sensors of the chosen car and
// the display they drive, the crash swing, fall recovery and its control, the barrier clock, and
// the complete panel's star row.

#include <gtest/gtest.h>

#include <string>

#include "game/level/general.h"
#include "game/mechanics/car_sensor_cut_off.h"
#include "game/mechanics/clock_script.h"
#include "game/mechanics/collision_effect.h"
#include "game/mechanics/sphere_detection.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/reset_car_position.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/store/progress.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

class Scene01Mechanics : public ::testing::Test, protected ShippedScene {
 protected:
  General* general = nullptr;
  SphereDetection* sensors = nullptr;

  void SetUp() override {
    ASSERT_TRUE(load("Scene01"));
    GameManager::instance->LevelBeingPlayed = "1";
    general = General::Instance.get().get();
    ASSERT_TRUE(general);
    engine.runFrame();
    auto* car = general->thisCarController.get();
    ASSERT_TRUE(car);
    platform::Transform* rear = car->transform().find("RearSensors");
    ASSERT_TRUE(rear);
    sensors = rear->sceneObject().getComponent<SphereDetection>();
    ASSERT_TRUE(sensors);
  }
};

TEST_F(Scene01Mechanics, TheCarsSensorsDriveTheDrivingViewsDisplay) {
  EXPECT_EQ(sensors->DangerImage.get(), general->CautionImage.get());
  EXPECT_EQ(sensors->SensorObj.get(), general->ReverseSensor.get());
  ASSERT_TRUE(sensors->LeftBar && sensors->RightBar);
  EXPECT_EQ(sensors->LeftBar->sceneObject().parent(), general->ReverseSensor.get());
  engine.runFor(4.5);  // the opening flight
  general->ReverseButton();
  engine.runFrames(2);
  EXPECT_TRUE(general->ReverseSensor->activeSelf());
  EXPECT_EQ(sensors->LeftBar->fillAmount(), 0.0f) << "nothing behind the car at the start";
  general->ReverseButton();
  engine.runFrames(2);
  EXPECT_FALSE(general->ReverseSensor->activeSelf());
}

TEST_F(Scene01Mechanics, GameOverSwingsTheCameraAroundTheCar) {
  engine.runFor(4.5);
  General::gameOver = true;
  engine.runFrames(2);
  ASSERT_TRUE(general->CE);
  EXPECT_TRUE(general->CE->enabled()) << "wired with its camera and car";
  EXPECT_FALSE(general->ReverseSensor->activeSelf());
  // The crashed car stays in the picture all the way round, clear of the screen's edges.
  constexpr float kMargin = 0.1f;
  platform::Camera* camera = general->CE->cam.get();
  ASSERT_TRUE(camera);
  for (int frame = 0; frame < 300; ++frame) {
    engine.runFrame();
    platform::Vec3 car =
        camera->worldToViewportPoint(general->thisCarController->transform().position());
    ASSERT_GT(car.z, 0) << "in front of the camera, frame " << frame;
    ASSERT_TRUE(car.x > kMargin && car.x < 1 - kMargin && car.y > kMargin && car.y < 1 - kMargin)
        << "frame " << frame << ": " << car.x << ", " << car.y;
  }
}

// Level 1 has no plank to fall from: its controls leave the recovery control out, so a tap
// cannot spend the fall hint. Level 9's planks have reset points, and the control reaches the
// recovery there.
TEST_F(Scene01Mechanics, TheRecoveryControlShowsOnlyWhereThereAreResetPointsAndReachesThem) {
  engine.runFor(4.5);  // the controls appear after the opening flight
  ASSERT_TRUE(general->mainControls->activeInHierarchy());
  EXPECT_FALSE(engine.find("Controls/RecoverButton"));

  constexpr int kPlankLevelIndex = 8;
  platform::Progress::setInt(keys::kLevelNumber, kPlankLevelIndex);
  ASSERT_TRUE(load("Scene01"));
  GameManager::instance->LevelBeingPlayed = std::to_string(kPlankLevelIndex + 1);
  engine.runFor(10);
  platform::SceneObject* control = engine.find("Controls/RecoverButton");
  ASSERT_TRUE(control);
  control->getComponent<platform::Button>()->onClick().invoke();
  EXPECT_EQ(platform::Progress::getInt(keys::kFallTutorial), 1);
}

// The cut-off zone beside the rear flanks rides on every car, switched on only for the driven
// car and only on the courses that ask for it.
TEST_F(Scene01Mechanics, TheDrivenCarsSensorCutOffIsOnOnlyWhereTheCourseAsksForIt) {
  struct Case {
    int level;
    const char* car;
    bool on;
  };
  const Case kCases[] = {{7, "Mustang", true},
                         {37, "Jeep", true},
                         {37, "Vantor", true},
                         {1, "Vantor", false},
                         {17, "Mustang", false}};
  const char* kCars[] = {"CarManager/Vantor", "CarManager/Jeep", "CarManager/Mustang"};
  for (const Case& c : kCases) {
    platform::Progress::setInt(keys::kLevelNumber, c.level - 1);
    platform::Progress::setString(CustomPlayerPrefs::CurrectCar(), c.car);
    ASSERT_TRUE(load("Scene01"));
    GameManager::instance->LevelBeingPlayed = std::to_string(c.level);
    engine.runFrame();
    for (const char* path : kCars) {
      platform::SceneObject* car = engine.find(path);
      bool driven = car && car->name() == c.car;
      platform::Transform* zone = car ? car->transform().find(CarSensorCutOff::kZoneName) : nullptr;
      ASSERT_EQ(zone != nullptr, driven) << path << ": only the driven car is found active";
      if (zone) {
        EXPECT_EQ(zone->sceneObject().activeSelf(), c.on) << "level " << c.level << ", " << c.car;
      }
    }
  }
}

TEST_F(Scene01Mechanics, TheBarrierClockWaitsHidden) {
  EXPECT_EQ(CarController::ClockStartNow.size(), 1u);
  CarController::ClockStartNow.raise();
  platform::SceneObject* clock = engine.find("DrivingView/BarrierClock");
  ASSERT_TRUE(clock);
  EXPECT_TRUE(clock->getComponent<ClockScript>()->rotating());
}

TEST_F(Scene01Mechanics, TheCompletePanelStoresTheRatingAndLightsTheStars) {
  engine.runFor(4.5);
  general->CurrentStars = 2;
  General::levelComplete = true;
  engine.runFor(3.0);
  ASSERT_TRUE(general->completePanel->activeSelf());
  EXPECT_EQ(platform::Progress::getInt(keys::starKey(1)), 2);
  EXPECT_EQ(platform::Progress::getInt(CustomPlayerPrefs::PlayerStarAmount()), 2);
  engine.runFor(1.5);
  platform::Transform& row = *general->completePanel->transform().find("StarRow");
  EXPECT_TRUE(row.find("Star1")->sceneObject().activeSelf());
  EXPECT_TRUE(row.find("Star2")->sceneObject().activeSelf());
  EXPECT_FALSE(row.find("Star3")->sceneObject().activeSelf());
  EXPECT_FALSE(row.find("White2")->sceneObject().activeSelf());
  EXPECT_TRUE(row.find("White3")->sceneObject().activeSelf());
}

}  // namespace
}  // namespace game
