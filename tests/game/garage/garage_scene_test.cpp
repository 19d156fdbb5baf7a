// The garage scene as shipped, with every component the executable registers: the cars stand
// still and nothing of them looks for a level, the buttons and the drag area reach the garage
// through the ordinary pointer dispatch, and the car chosen here is the one the gameplay scene
// drives. The menu's car display, placed on an empty backdrop, shows the chosen car.

#include <gtest/gtest.h>

#include <string>

#include "game/cameras/reflection_manager.h"
#include "game/cameras/rotate_camera_around.h"
#include "game/garage/garage_labels.h"
#include "game/garage/select_car.h"
#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/store/progress.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

// Every test plays on one engine, from ShippedScene: open() loads the scene, tap() feeds the
// pointer, and shown() and chosen() read back what came of it. Progress values that the garage
// reads while it is being made, such as which cars are owned, have to be stored before open().
class GarageSceneTest : public ::testing::Test, protected ShippedScene {
 protected:
  // The log is shared between tests, so a line left by an earlier one would spoil the check that
  // no engine was turned on. The screen size is set before loading because the drag test works in
  // its pixels.
  GarageSceneTest() {
    platform::Log::clear();
    platform::InputSystem::current().setScreenSize(1280, 720);
  }

  // A failed load ends only this helper, since ASSERT_TRUE returns from the function it stands in;
  // the calling test carries on. The one frame lets the scene update before anything is read.
  void open() {
    ASSERT_TRUE(load("Garage"));
    engine.runFrame();
  }

  // Averages the four world corners, so corners at x 100, 300, 300 and 100 give 800 / 4 = 200. The
  // result is fed as a touch position, which needs the canvas's world units to be screen pixels. A
  // missing object fails the test and yields the origin; a found one must have a RectTransform.
  platform::Vec2 centreOf(const char* path) {
    platform::SceneObject* object = engine.find(path);
    EXPECT_NE(object, nullptr) << path << " is not shown";
    if (!object) {
      return {};
    }
    platform::Vec3 sum;
    for (platform::Vec3 corner : object->getComponent<platform::RectTransform>()->worldCorners()) {
      sum += corner;
    }
    return {sum.x / 4, sum.y / 4};
  }

  // Press and release each get their own frame, so the dispatch sees two separate events. The
  // centre is taken once, before the press, so the release lands on the same point even if the
  // press moves or hides the control.
  void tap(const char* path) {
    platform::Vec2 centre = centreOf(path);
    platform::InputSystem::current().feed().touchDown(0, centre);
    engine.runFrame();
    platform::InputSystem::current().feed().touchUp(0, centre);
    engine.runFrame();
  }

  // False both for an object that is not found and for one under a hidden parent. A mistyped path
  // therefore satisfies a negative check.
  bool shown(const char* path) {
    platform::SceneObject* object = engine.find(path);
    return object && object->activeInHierarchy();
  }
  std::string chosen() {
    return platform::Progress::getString(CustomPlayerPrefs::CurrectCar(), keys::kNoCar);
  }
  RotateCameraAround& orbit() {
    return *engine.find("Main Camera")->getComponent<RotateCameraAround>();
  }
};

// The list must follow the browsing order, because each round checks its car and then taps on to
// the next. The last tap leads from the Mustang back round to the Vantor.
TEST_F(GarageSceneTest, EachCarStandsStillWithItsEngineOffAndNoLevelToReport) {
  open();
  for (const char* car : {"Cars/Vantor", "Cars/Jeep", "Cars/Mustang"}) {
    ASSERT_TRUE(shown(car)) << car;
    platform::SceneObject& body = *engine.find(car);
    platform::Vec3 placed = body.transform().position();
    // Three seconds is long enough for a car under physics or engine power to drop or creep, and
    // the position is then compared exactly.
    engine.runFor(3);
    EXPECT_EQ(body.transform().position(), placed) << car;
    EXPECT_FALSE(body.getComponent<CarController>()->enabled()) << car;
    EXPECT_FALSE(body.transform()
                     .find("Sounds/Engine")
                     ->sceneObject()
                     .getComponent<platform::AudioSource>()
                     ->isPlaying())
        << car;
    EXPECT_FALSE(body.transform().find("Lights")->sceneObject().activeSelf()) << car;
    tap("GarageCanvas/GUI/NextButton");
  }
  // These values belong to the classes and not to one car, so a single look after the loop covers
  // all three cars.
  EXPECT_FALSE(General::gameOver.get());
  EXPECT_FALSE(GetGroundHitScript::Stuck.get());
  EXPECT_FALSE(GetGroundHitScript::CC.get()) << "no car took the wheel watch";
  EXPECT_FALSE(platform::Log::contains("Engine has been turned on"));
}

