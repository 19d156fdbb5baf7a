// The rear parking sensors against real colliders, the sensor cut-off zone's events, and the
// detectors that only report to the log.

#include <string>
#include <vector>

#include "game/mechanics/check_danger.h"
#include "game/mechanics/detector.h"
#include "game/mechanics/find_min_list_val.h"
#include "game/mechanics/mid_trigger_logic.h"
#include "game/mechanics/sphere_detection.h"
#include "mechanics_fixture.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/image.h"

namespace game::testing {
namespace {

// Checks the rear sensors, their cut-off zone and the log-only detectors by building small scenes
// in code and running physics steps. In the sensor tests a gear is set on the level, obstacles are
// placed, a step measures them, and the result is read from the bars, the caution image and the
// log. The cut-off is tested from both ends: the sensor tests raise the two static events by hand,
// and the zone tests let a physics contact raise them for a counting listener. The detector tests
// read stored distances and log lines instead of a display.
TEST(FindMinListValTest, TakesTheSmallestAndZeroForAnEmptyList) {
  EXPECT_EQ(FindMinListVal::GetMinValueFloat({}), 0.0f);
  EXPECT_EQ(FindMinListVal::GetMinValueFloat({2.5f}), 2.5f);
  EXPECT_EQ(FindMinListVal::GetMinValueFloat({3, 0.7f, 1.2f, 0.7f}), 0.7f);
  EXPECT_EQ(FindMinListVal::GetMinValueFloat({-1, 4}), -1.0f);
}

TEST(SensorBandsTest, ThreeDistanceBands) {
  struct Band {
    float distance, fill;
  };
  // Each limit belongs to the farther band: exactly 1 still gives 0.3 and exactly 0.5 still gives
  // 0.6, while 0.99 and 0.49 have already moved to the next fill.
  for (Band band : {Band{5, 0.3f}, Band{1, 0.3f}, Band{0.99f, 0.6f}, Band{0.5f, 0.6f},
                    Band{0.49f, 1}, Band{0, 1}}) {
    EXPECT_EQ(SphereDetection::fillForDistance(band.distance), band.fill) << band.distance;
  }
}

// A car facing +z at the origin with the sensors at its rear: the box behind it spans
// x -1.5..1.5, y 0..1, z -4..-2; the two sensor points sit at x = -0.8 and 0.8, z = -2.
class SensorTest : public MechanicsFixture {
 protected:
  General* level = nullptr;
  SphereDetection* sensors = nullptr;
  platform::SceneObject* display = nullptr;
  platform::Image* leftBar = nullptr;
  platform::Image* rightBar = nullptr;
  platform::Image* danger = nullptr;

  SensorTest() {
    level = &object("General").addComponent<General>();
    platform::SceneObject& car = object("Car");
    car.setLayer(kCarLayer);
    platform::SceneObject& rear = object("Sensors", {}, &car.transform());
    display = &object("ReverseSensor");
    leftBar = &object("LeftBar", {}, &display->transform()).addComponent<platform::Image>();
    rightBar = &object("RightBar", {}, &display->transform()).addComponent<platform::Image>();
    danger = &object("CautionImage").addComponent<platform::Image>();
    danger->setColor({1, 0.8f, 0, 1});
    // The sensor object stays inactive until its fields are filled, so it does not start with
    // empty references. The step after activation is its first run, which is also when it
    // subscribes to the cut-off events.
    rear.setActive(false);
    sensors = &rear.addComponent<SphereDetection>();
    sensors->BackSensor = &object("BackSensor", {0, 0.5f, -3}, &rear.transform());
    sensors->BackSensor1 = &object("BackSensor1", {-0.8f, 0.5f, -2}, &rear.transform());
    sensors->BackSensor2 = &object("BackSensor2", {0.8f, 0.5f, -2}, &rear.transform());
    sensors->SensorObj = display;
    sensors->LeftBar = leftBar;
    sensors->RightBar = rightBar;
    sensors->DangerImage = danger;
    // These are full sizes centred on BackSensor, not half sizes: 3 around x = 0 gives -1.5..1.5,
    // and 2 around z = -3 gives -4..-2.
    sensors->x_r = 3;
    sensors->y_r = 1;
    sensors->z_r = 2;
    rear.setActive(true);
    step();
  }

