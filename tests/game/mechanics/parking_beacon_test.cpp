// The beacon over the parking spot: it stands over the bay being played, shows through the
// opening flight and the first seconds of driving, fades, and is gone at once when the level ends.

#include "game/mechanics/parking_beacon.h"

#include <algorithm>
#include <memory>
#include <string>

#include "mechanics_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace game::testing {
namespace {

constexpr float kColumnAlpha = 0.3f;

class ParkingBeaconTest : public MechanicsFixture {
 protected:
  platform::SceneObject* controls = nullptr;
  platform::SceneObject* column = nullptr;
  platform::SceneObject* arrow = nullptr;
  ParkingBeacon* beacon = nullptr;

  ParkingBeaconTest() {
    // A bay whose trigger lies at its far end, and a second bay in a layout not being played.
    platform::SceneObject& bay = object("Bay", {5, 0, 10});
    object("Marking", {5, 0.01f, 10}, &bay.transform());
    object("Spot", {5, 0.75f, 12.3f}, &bay.transform())
        .setTag(std::string(ParkingBeacon::kParkingTag));
    platform::SceneObject& otherLayout = object("OtherLayout");
    object("OtherSpot", {-20, 0.75f, 0}, &otherLayout.transform())
        .setTag(std::string(ParkingBeacon::kParkingTag));
    otherLayout.setActive(false);

    controls = &object("Controls");
    controls->setActive(false);
    platform::SceneObject& root = object("Beacon");
    column = &object("Column", {}, &root.transform());
    arrow = &object("Arrow", {0, 3, 0}, &root.transform());
    column->addComponent<platform::MeshRenderer>(
        nullptr,
        std::make_shared<platform::Material>(platform::Color{0.3f, 1, 0.4f, kColumnAlpha}));
    arrow->addComponent<platform::MeshRenderer>(nullptr, std::make_shared<platform::Material>());
    beacon = &root.addComponent<ParkingBeacon>();
    beacon->DrivingControls = controls;
    beacon->Arrow = arrow;
  }
  float columnAlpha() const {
    return column->getComponent<platform::MeshRenderer>()->material()->color.a;
  }
};

TEST_F(ParkingBeaconTest, StandsOverThePlayedBayAndBobsItsArrow) {
  step();
  ASSERT_TRUE(beacon->placed());
  platform::Vec3 at = beacon->transform().position();
  EXPECT_FLOAT_EQ(at.x, 5);
  EXPECT_FLOAT_EQ(at.z, 10) << "over the painted bay, not the trigger at its far end";
  EXPECT_FLOAT_EQ(at.y, 0.75f);
  EXPECT_FLOAT_EQ(columnAlpha(), kColumnAlpha);
  EXPECT_TRUE(column->getComponent<platform::MeshRenderer>()->material()->transparent);
  float lowest = 10, highest = -10;
  for (int i = 0; i < 120; ++i) {
    step();
    float y = arrow->transform().localPosition().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_NEAR(highest - lowest, 2 * ParkingBeacon::kBobMetres, 0.02f);
}

TEST_F(ParkingBeaconTest, StaysThroughTheOpeningFlightThenFadesOnceDrivingStarts) {
  seconds(10);
  EXPECT_TRUE(beacon->sceneObject().activeSelf()) << "the flight may last long";
  EXPECT_FLOAT_EQ(beacon->opacity(), 1);
  controls->setActive(true);
  seconds(ParkingBeacon::kDrivingSeconds + ParkingBeacon::kFadeSeconds / 2);
  EXPECT_NEAR(beacon->opacity(), 0.5f, 0.05f);
  EXPECT_NEAR(columnAlpha(), kColumnAlpha / 2, 0.02f);
  seconds(ParkingBeacon::kFadeSeconds / 2 + 0.05);
  EXPECT_FALSE(beacon->sceneObject().activeSelf());
}

// The driven car is the one switched on; coming near the spot starts the fade at once.
TEST_F(ParkingBeaconTest, TheCarComingNearStartsTheFade) {
  platform::SceneObject& parked = object("SpareCar", {5, 0, 10});
  parked.setActive(false);
  // Beside the spot through the opening flight, which shows the beacon all the same.
  platform::SceneObject& driven = object("Car", {5, 0, 12});
  beacon->Cars = {&parked, &driven};
  seconds(1);
  EXPECT_FLOAT_EQ(beacon->opacity(), 1);
  driven.transform().setPosition({5, 0, 10 - ParkingBeacon::kNearMetres - 2});
  controls->setActive(true);
  seconds(1);
  EXPECT_FLOAT_EQ(beacon->opacity(), 1) << "the car switched off counts for nothing";
  driven.transform().setPosition({5 + ParkingBeacon::kNearMetres - 0.5f, 0, 10});
  seconds(ParkingBeacon::kFadeSeconds / 2);
  EXPECT_NEAR(beacon->opacity(), 0.5f, 0.05f);
}

TEST_F(ParkingBeaconTest, TheLevelEndingTakesItAwayAtOnce) {
  controls->setActive(true);
  seconds(1);
  General::gameOver = true;
  step();
  EXPECT_FALSE(beacon->sceneObject().activeSelf());
  EXPECT_FLOAT_EQ(columnAlpha(), 0);
}

}  // namespace
}  // namespace game::testing