TEST_F(GarageSceneTest, TheShowroomFloorMirrorsTheCar) {
  open();
  auto* mirror = engine.find("Main Camera")->getComponent<ReflectionManager>();
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(mirror->PlaneSurface.get(), engine.find("Showroom/Floor"));
  EXPECT_NE(mirror->floorMirror(), nullptr);
}

// The finger goes 10 times 20 pixels to the right, from x 640 to 840, with a frame after each move
// so that the drag arrives in steps.
TEST_F(GarageSceneTest, ADragOnTheShowroomSwingsTheCameraAndItEasesOnAfterRelease) {
  open();
  RotateCameraAround& camera = orbit();
  float yaw = camera.wantedYaw();
  platform::InputFeed& feed = platform::InputSystem::current().feed();
  // Near the middle of the 1280x720 screen. The touch must begin on the drag area and not on a
  // button, or the camera gets no drag.
  platform::Vec2 finger{640, 420};
  feed.touchDown(0, finger);
  engine.runFrame();
  for (int i = 0; i < 10; ++i) {
    finger.x += 20;
    feed.touchMove(0, finger);
    engine.runFrame();
  }
  feed.touchUp(0, finger);
  engine.runFrame();
  // The wanted yaw is where the drag has asked the camera to go; the camera's own heading trails
  // behind it, which is why the two are checked separately.
  EXPECT_GT(camera.wantedYaw(), yaw + 10);
  EXPECT_TRUE(camera.DoAfterRotation);
  float before = camera.transform().eulerAngles().y;
  engine.runFrames(30);
  EXPECT_NE(camera.transform().eulerAngles().y, before) << "still easing";
}

// Follows one choice through the garage, the menu and a level on the same engine and store. The
// steps build on each other: 39 stars first to see the refusal, then 40 to see the unlock.
TEST_F(GarageSceneTest, TheJeepUnlocksAtFortyStarsAndIsDrivenInTheNextLevel) {
  platform::Progress::setInt(CustomPlayerPrefs::PlayerStarAmount(), 39);
  open();
  EXPECT_EQ(chosen(), "Vantor") << "a fresh store shows and stores the Vantor";
  EXPECT_TRUE(shown("GarageCanvas/GUI/SelectedLabel"));

  tap("GarageCanvas/GUI/NextButton");
  ASSERT_TRUE(shown("Cars/Jeep"));
  EXPECT_TRUE(shown("GarageCanvas/LockPanel"));
  EXPECT_FALSE(shown("GarageCanvas/GUI/SelectButton")) << "a locked car cannot be chosen";
  tap("GarageCanvas/GUI/BuyButton");
  ASSERT_TRUE(shown("GarageCanvas/CarInfoPanel"));
  // 40 needed less 39 held leaves 1.
  EXPECT_EQ(
      engine.find("GarageCanvas/CarInfoPanel/InfoText")->getComponent<platform::Text>()->text(),
      "Need 1 MORE");
  auto text = [&](const char* path) {
    return engine.find(path)->getComponent<platform::Text>()->text();
  };
  EXPECT_EQ(text("GarageCanvas/GUI/BuyButton/Label"), "Need 1 more") << "said before the tap";
  EXPECT_TRUE(shown("GarageCanvas/GUI/BuyButton/Star"));

  // Changed while the garage is open. One frame must be enough for the button to follow, so its
  // label cannot be something worked out only at loading.
  platform::Progress::setInt(CustomPlayerPrefs::PlayerStarAmount(), 40);
  engine.runFrame();
  EXPECT_EQ(text("GarageCanvas/GUI/BuyButton/Label"), "UNLOCK") << "offered once the stars suffice";
  EXPECT_FALSE(shown("GarageCanvas/GUI/BuyButton/Star"));
  EXPECT_EQ(text("Cars/Jeep/NamePlate/Requirement"), "Unlocks at 40 stars");
  tap("GarageCanvas/GUI/BuyButton");
  engine.runFrame();
  EXPECT_EQ(text("Cars/Jeep/NamePlate/Requirement"), GarageLabels::kOwnedText);
  EXPECT_EQ(platform::Progress::getInt(CustomPlayerPrefs::JeepBuyPref()), 1);
  EXPECT_EQ(chosen(), "Jeep");
  EXPECT_FALSE(shown("GarageCanvas/LockPanel"));
  EXPECT_TRUE(shown("GarageCanvas/UnlockFire"));
  EXPECT_FALSE(shown("GarageCanvas/GUI"));
  // The unlock display gives the controls back between 2.4 and 2.6 seconds in the garage's own
  // test, so three seconds is past it. The back button is tapped only after that.
  engine.runFor(3);
  EXPECT_TRUE(shown("GarageCanvas/GUI")) << "the controls come back after the unlock display";
  EXPECT_FALSE(shown("GarageCanvas/UnlockFire"));

  tap("GarageCanvas/BackButton");
  // The way home waits a little over 0.75 seconds after the click before it loads the menu.
  engine.runFor(1);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu - Baked");
  EXPECT_TRUE(shown("LevelSelectionPanel")) << "back from the garage lands on the level selection";
  ASSERT_TRUE(GameManager::instance.get());
  // The garage sets this flag for the menu to open on the level selection. Left set, it would open
  // there again on a later visit to the menu.
  EXPECT_FALSE(GameManager::instance.get()->LoadLevelScreen) << "the menu consumes the flag once";

  ASSERT_TRUE(load("Scene01"));
  EXPECT_TRUE(shown("CarManager/Jeep"));
  EXPECT_FALSE(shown("CarManager/Vantor"));
  EXPECT_FALSE(shown("CarManager/Mustang"));
}

