// The car's contact rules: crashes cost stars with a grace period between them, the fourth ends
// the level; struck obstacles blink; the parking trigger wins; marker triggers do their part.
// Contacts are handed to the car as the physics world hands them over.

#include <algorithm>

#include "car_fixture.h"
#include "game/cameras/camera_control.h"
#include "game/cameras/top_down_camera.h"
#include "game/cameras/winning_camera.h"
#include "game/mechanics/respawn_allowed.h"
#include "game/settings/player_settings.h"
#include "game/state/level_outcome.h"
#include "platform/audio/audio_source.h"
#include "platform/input/vibration.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"

namespace game::testing {
namespace {

// Calls the car's collision and trigger handlers directly and checks what changes in the level,
// the stars, the notice, the sounds, the log and the struck object. The fixture spawns a car,
// gives it three star pairs and a crash notice, and clears the log last, so log counts start at
// zero. Objects made for contact stand far from the car, so the only contacts are those a test
// hands over. Time moves only through step() and seconds(), which grace periods, blinking and
// level completion depend on. The last test instead lets the physics world produce the crash.
int logCount(std::string_view text) {
  const auto& lines = platform::Log::lines();
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [&](const platform::LogLine& l) { return l.text == text; }));
}

class ContactRules : public CarFixture {
 protected:
  // The two lists run in parallel: the lit and the unlit star at one index are the two faces of
  // the same star, and exactly one of them should be active.
  std::vector<platform::SceneObject*> lit, unlit;
  platform::SceneObject* notice = nullptr;
  platform::Text* noticeText = nullptr;

  void SetUp() override {
    spawn("Vantor", {0, 0, 0}, 0.2f);
    for (int i = 0; i < 3; ++i) {
      lit.push_back(&engine.createObject("Star" + std::to_string(i)));
      unlit.push_back(&engine.createObject("White" + std::to_string(i)));
      unlit.back()->setActive(false);
      car->StarsList.push_back(lit.back());
      car->WhiteStarList.push_back(unlit.back());
    }
    notice = &engine.createObject("CrashInfo");
    noticeText =
        &engine.createObject("StarsLeft", &notice->transform()).addComponent<platform::Text>();
    // Hidden at the start, so a test that finds it active knows the car has shown it.
    notice->setActive(false);
    car->CrashInfoImage = notice;
    car->otherMaterial = std::make_shared<platform::Material>();
    // Spawning may have written to the log, and some tests expect exact counts or an empty log, so
    // this has to stay the last step.
    platform::Log::clear();
  }

  // Makes a tagged box at (50, 0, 50), well away from the car at the origin, so that the physics
  // world adds no contact of its own to the one a test passes in.
  platform::BoxCollider& thing(const std::string& name, std::string_view tag, bool trigger) {
    platform::SceneObject& o = engine.createObject(name);
    o.setTag(std::string(tag));
    o.transform().setPosition({50, 0, 50});
    auto& collider = o.addComponent<platform::BoxCollider>();
    collider.setTrigger(trigger);
    return collider;
  }
  platform::BoxCollider& cone(const std::string& name = "Cone") {
    platform::BoxCollider& c = thing(name, CarController::kObstaclesTag, false);
    // Each cone gets a material of its own, so a test can tell by pointer whether the blink has
    // swapped it and put it back.
    c.sceneObject().addComponent<platform::MeshRenderer>().setMaterial(
        std::make_shared<platform::Material>());
    return c;
  }
  // Only the collider is filled in; the rest of the collision keeps its default values.
  void hit(platform::BoxCollider& other) {
    platform::Collision collision;
    collision.collider = &other;
    car->onCollisionEnter(collision);
  }
};

