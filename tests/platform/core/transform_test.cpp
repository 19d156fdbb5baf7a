/*
 * Checks rotations, parent and child transforms and interpolation helpers against values worked
 * out by hand. EulerTest turns the forward and up axes by the rotation of one table row, then
 * converts that rotation to angles and back. TransformTest links two objects in a live engine and
 * moves between local and world space. Vectors are compared through expectNear, axis by axis.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"

namespace platform {
namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct EulerCase {
  const char* name;
  Vec3 euler;
  Vec3 forward;
  Vec3 up;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, DirectionsAndRoundTrip) {
  const EulerCase& c = GetParam();
  Quat q = Quat::euler(c.euler);
  expectNear(q * Vec3::forward(), c.forward);
  expectNear(q * Vec3::up(), c.up);
  Vec3 back = q.eulerAngles();
  // Rotations are compared, not angles, because several angle triples can describe one rotation:
  // with a pitch of 90, as in LooksStraightDown, yaw and roll turn about the same axis.
  EXPECT_LT(Quat::angle(Quat::euler(back), q), 0.01f);
  for (float angle : {back.x, back.y, back.z}) {
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
  }
}

// Roll is applied first, then pitch, then yaw. In ZThenXThenY the roll leaves forward alone, the
// pitch of 30 makes it (0, -0.5, 0.866) and the yaw of 45 splits 0.866 into 0.6124 on x and on z.
INSTANTIATE_TEST_SUITE_P(
    Rotations, EulerTest,
    ::testing::Values(EulerCase{"Identity", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                      EulerCase{"LooksStraightDown", {90, 30, 0}, {0, -1, 0}, {0.5f, 0, 0.866f}},
                      EulerCase{"FacesBackwards", {0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
                      EulerCase{"YawRight", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
                      EulerCase{"RollLeansUpLeft", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
                      EulerCase{"ZThenXThenY",
                                {30, 45, 60},
                                {0.6124f, -0.5f, 0.6124f},
                                {-0.4356f, 0.433f, 0.7891f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EulerAnglesTest, ReportedIn0To360) {
  Vec3 e = Quat::euler(-10, -20, -30).eulerAngles();
  expectNear(e, {350, 340, 330}, 0.01f);
}

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
  Transform& parent = engine.createObject("Parent").transform();
  Transform& child = engine.createObject("Child", &parent).transform();
};

TEST_F(TransformTest, WorldAndLocalFollowTheParent) {
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  parent.setLocalScale({2, 2, 2});
  child.setLocalPosition({0, 0, 1});
  // Scale, rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the yaw turns it to (2, 0, 0),
  // and adding (10, 0, 0) gives (12, 0, 0).
  expectNear(child.position(), {12, 0, 0});
  expectNear(child.forward(), {1, 0, 0});
  child.setPosition({10, 4, 0});
  expectNear(child.localPosition(), {0, 2, 0});
  expectNear(parent.inverseTransformPoint(parent.transformPoint({1, 2, 3})), {1, 2, 3});
  // A direction is just rotated and keeps its length; transformVector below also applies the scale
  // of 2. Neither adds the position.
  expectNear(parent.transformDirection({0, 0, 1}), {1, 0, 0});
  expectNear(parent.transformVector({0, 0, 1}), {2, 0, 0});
  expectNear(parent.inverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
  parent.setPosition({5, 0, 0});
  Transform& other = engine.createObject("Other").transform();
  other.setPosition({1, 2, 3});
  other.setParent(&parent);
  expectNear(other.position(), {1, 2, 3});
  expectNear(other.localPosition(), {-4, 2, 3});
  EXPECT_EQ(parent.find("Other"), &other);
}

TEST_F(TransformTest, LookAtAndRotateAround) {
  parent.setPosition({0, 0, 0});
  parent.lookAt(Vec3{0, 0, -5});
  expectNear(parent.forward(), {0, 0, -1});
  parent.setPosition({1, 0, 0});
  parent.rotateAround({0, 0, 0}, Vec3::up(), 90);
  expectNear(parent.position(), {0, 0, -1});
}

TEST(InterpolationTest, HelpersClampAndNeverOvershoot) {
  EXPECT_FLOAT_EQ(mathf::lerp(0, 10, 2), 10);
  // The short way from 350 to 10 is +20, and half of it gives 360: the result is not wrapped to 0.
  EXPECT_FLOAT_EQ(mathf::lerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(mathf::moveTowards(0, 1, 5), 1);
  EXPECT_FLOAT_EQ(mathf::deltaAngle(10, 350), -20);
  expectNear(Vec3::moveTowards({0, 0, 0}, {3, 4, 0}, 10), {3, 4, 0});
  // The distance is 5, so a step of 1 covers a fifth of (3, 4, 0).
  expectNear(Vec3::moveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0});
  Quat from = Quat::identity();
  Quat to = Quat::euler(0, 90, 0);
  EXPECT_NEAR(Quat::angle(Quat::rotateTowards(from, to, 30), from), 30, 0.01f);
  EXPECT_LT(Quat::angle(Quat::rotateTowards(from, to, 100), to), 0.01f);
  EXPECT_NEAR(Quat::angle(Quat::slerp(from, to, 0.5f), from), 45, 0.01f);
}

}  // namespace
}  // namespace platform
