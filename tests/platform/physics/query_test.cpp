/*
 * Checks ray casts, box overlaps and closest-point queries against small scenes. The ray and
 * overlap tests share a row of boxes along +z and vary the layer mask, the trigger setting and the
 * length; some move, scale or relayer objects to see when a query notices the change. The
 * closest-point tests build one collider per table row and compare the answer with a point worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_scene.h"

namespace platform::testing {
namespace {

constexpr int kObstacleLayer = 9;

class QueryTest : public ::testing::Test, public PhysicsScene {
 protected:
  // The near faces lie at z = 4, 9 and 4999. The expected distances below follow from these, so
  // moving a box here changes them.
  void SetUp() override {
    // Along +z from the origin: a trigger, then a solid obstacle on layer 9, then a far wall.
    zone = &box("Zone", {0, 0, 5}, {2, 2, 2}, true);
    obstacle = &box("Obstacle", {0, 0, 10}, {2, 2, 2});
    obstacle->sceneObject().setLayer(kObstacleLayer);
    wall = &box("Wall", {0, 0, 5000}, {50, 50, 2});
  }
  // Returns the name of the object hit, or "none" for a miss, so no object in these scenes may
  // carry that name.
  std::string firstHit(int mask, QueryTriggers triggers, float distance = kUnlimitedDistance) {
    RaycastHit hit;
    if (!Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, distance, mask, triggers)) {
      return "none";
    }
    return hit.collider->sceneObject().name();
  }
  std::vector<std::string> overlapping(Vec3 centre, Vec3 half, Quat rotation, int mask,
                                       QueryTriggers triggers) {
    std::vector<Collider*> found;
    // The names keep the order in which the query returned the colliders, and the tests compare
    // that order too.
    Physics::overlapBox(centre, half, rotation, found, mask, triggers);
    std::vector<std::string> names;
    for (Collider* c : found) {
      names.push_back(c->sceneObject().name());
    }
    return names;
  }

  BoxCollider* zone = nullptr;
  BoxCollider* obstacle = nullptr;
  BoxCollider* wall = nullptr;
};

TEST_F(QueryTest, RayFindsTheClosestHitThroughMasksAndTriggers) {
  EXPECT_EQ(firstHit(kAllLayers, QueryTriggers::collide), "Zone");
  EXPECT_EQ(firstHit(kAllLayers, QueryTriggers::ignore), "Obstacle");
  EXPECT_EQ(firstHit(1 << kObstacleLayer, QueryTriggers::collide), "Obstacle");
  EXPECT_EQ(firstHit(1 << 0, QueryTriggers::ignore), "Wall") << "unlimited length";
  // The trigger is ignored and the obstacle is masked out, which leaves the wall, far beyond the
  // limit of 100.
  EXPECT_EQ(firstHit(1 << 0, QueryTriggers::ignore, 100), "none");
  EXPECT_EQ(firstHit(1 << 12, QueryTriggers::collide), "none");
}

TEST_F(QueryTest, RayHitCarriesPointNormalAndDistance) {
  RaycastHit hit;
  // The direction has length 2 on purpose. The distance must still be 9 in metres, not 4.5 in
  // multiples of the direction.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 2}, hit, kUnlimitedDistance, kAllLayers,
                               QueryTriggers::ignore));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_EQ(hit.collider, obstacle);
}

TEST_F(QueryTest, RaySeesAColliderMovedByGameCodeBeforeTheNextStep) {
  step(1);
  // No step runs between this move and the ray, so the query itself has to pick up the new
  // position: the near face is at 20 - 1 = 19.
  obstacle->transform().setPosition({0, 0, 20});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, kUnlimitedDistance, 1 << kObstacleLayer));
  EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);
}

TEST_F(QueryTest, CollidersFollowAParentMovedOrScaledByGameCodeWhileOthersStand) {
  SceneObject& rack = object("Rack", {0, 0, 0});
  SceneObject& post = object("Post", {0, 0, 30}, &rack.transform());
  post.addComponent<BoxCollider>().setSize({2, 2, 2});
  post.setLayer(kObstacleLayer);
  step(3);
  // Something else moves every step meanwhile, as the car does.
  zone->transform().setPosition({0, 0, 4});
  step(1);
  // Only the parent is moved; the post has to follow from z = 30 to z = 5, which puts its near
  // face at z = 4. No step runs before the ray.
  rack.transform().setPosition({0, 0, -25});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, kUnlimitedDistance, 1 << kObstacleLayer,
                               QueryTriggers::ignore));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Post");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f)
      << "the post stands at z = 5 now, in front of the obstacle";

  // Three times wider, the post reaches a ray 2.5 m to the side.
  rack.transform().setLocalScale({3, 1, 1});
  // The post is now 6 m wide and reaches x = 3, while the obstacle ends at x = 1, so at x = 2.5
  // only the post can be hit.
  step(1);
  ASSERT_TRUE(Physics::raycast({2.5f, 0, 0}, {0, 0, 1}, hit, kUnlimitedDistance,
                               1 << kObstacleLayer, QueryTriggers::ignore));
  EXPECT_EQ(hit.collider->sceneObject().name(), "Post");
  EXPECT_NEAR(obstacle->transform().position().z, 10.0f, 1e-6f);
}

TEST_F(QueryTest, ALayerChangeIsSeenAtTheNextStepThoughNothingMoved) {
  step(2);
  // Changing the layer moves nothing, so a step that refreshed only moved colliders would leave
  // the old layer in the queries.
  obstacle->sceneObject().setLayer(0);
  step(1);
  EXPECT_EQ(firstHit(1 << kObstacleLayer, QueryTriggers::ignore), "none");
  EXPECT_EQ(firstHit(1 << 0, QueryTriggers::ignore), "Obstacle");
}

TEST_F(QueryTest, BoxOverlapHonoursRotationMaskAndTriggers) {
  // A thin box along x at z = 10 misses the obstacle's 2 m width only when turned to z.
  Vec3 thin{3, 0.2f, 0.2f};
  // Unturned, the box reaches only from z = 13.3 to 13.7 and misses the obstacle, which ends at z
  // = 11. Turned by 90 degrees, its half length of 3 lies along z and reaches down to 10.5.
  Vec3 beside{0, 0, 13.5f};
  EXPECT_EQ(overlapping(beside, thin, Quat::identity(), kAllLayers, QueryTriggers::collide),
            std::vector<std::string>{});
  EXPECT_EQ(overlapping(beside, thin, Quat::euler(0, 90, 0), kAllLayers, QueryTriggers::collide),
            std::vector<std::string>{"Obstacle"});
  // With a half length of 2 the box covers z = 5.5 to 9.5, which overlaps the end of the zone at 6
  // and the start of the obstacle at 9.
  Vec3 both{0, 0, 7.5f};
  Vec3 long_{0.5f, 0.5f, 2.0f};
  EXPECT_EQ(overlapping(both, long_, Quat::identity(), kAllLayers, QueryTriggers::collide),
            (std::vector<std::string>{"Zone", "Obstacle"}));
  EXPECT_EQ(overlapping(both, long_, Quat::identity(), kAllLayers, QueryTriggers::ignore),
            std::vector<std::string>{"Obstacle"});
  EXPECT_EQ(overlapping(both, long_, Quat::identity(), 1 << 0, QueryTriggers::collide),
            std::vector<std::string>{"Zone"});
}

// A row pairs a function that builds one collider with a query point and the nearest point
// expected on or inside the shape.
struct ClosestCase {
  std::string name;
  std::function<Collider&(PhysicsScene&)> make;
  Vec3 query;
  Vec3 expected;
};

Collider& turnedBox(PhysicsScene& s) {
  // After the turn the box covers x = 8 to 12 and one metre to either side in y and z, so the
  // query {15, 3, 3} ends at the corner {12, 1, 1}.
  BoxCollider& b = s.box("Box", {10, 0, 0}, {2, 2, 4});
  b.transform().setEulerAngles({0, 90, 0});  // its 4 m length now lies along x
  return b;
}
Collider& sphere(PhysicsScene& s) {
  SceneObject& o = s.object("Ball", {0, 5, 0});
  o.transform().setLocalScale({2, 2, 2});
  o.addComponent<SphereCollider>().setRadius(0.5f);  // 1 m once scaled
  return *o.getComponent<SphereCollider>();
}
Collider& capsule(PhysicsScene& s) {
  SceneObject& o = s.object("Capsule", {0, 0, 0});
  auto& c = o.addComponent<CapsuleCollider>();
  c.setRadius(0.5f);
  // The height includes both round caps: the tips lie at z = -1.5 and 1.5, and the straight part
  // runs from -1 to 1.
  c.setHeight(3);
  c.setDirection(CapsuleCollider::Direction::z);
  return c;
}
Collider& hull(PhysicsScene& s) {
  SceneObject& o = s.object("Hull", {0, 0, 0});
  auto& m = o.addComponent<MeshCollider>();
  m.setConvex(true);
  // A square pyramid: base 2 x 2 at y = 0, apex at y = 1.
  m.setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}}, {});
  return m;
}

// For a query inside the shape the expected answer is the query point itself, not the nearest
// point on the surface.
const ClosestCase kClosest[] = {
    {"BoxOutside", turnedBox, {15, 0, 0}, {12, 0, 0}},
    {"BoxOutsideCorner", turnedBox, {15, 3, 3}, {12, 1, 1}},
    {"BoxInside", turnedBox, {11, 0.5f, 0.5f}, {11, 0.5f, 0.5f}},
    {"SphereOutside", sphere, {0, 5, 4}, {0, 5, 1}},
    {"SphereInside", sphere, {0.5f, 5, 0}, {0.5f, 5, 0}},
    {"CapsuleBeyondTheCap", capsule, {0, 0, 5}, {0, 0, 1.5f}},
    {"CapsuleBesideTheSide", capsule, {0, 3, 0.5f}, {0, 0.5f, 0.5f}},
    {"CapsuleInside", capsule, {0, 0.2f, -1}, {0, 0.2f, -1}},
    {"HullBelowTheBase", hull, {0.2f, -2, 0.3f}, {0.2f, 0, 0.3f}},
    {"HullAboveTheApex", hull, {0, 3, 0}, {0, 1, 0}},
    {"HullInside", hull, {0.1f, 0.2f, 0.1f}, {0.1f, 0.2f, 0.1f}},
};

class ClosestPointTest : public ::testing::TestWithParam<ClosestCase> {};

TEST_P(ClosestPointTest, NearestPointOfTheShape) {
  PhysicsScene scene;
  Collider& collider = GetParam().make(scene);
  // No step has run since the collider was built, so the answer has to come from the position,
  // turn and scale just set.
  Vec3 got = Physics::closestPoint(GetParam().query, collider);
  Vec3 want = GetParam().expected;
  EXPECT_NEAR(got.x, want.x, 2e-3f);
  EXPECT_NEAR(got.y, want.y, 2e-3f);
  EXPECT_NEAR(got.z, want.z, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClosestPointTest, ::testing::ValuesIn(kClosest),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform::testing