TEST_F(ContactRules, ThreeCrashesWithGraceBetweenThenTheFourthEndsTheLevel) {
  platform::BoxCollider& obstacle = cone();
  // Stars left after each crash. The star that goes out has index 2 - crash, so the first crash
  // leaves 2 and puts out the star at index 2.
  int stars[] = {2, 1, 0};
  for (int crash = 0; crash < 3; ++crash) {
    hit(obstacle);
    EXPECT_EQ(level->CurrentStars, stars[crash]);
    EXPECT_FALSE(lit[2 - crash]->activeSelf()) << "the last lit star goes out first";
    EXPECT_TRUE(unlit[2 - crash]->activeSelf());
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(noticeText->text(), std::to_string(stars[crash]));
    EXPECT_TRUE(car->crashSound->isPlaying());
    EXPECT_TRUE(car->Invlunerable);
    EXPECT_EQ(currentOutcome().crashes, crash + 1) << "each crash that costs a star counts";
    // Waits just past the grace period, so the next pass of the loop counts as a new crash.
    seconds(CarController::kGraceSeconds + 0.1f);
    EXPECT_FALSE(car->Invlunerable);
  }
  EXPECT_FALSE(General::gameOver);
  // The third crash left "0" in the notice. A marker text replaces it, because a fourth crash that
  // wrote "0" again could not be told from one that wrote nothing.
  noticeText->setText("unchanged");
  // The grace period is over and no star is left, so this crash ends the level: it adds one death
  // and freezes the body.
  hit(obstacle);
  EXPECT_TRUE(General::gameOver);
  EXPECT_EQ(currentOutcome().crashes, 4) << "and so does the one that loses";
  EXPECT_EQ(manager->deathCount, 1);
  EXPECT_EQ(car->thisrb->constraints(), platform::RigidbodyConstraints::freezeAll);
  EXPECT_EQ(noticeText->text(), "unchanged") << "the crash notice is not updated";
  EXPECT_EQ(logCount("Calling Blink Without Game Over"), 3);
  hit(obstacle);
  EXPECT_EQ(manager->deathCount, 1) << "nothing counts once the level is lost";
  EXPECT_EQ(currentOutcome().crashes, 4);
}

TEST_F(ContactRules, CrashInsideTheGracePeriodIsNotCounted) {
  platform::BoxCollider& obstacle = cone();
  hit(obstacle);
  seconds(1.9f);
  // A different cone shows that the grace period belongs to the car and not to the obstacle it
  // struck.
  hit(cone("Other"));
  EXPECT_EQ(level->CurrentStars, 2);
  EXPECT_EQ(currentOutcome().crashes, 1);
  // Both hits write this line although only one costs a star, so it counts contacts with
  // obstacles, not counted crashes.
  EXPECT_EQ(logCount("LevelComplete on collision was False"), 2);
}

// With the player's vibration on, a counted crash buzzes the device once; a touch inside the
// grace period does not. The engine's loop answers to the player's engine volume.
TEST_F(ContactRules, ACountedCrashBuzzesWhenVibrationIsOn) {
  EXPECT_EQ(car->engineSound->group(), PlayerSettings::kEngineSoundGroup);
  platform::BoxCollider& obstacle = cone();
  hit(obstacle);
  EXPECT_EQ(platform::Vibration::pulsesGiven(), 0) << "off unless the player turns it on";
  seconds(CarController::kGraceSeconds + 0.1f);
  platform::Vibration::setEnabled(true);
  hit(obstacle);
  // One second is still inside the grace period. Of the three hits, the first came with vibration
  // off and the third is not counted, which leaves one pulse.
  seconds(1);
  hit(obstacle);
  EXPECT_EQ(platform::Vibration::pulsesGiven(), 1);
}

TEST_F(ContactRules, UntaggedWallChangesNothing) {
  hit(thing("Wall", platform::kUntagged, false));
  EXPECT_EQ(level->CurrentStars, 3);
  EXPECT_FALSE(car->crashSound->isPlaying());
  // The handler must ignore an untagged object before it writes its first log line.
  EXPECT_TRUE(platform::Log::lines().empty());
}