  // Only sets the gear on the level; the display and the bars follow at the next physics step, so
  // a test has to step before it reads them.
  void reverse(bool on) { level->reverseGear = on; }
  platform::SphereCollider& ball(const std::string& name, platform::Vec3 at, float radius,
                                 int layer = kObstacleLayer) {
    platform::SceneObject& made = object(name, at);
    made.setLayer(layer);
    auto& shape = made.addComponent<platform::SphereCollider>();
    shape.setRadius(radius);
    return shape;
  }
  // Compares the whole text and counts the matches, so a test can tell a line logged once per step
  // from one logged a single time.
  int linesSaying(const std::string& text) const {
    int count = 0;
    for (const platform::LogLine& line : platform::Log::lines()) {
      count += line.text == text ? 1 : 0;
    }
    return count;
  }
};

TEST_F(SensorTest, ForwardGearHidesTheDisplayAndEmptiesTheBars) {
  reverse(true);
  // The centre is 0.6 behind the first sensor point and the radius is 0.2, so the measured gap is
  // 0.4, inside the close band that lights the caution image.
  ball("Post", {-0.8f, 0.5f, -2.6f}, 0.2f);
  step();
  ASSERT_TRUE(display->activeSelf());
  ASSERT_GT(rightBar->fillAmount(), 0);
  EXPECT_EQ(danger->color().a, 1) << "the post is close: the caution image warns";
  reverse(false);
  step();
  EXPECT_FALSE(display->activeSelf());
  EXPECT_EQ(leftBar->fillAmount(), 0);
  EXPECT_EQ(rightBar->fillAmount(), 0);
  EXPECT_EQ(danger->color().a, 0) << "the warning belongs to reversing";
}

TEST_F(SensorTest, NothingBehindTheCarLeavesBothBarsEmpty) {
  reverse(true);
  step(3);
  EXPECT_TRUE(display->activeSelf());
  EXPECT_EQ(leftBar->fillAmount(), 0);
  EXPECT_EQ(rightBar->fillAmount(), 0);
  EXPECT_EQ(linesSaying("No Obstacles Touching"), 3) << "once per physics step";
}

TEST_F(SensorTest, EachSensorDrivesTheOppositeBarByItsDistance) {
  // 0.7 from the first sensor point and 1.2 from the second.
  ball("Bollard", {-0.390625f, 0.5f, -2.91236f}, 0.3f);
  reverse(true);
  step();
  // The left distance belongs to the point at x = -0.8, yet it fills the right bar: 0.7 is in the
  // middle band and gives 0.6 there, while 1.2 from the other point is in the far band and gives
  // the left bar 0.3.
  EXPECT_NEAR(sensors->lastLeftDistance(), 0.7f, 1e-3);
  EXPECT_NEAR(sensors->lastRightDistance(), 1.2f, 1e-3);
  EXPECT_EQ(rightBar->fillAmount(), 0.6f);
  EXPECT_EQ(leftBar->fillAmount(), 0.3f);
  EXPECT_EQ(rightBar->color(), SphereDetection::kMiddleColour);
  EXPECT_EQ(leftBar->color(), SphereDetection::kFarColour);
  EXPECT_EQ(danger->color().a, 0) << "nothing close yet";
  EXPECT_TRUE(platform::Log::contains(" Obstacles Touching"));
  EXPECT_TRUE(platform::Log::contains("Sending Bollard"));
}

// Built in both orders, so the box query returns them both ways round.
class TwoObstaclesTest : public SensorTest, public ::testing::WithParamInterface<bool> {};

// Each obstacle is the nearer one for one sensor and the farther one for the other, so keeping the
// first or the last hit would fail in one of the two orders. The minima are 0.4 out of 0.4 and
// 1.69, and 0.8 out of 1.51 and 0.8.
TEST_P(TwoObstaclesTest, EachSensorFollowsItsNearerObstacle) {
  auto nearFirst = [&] { ball("NearFirst", {-0.8f, 0.5f, -2.6f}, 0.2f); };   // 0.4 and 1.51
  auto nearSecond = [&] { ball("NearSecond", {0.8f, 0.5f, -3.0f}, 0.2f); };  // 1.69 and 0.8
  if (GetParam()) {
    nearFirst();
    nearSecond();
  } else {
    nearSecond();
    nearFirst();
  }
  reverse(true);
  step();
  EXPECT_NEAR(sensors->lastLeftDistance(), 0.4f, 1e-3);
  EXPECT_NEAR(sensors->lastRightDistance(), 0.8f, 1e-3);
  EXPECT_EQ(rightBar->fillAmount(), 1.0f);
  EXPECT_EQ(leftBar->fillAmount(), 0.6f);
  EXPECT_EQ(rightBar->color(), SphereDetection::kCloseColour);
  // The caution image warns in the close band, in its own colour made opaque.
  EXPECT_EQ(danger->color(), (platform::Color{1, 0.8f, 0, 1}));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, TwoObstaclesTest, ::testing::Bool(), [](const auto& info) {
  return info.param ? "FirstNearFirst" : "SecondNearFirst";
});

TEST_F(SensorTest, ASensorPointInsideAnObstacleMeasuresNothingAndShowsFull) {
  ball("Wall", {-0.8f, 0.5f, -2.0f}, 0.3f);  // around the first sensor point
  reverse(true);
  step();
  // Zero here means that nothing could be measured, but it still falls in the close band, so the
  // bar shows full and not empty. The other point is 1.6 from the centre, less the radius 0.3,
  // which gives 1.3 and a fill of 0.3.
  EXPECT_EQ(sensors->lastLeftDistance(), 0.0f) << "no ray from inside";
  EXPECT_EQ(rightBar->fillAmount(), 1.0f);
  EXPECT_NEAR(sensors->lastRightDistance(), 1.3f, 1e-3);
  EXPECT_EQ(leftBar->fillAmount(), 0.3f);
}

// All three balls lie within the sensor box, so it is the trigger flag or the layer, not the
// position, that keeps them out of the result.
TEST_F(SensorTest, TriggersOtherLayersAndARestingFloorBlockAreNotSeen) {
  ball("Zone", {0, 0.5f, -2.5f}, 0.3f).setTrigger(true);
  ball("Kerb", {0.5f, 0.5f, -2.5f}, 0.3f, 0);
  platform::SphereCollider& block = ball("Block", {-0.5f, 0.5f, -2.5f}, 0.3f, 0);
  reverse(true);
  step();
  EXPECT_EQ(leftBar->fillAmount(), 0);
  EXPECT_EQ(rightBar->fillAmount(), 0);
  EXPECT_EQ(linesSaying("No Obstacles Touching"), 1);
  // Rising: it moves as it takes the raised layer.
  block.sceneObject().setLayer(SphereDetection::kRaisedFloorBarrierLayer);
  block.transform().setPosition({-0.5f, 0.51f, -2.5f});
  step(2);
  EXPECT_TRUE(platform::Log::contains("Sending Block"));
  EXPECT_GT(rightBar->fillAmount(), 0) << "a raised floor block is seen";
}

TEST_F(SensorTest, TheCutOffHoldsBothBarsFullInReverseUntilItLetsGo) {
  reverse(true);
  step();
  // The handler fills the bars at once, so the checks below need no step in between.
  MidTriggerLogic::DisableSensors.raise();
  EXPECT_EQ(leftBar->fillAmount(), 1.0f);
  EXPECT_EQ(rightBar->fillAmount(), 1.0f);
  EXPECT_EQ(leftBar->color(), SphereDetection::kSwitchedOffColour) << "full but plainly off";
  step(5);
  EXPECT_EQ(leftBar->fillAmount(), 1.0f) << "nothing measured while cut off";
  reverse(false);
  step();
  EXPECT_EQ(leftBar->fillAmount(), 0.0f) << "forward gear still empties them";
  // The cut-off fills the bars once, when the event arrives. Going back to reverse while it still
  // holds neither measures nor refills, so the zero left by forward gear stays.
  reverse(true);
  step();
  EXPECT_EQ(leftBar->fillAmount(), 0.0f) << "frozen as they were";
  // Measuring resumes at the next step: the post is 0.4 from the first point, a full right bar,
  // and about 1.51 from the second, a left bar of 0.3.
  MidTriggerLogic::ReEnableSensorsNow.raise();
  ball("Post", {-0.8f, 0.5f, -2.6f}, 0.2f);
  step();
  EXPECT_EQ(rightBar->fillAmount(), 1.0f);
  EXPECT_EQ(leftBar->fillAmount(), 0.3f);
}

TEST_F(SensorTest, TheEndOfTheLevelHidesTheDisplayWhateverTheGear) {
  reverse(true);
  step();
  ASSERT_TRUE(display->activeSelf());
  General::levelComplete = true;
  step();
  EXPECT_FALSE(display->activeSelf());
  EXPECT_EQ(danger->color().a, 0);
  reverse(false);
  // Clearing the first flag leaves gameOver as the only ending in force, so each of the two flags
  // is checked separately.
  General::levelComplete = false;
  General::gameOver = true;
  // Painted opaque by hand, so the zero checked below must come from the next step and not be left
  // over from the earlier one.
  danger->setColor({1, 1, 1, 1});
  step();
  EXPECT_EQ(danger->color().a, 0);
}

TEST_F(SensorTest, StopsListeningWhenDisabledOrDestroyed) {
  // The one subscriber is the sensor from the fixture, which subscribed during the step in the
  // constructor.
  EXPECT_EQ(MidTriggerLogic::DisableSensors.size(), 1u);
  sensors->setEnabled(false);
  EXPECT_TRUE(MidTriggerLogic::DisableSensors.empty());
  EXPECT_TRUE(MidTriggerLogic::ReEnableSensorsNow.empty());
  // Enabling again does not subscribe again, so a sensor that has once been disabled no longer
  // hears the cut-off events.
  sensors->setEnabled(true);
  EXPECT_TRUE(MidTriggerLogic::DisableSensors.empty()) << "subscribed only when it first ran";
}

// A cut-off zone with a sensor display listening, and obstacles that fall into it.
class CutOffZoneTest : public MechanicsFixture {
 protected:
  // Stands in for the sensor display and counts how often each event arrives.
  struct Listener {
    int off = 0;
    int on = 0;
    void disable() { ++off; }
    void enable() { ++on; }
  } listener;