// Ownership is stored before open() because the garage reads it when made. One step back from the
// Vantor reaches the Mustang. The camera's target is then a separate point, whose tag must name
// the car for the next step back to find the Jeep.
TEST_F(GarageSceneTest, TheMustangIsBrowsedToThroughItsTaggedCameraPoint) {
  platform::Progress::setInt(CustomPlayerPrefs::MustangBuyPref(), 1);
  open();
  tap("GarageCanvas/GUI/PreviousButton");
  ASSERT_TRUE(shown("Cars/Mustang"));
  EXPECT_EQ(orbit().target.get(), &engine.find("Cars/MustangCameraPoint")->transform());
  EXPECT_TRUE(shown("GarageCanvas/GUI/SelectButton"));
  tap("GarageCanvas/GUI/SelectButton");
  EXPECT_EQ(chosen(), "Mustang");
  EXPECT_TRUE(shown("GarageCanvas/GUI/SelectedLabel"));
  tap("GarageCanvas/GUI/PreviousButton");
  EXPECT_TRUE(shown("Cars/Jeep")) << "away from the Mustang, back to the Jeep";
}

// Uses the garage fixture's helpers but never open(): place() loads a scene text holding only the
// display prefab, so nothing of the menu itself takes part. The chosen car must be stored before
// place().
class MenuCarDisplayTest : public GarageSceneTest {
 protected:
  void place() {
    ASSERT_TRUE(
        loader.loadText(engine, R"({"objects": [{"prefab": "MenuCarDisplay"}]})", "menu backdrop"));
    engine.runFrame();
  }
};

TEST_F(MenuCarDisplayTest, TheChosenCarStandsStillOnItsTurningStand) {
  platform::Progress::setString(CustomPlayerPrefs::CurrectCar(), "Mustang");
  place();
  EXPECT_FALSE(shown("MenuCarDisplay/Stand/Vantor"));
  EXPECT_FALSE(shown("MenuCarDisplay/Stand/Jeep"));
  ASSERT_TRUE(shown("MenuCarDisplay/Stand/Mustang"));

  platform::Transform& car = engine.find("MenuCarDisplay/Stand/Mustang")->transform();
  platform::Vec3 placed = car.localPosition();
  float heading = engine.find("MenuCarDisplay/Stand")->transform().eulerAngles().y;
  engine.runFor(3);
  // Local position, because the stand turns beneath the car and can carry it round in world space.
  EXPECT_EQ(car.localPosition(), placed);
  EXPECT_GT(engine.find("MenuCarDisplay/Stand")->transform().eulerAngles().y, heading + 10);
  EXPECT_FALSE(car.sceneObject().getComponent<CarController>()->enabled());
  EXPECT_FALSE(GetGroundHitScript::CC.get());
}

TEST_F(MenuCarDisplayTest, ShowsTheVantorWhenNothingIsChosen) {
  place();
  EXPECT_TRUE(shown("MenuCarDisplay/Stand/Vantor"));
  EXPECT_FALSE(shown("MenuCarDisplay/Stand/Jeep"));
  EXPECT_FALSE(shown("MenuCarDisplay/Stand/Mustang"));
  // Unlike the garage, which stores the Vantor on a fresh store, the display only falls back to
  // showing it.
  EXPECT_FALSE(platform::Progress::hasKey(CustomPlayerPrefs::CurrectCar()));
}

}  // namespace
}  // namespace game