TEST_F(ContactRules, StruckObstacleBlinksTenTimesTaggedBlinking) {
  platform::BoxCollider& obstacle = cone();
  auto* renderer = obstacle.sceneObject().getComponent<platform::MeshRenderer>();
  // Keeps the obstacle's own material, so that the later checks can ask for the very same object
  // and not just one that looks alike.
  auto own = renderer->material();
  hit(obstacle);
  EXPECT_EQ(CarController::collisionObject.get(), renderer);
  EXPECT_EQ(renderer->material(), car->otherMaterial);
  EXPECT_TRUE(obstacle.sceneObject().compareTag(CarController::kBlinkingTag));
  // Twenty waits in about five seconds make roughly 0.25 s each. At 0.35 s the first wait is over
  // and the second is not, so the obstacle shows its own material.
  seconds(0.35f);
  EXPECT_EQ(renderer->material(), own);
  // Now at 4.85 s, the tenth change has been made but the last wait is still running, so the
  // blinking tag must still be there.
  seconds(4.5f);
  EXPECT_EQ(logCount("Changing Material"), 10);
  EXPECT_TRUE(obstacle.sceneObject().compareTag(CarController::kBlinkingTag));
  // Each of the twenty waits resumes after the frame in which it ends, so the blink runs a few
  // frames past five seconds.
  seconds(0.8f);
  EXPECT_TRUE(obstacle.sceneObject().compareTag(CarController::kObstaclesTag));
  EXPECT_EQ(renderer->material(), own);
}

TEST_F(ContactRules, TwoHitsOnOneObstacleTwoAndAHalfSecondsApartCostTwoStarsAndBlinkOnce) {
  platform::BoxCollider& obstacle = cone();
  hit(obstacle);
  seconds(2.5f);
  // The grace period is over but the blink is not, so the obstacle carries the blinking tag. That
  // tag has to count as an obstacle too, or this crash would be free.
  hit(obstacle);
  EXPECT_EQ(level->CurrentStars, 1) << "still an obstacle while it blinks";
  // Long enough for a blink begun at either hit to finish. A second blink would have raised the
  // count above ten.
  seconds(6);
  EXPECT_EQ(logCount("Changing Material"), 10);
}

TEST_F(ContactRules, ObstacleWithoutRendererStillCostsAStar) {
  platform::BoxCollider& bare = thing("Bare", CarController::kObstaclesTag, false);
  hit(bare);
  EXPECT_EQ(level->CurrentStars, 2);
  // With no renderer there is nothing to blink, so the shared reference stays empty while the star
  // is still lost.
  EXPECT_FALSE(CarController::collisionObject.get());
}

// Adds the three cameras the parking trigger deals with, in their driving state: the follow camera
// on, the victory and overhead cameras off.
class ParkingSpot : public ContactRules {
 protected:
  CameraControl* follow = nullptr;
  WinningCamera* victory = nullptr;
  TopDownCamera* overhead = nullptr;
  void SetUp() override {
    // The base set-up spawns the car, so it has to run before the cameras are assigned to it.
    ContactRules::SetUp();
    platform::SceneObject& camera = engine.createObject("Camera");
    follow = &camera.addComponent<CameraControl>();
    victory = &camera.addComponent<WinningCamera>();
    victory->setEnabled(false);
    overhead = &camera.addComponent<TopDownCamera>();
    overhead->setEnabled(false);
    car->CC = follow;
    car->WinCameraS = victory;
    car->TDC = overhead;
  }
};

TEST_F(ParkingSpot, EnteringWinsInTheCarsNextFrameAndHandsOverTheCamera) {
  platform::BoxCollider& spot = thing("Spot", CarController::kParkingTag, true);
  // The sound and the camera change happen inside this call; completion is only marked as pending
  // and takes effect in the car's next frame.
  car->onTriggerEnter(spot);
  EXPECT_TRUE(car->VictorySource->isPlaying());
  EXPECT_FALSE(General::levelComplete) << "set by the car's own frame";
  EXPECT_FALSE(follow->enabled());
  EXPECT_TRUE(victory->enabled());
  step();
  EXPECT_TRUE(General::levelComplete);
  EXPECT_TRUE(platform::Log::contains("Level Complete changed to true"));
}

TEST_F(ParkingSpot, WithTheOverheadCameraOnTheCamerasStay) {
  overhead->setEnabled(true);
  car->onTriggerEnter(thing("Spot", CarController::kParkingTag, true));
  EXPECT_TRUE(follow->enabled());
  EXPECT_FALSE(victory->enabled());
}