  CutOffZoneTest() {
    floor();
    // The zone is a trigger, so crates pass into it and are reported without being pushed out. It
    // is centred on the origin in x and z, and moving a crate to x = 10 takes it well outside.
    box("Zone", {0, 1, 0}, {4, 2, 4}, 0, true).sceneObject().addComponent<MidTriggerLogic>();
    MidTriggerLogic::DisableSensors.add(&listener, &Listener::disable);
    MidTriggerLogic::ReEnableSensorsNow.add(&listener, &Listener::enable);
  }
  platform::RigidBody& crate(const std::string& name, platform::Vec3 at, int layer) {
    platform::BoxCollider& shape = box(name, at, {0.5f, 0.5f, 0.5f}, layer);
    return shape.sceneObject().addComponent<platform::RigidBody>();
  }
};

TEST_F(CutOffZoneTest, AnObstacleInsideSwitchesTheSensorsOffEveryStepAndOnWhenItLeaves) {
  platform::RigidBody& crate = this->crate("Crate", {0, 0.25f, 0}, kObstacleLayer);
  step(2);
  // The count is taken once contact is established, so the test does not depend on which step
  // reports it first. From here ten steps must add exactly ten events.
  int before = listener.off;
  ASSERT_GT(before, 0);
  step(10);
  EXPECT_EQ(listener.off, before + 10);
  EXPECT_TRUE(platform::Log::contains("Sending Sensor Off Event Crate"));
  EXPECT_EQ(listener.on, 0);
  crate.sceneObject().transform().setPosition({10, 0.25f, 0});
  step(2);
  EXPECT_EQ(listener.on, 1);
  EXPECT_TRUE(platform::Log::contains("Sending Sensor On Event"));
  // After the crate has left, the off event must stop entirely; the five further steps may not add
  // to this count.
  int after = listener.off;
  step(5);
  EXPECT_EQ(listener.off, after);
}

// The zone does not count the obstacles inside it: one leaving raises the on event even though
// another remains. The remaining one raises the off event again on its next step, which limits the
// gap.
TEST_F(CutOffZoneTest, WithTwoObstaclesTheFirstLeavingSwitchesOnForAtMostAStep) {
  platform::RigidBody& first = crate("First", {-1, 0.25f, 0}, kObstacleLayer);
  crate("Second", {1, 0.25f, 0}, kObstacleLayer);
  step(3);
  first.sceneObject().transform().setPosition({10, 0.25f, 0});
  step();
  // Steps until the exit is reported, so the off count below is read right after the on event,
  // however many steps the exit takes to arrive.
  while (listener.on == 0) {
    step();
  }
  int offAtSwitchOn = listener.off;
  step();
  EXPECT_GT(listener.off, offAtSwitchOn) << "the second one switches them off again";
}

TEST_F(CutOffZoneTest, SolidCollidersOnOtherLayersRaiseNothing) {
  platform::RigidBody& crate = this->crate("Crate", {0, 0.25f, 0}, 0);
  step(5);
  crate.sceneObject().transform().setPosition({10, 0.25f, 0});
  step(3);
  EXPECT_EQ(listener.off, 0);
  EXPECT_EQ(listener.on, 0);
  // This line shows that the crate did leave the zone, so the zero counts above are due to its
  // layer and not to a missed contact.
  EXPECT_TRUE(platform::Log::contains("Sending Sensor On Event")) << "logged whatever the layer";
}

TEST_F(CutOffZoneTest, RaisingWithNoSubscriberDoesNothing) {
  // Removes the fixture's listener too, leaving both events empty; the log line below shows that
  // the zone still reached the contact.
  MidTriggerLogic::DisableSensors.clear();
  MidTriggerLogic::ReEnableSensorsNow.clear();
  crate("Crate", {0, 0.25f, 0}, kObstacleLayer);
  step(3);
  EXPECT_TRUE(platform::Log::contains("Sending Sensor Off Event Crate"));
}

class DetectorTest : public MechanicsFixture {
 protected:
  Detector& detector(const std::string& name, platform::Vec3 at) {
    return box(name, at, {2, 2, 2}, 0, true).sceneObject().addComponent<Detector>();
  }
  platform::RigidBody& obstacle(platform::Vec3 at) {
    platform::BoxCollider& shape = box("Cone", at, {0.4f, 0.4f, 0.4f}, kObstacleLayer);
    shape.sceneObject().setTag("Obstacles");
    return shape.sceneObject().addComponent<platform::RigidBody>();
  }
};

TEST_F(DetectorTest, KeepsTheClosestDistanceOfAContactAndForgetsItWhenItEnds) {
  floor();
  Detector& front = detector("Front", {0, 1, 0});
  platform::RigidBody& cone = obstacle({0.5f, 0.2f, 0});
  step(3);
  EXPECT_TRUE(front.InContact);
  // The distance runs between the centres: 0.5 across and 0.8 down from (0, 1, 0) gives
  // sqrt(0.89), about 0.94. The tolerance leaves room for the cone settling on the floor.
  EXPECT_NEAR(front.ThisClosestDistance, std::sqrt(0.25f + 0.64f), 0.02);
  cone.sceneObject().transform().setPosition({20, 0.2f, 0});
  step(2);
  EXPECT_FALSE(front.InContact);
  // The end of contact puts back the marker value, so an old distance cannot count as a current
  // one.
  EXPECT_EQ(front.ThisClosestDistance, Detector::kNoDistance);
}

TEST_F(DetectorTest, CheckDangerLogsTheMinimumOfTheFirstFourOnceASecond) {
  floor();
  auto& checker = object("Car").addComponent<CheckDanger>();
  // The detectors stand 10 apart and their boxes do not overlap, so each obstacle touches just one
  // of them.
  for (int i = 0; i < 5; ++i) {
    checker.Detectors.emplace_back(&detector("D" + std::to_string(i), {i * 10.0f, 1, 0}));
  }
  obstacle({0.3f, 0.2f, 0});   // in the first detector, 0.86 away
  obstacle({40.1f, 0.2f, 0});  // in the fifth: counts for contact, not for the minimum
  seconds(1.1);
  EXPECT_TRUE(platform::Log::contains("True"));
  // The obstacle in the fifth detector is closer, at sqrt(0.01 + 0.64) or about 0.81, and would
  // win if it were included. The expected 0.85 with a tolerance of 0.02 rules that out.
  EXPECT_NEAR(checker.minDistance(), std::sqrt(0.09f + 0.64f), 0.02);
  bool warned = false;
  for (const platform::LogLine& line : platform::Log::lines()) {
    // Only the start of the line is compared, because the digits after 0.8 depend on how the
    // obstacle settles.
    warned = warned || line.text.rfind("Danger with value 0.8", 0) == 0;
  }
  EXPECT_TRUE(warned);
}

TEST_F(DetectorTest, CheckDangerWithTooFewDetectorsSaysSo) {
  auto& checker = object("Car").addComponent<CheckDanger>();
  checker.Detectors.emplace_back(&detector("Only", {0, 1, 0}));
  step();
  ASSERT_FALSE(platform::Log::lines().empty());
  // The error has to be the first line in the log, already after a single step.
  EXPECT_EQ(platform::Log::lines().front().level, platform::LogLevel::error);
  EXPECT_NE(platform::Log::lines().front().text.find("Detectors"), std::string::npos);
  seconds(2);  // and runs on without reading past the list
}

}  // namespace
}  // namespace game::testing
