// The parking pull: a kinematic body drawn straight at its spot, Speed units per second of
// physics time, never past it.

#include "game/mechanics/move_towards_parking.h"
#include "mechanics_fixture.h"

namespace game::testing {
namespace {

class MoveTowardsParkingTest : public MechanicsFixture {
 protected:
  platform::RigidBody* body = nullptr;
  MoveTowardsParking* pull = nullptr;
  platform::SceneObject* spot = nullptr;

  MoveTowardsParkingTest() {
    // (3, 0, 4) is exactly 5 units from the body's start at the origin.
    spot = &object("ParkingSpot", {3, 0, 4});
    platform::BoxCollider& shape = box("Car", {0, 0, 0}, {1, 1, 1});
    body = &shape.sceneObject().addComponent<platform::RigidBody>();
    // Kinematic, so gravity does not move the body and what it travels comes from the pull.
    body->setKinematic(true);
    pull = &shape.sceneObject().addComponent<MoveTowardsParking>();
    pull->ParkingSpot = spot;
    pull->Speed = 2;
  }
};

TEST_F(MoveTowardsParkingTest, DrawsTheBodyStraightAtTheSpotAtItsSpeedAndStopsThere) {
  step();
  seconds(1);
  platform::Vec3 at = body->transform().position();
  // The tolerance is the distance covered in two physics steps, which absorbs the extra frame run
  // before the timed second.
  EXPECT_NEAR(at.length(), 2.0f, 2 * kStep * pull->Speed) << "two units in a second";
  // The spot's x to z ratio is 3 / 4 = 0.75, which holds along a straight path from the origin.
  EXPECT_NEAR(at.x / at.z, 0.75f, 1e-3) << "straight at the spot";
  // Four seconds at speed 2 would cover 8 units, so a pull that did not stop at 5 would be far
  // past the spot.
  seconds(3);
  EXPECT_LT(platform::Vec3::distance(body->transform().position(), spot->transform().position()),
            1e-4f)
      << "five units away: there after 2.5 s, and never past it";
}

TEST_F(MoveTowardsParkingTest, WithoutASpotTheBodyStays) {
  pull->ParkingSpot = nullptr;
  seconds(1);
  EXPECT_EQ(body->transform().position(), platform::Vec3::zero());
}

}  // namespace
}  // namespace game::testing