TEST_F(ParkingSpot, AfterGameOverNothingHappens) {
  General::gameOver = true;
  car->onTriggerEnter(thing("Spot", CarController::kParkingTag, true));
  EXPECT_FALSE(car->VictorySource->isPlaying());
  step();
  EXPECT_FALSE(General::levelComplete);
}

TEST_F(ParkingSpot, LeavingBeforeTheCarsFrameDoesNotComplete) {
  platform::BoxCollider& spot = thing("Spot", CarController::kParkingTag, true);
  car->onTriggerEnter(spot);
  // Leaving withdraws the pending completion, so the frame that follows finds nothing to complete.
  car->onTriggerExit(spot);
  step();
  EXPECT_FALSE(General::levelComplete);
}

TEST_F(ContactRules, MarkerTriggers) {
  platform::BoxCollider& reset = thing("Reset", CarController::kResetPointTag, true);
  auto& respawn = reset.sceneObject().addComponent<RespawnAllowed>();
  car->onTriggerEnter(reset);
  EXPECT_TRUE(respawn.AllowRespawn);
  // This trigger has no RespawnAllowed component; the check is simply that the call gets through
  // without one.
  car->onTriggerEnter(thing("Bare reset", CarController::kResetPointTag, true));

  car->onTriggerEnter(thing("Plank", CarController::kPlankStartTag, true));
  EXPECT_FALSE(car->AllowedToTouchGround);
  car->onTriggerEnter(thing("Plank end", CarController::kPlankLeaveTag, true));
  EXPECT_TRUE(car->AllowedToTouchGround);

  int barrier = 0, clock = 0;
  // A small listener that counts calls. It is a component because the events are given an object
  // together with one of its member functions.
  struct Counter : platform::Component {
    int* count = nullptr;
    void count1() { ++*count; }
  };
  auto& closing = engine.createObject("Barrier").addComponent<Counter>();
  closing.count = &barrier;
  auto& spinner = engine.createObject("Clock").addComponent<Counter>();
  spinner.count = &clock;
  CarController::CloseToBarrierNow.add(&closing, &Counter::count1);
  CarController::ClockStartNow.add(&spinner, &Counter::count1);
  platform::BoxCollider& point = thing("Point", CarController::kBarrierPointTag, true);
  car->onTriggerEnter(point);
  // The first entry takes the tag off the point, so this second entry is no longer recognised and
  // both counters stay at 1.
  car->onTriggerEnter(point);
  EXPECT_EQ(barrier, 1);
  EXPECT_EQ(clock, 1);
  EXPECT_TRUE(point.sceneObject().compareTag(platform::kUntagged));
  EXPECT_EQ(logCount("Calling Start Barrier Event"), 1);

  platform::BoxCollider& stop = thing("Stop", CarController::kParkedStopTag, true);
  // Before the level is complete the stop marker does nothing; the same trigger freezes the body
  // once completion is set.
  car->onTriggerEnter(stop);
  EXPECT_EQ(car->thisrb->constraints(), platform::RigidbodyConstraints::none);
  General::levelComplete = true;
  car->onTriggerEnter(stop);
  EXPECT_EQ(car->thisrb->constraints(), platform::RigidbodyConstraints::freezeAll);
}

// The same crash through the physics world: the car drives into a cone on the floor.
TEST_F(ContactRules, DrivingIntoAConeCostsAStar) {
  platform::BoxCollider& obstacle = cone();
  obstacle.setSize({0.4f, 0.7f, 0.4f});
  // A box 0.7 high centred at 0.35 stands exactly on the floor, whose top is at 0. It lies on the
  // z axis, straight ahead of the car.
  obstacle.transform().setPosition({0, 0.35f, 5});
  level->Accelerate = true;
  seconds(3);
  // One star lost out of three: contacts that follow the first impact must not be charged as
  // further crashes.
  EXPECT_EQ(level->CurrentStars, 2);
}

}  // namespace
}  // namespace game::testing
