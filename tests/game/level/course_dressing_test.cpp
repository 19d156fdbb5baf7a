// The dressing a course gets round it is decoration only: it adds no collider, stands nothing on
// the floor the car drives on but flat paint, and keeps its painted bays clear of anything solid.
// Checked on a small course built here and on every shipped layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/level/course_dressing.h"
#include "game/level/course_plan.h"
#include "game/level/tree_cards.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "platform/core/asset.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "tests/game/shipped_scene.h"

namespace game {
namespace {

using platform::SceneObject;
using platform::Vec3;

constexpr int kLevels = 45;
// Paint and the asphalt laid where a floor shows nothing lie this close over the floor's top.
constexpr float kFlat = 0.01f;

std::vector<const platform::MeshRenderer*> dressingOf(const SceneObject& layout) {
  for (platform::Transform* child : layout.transform().children()) {
    if (child->sceneObject().name() == CourseDressing::kDressingName) {
      auto found = child->sceneObject().getComponentsInChildren<platform::MeshRenderer>(true);
      return {found.begin(), found.end()};
    }
  }
  return {};
}

// Every vertex of the dressing that lies over the floor, as "mesh: x, y, z".
std::vector<std::string> standingOnTheFloor(const SceneObject& layout, const CoursePlan& plan) {
  std::vector<std::string> found;
  PlanRect inside = plan.floor.grown(-kFlat);
  for (const platform::MeshRenderer* renderer : dressingOf(layout)) {
    for (const platform::Vertex& v : renderer->mesh()->vertices()) {
      Vec3 p = renderer->transform().transformPoint(v.position);
      bool over = p.x > inside.minX && p.x < inside.maxX && p.z > inside.minZ && p.z < inside.maxZ;
      if (over && p.y > plan.floorTop + kFlat) {
        found.push_back(renderer->sceneObject().name() + ": " + std::to_string(p.x) + ", " +
                        std::to_string(p.y) + ", " + std::to_string(p.z));
      }
    }
  }
  return found;
}

CoursePlan planOf(const SceneObject& layout) {
  using namespace platform::built_in;
  return readCoursePlan(layout, GetGroundHitScript::kFloorTag, kAsphaltMaterial,
                        kParkingSpotMaterial);
}

class CourseDressingTest : public ::testing::Test {
 protected:
  ShippedScene scene;

  SceneObject& box(const std::string& name, SceneObject& parent, Vec3 at, Vec3 size,
                   const std::string& tag = std::string(platform::kUntagged)) {
    SceneObject& object = scene.engine.createObject(name, &parent.transform());
    object.setTag(tag);
    object.transform().setPosition(at);
    object.addComponent<platform::BoxCollider>().setSize(size);
    return object;
  }
  void plane(const std::string& name, SceneObject& parent, Vec3 at, Vec3 scale,
             std::string_view material) {
    SceneObject& object = scene.engine.createObject(name, &parent.transform());
    object.transform().setPosition(at);
    object.transform().setLocalScale(scale);
    object.addComponent<platform::MeshRenderer>(
        platform::AssetLibrary::load<platform::Mesh>(platform::built_in::kPlaneMesh),
        platform::AssetLibrary::load<platform::Material>(material));
  }
};

// A lot 40 m a side with a marked bay in the middle and a wall 4 m to its left: bays are painted
// to its right only, three of them, each line as long as the bay.
TEST_F(CourseDressingTest, BaysArePaintedBesideTheMarkedOneWhereTheFloorIsClear) {
  SceneObject& layout = scene.engine.createObject("Course");
  layout.setActive(false);
  box("Floor", layout, {0, -0.5f, 0}, {40, 1, 40}, std::string(GetGroundHitScript::kFloorTag));
  plane("Lot", layout, {0, 0.001f, 0}, {4, 1, 4}, platform::built_in::kAsphaltMaterial);
  plane("Spot", layout, {0, 0.006f, 0}, {0.3f, 1, 0.6f}, platform::built_in::kParkingSpotMaterial);
  box("Wall", layout, {-4, 0.4f, 0}, {0.3f, 0.8f, 6});
  layout.addComponent<CourseDressing>();
  layout.setActive(true);

  CoursePlan plan = planOf(layout);
  ASSERT_EQ(plan.bays.size(), 1u);
  EXPECT_NEAR(plan.bays[0].halfWidth, 1.5f, 1e-4f);
  EXPECT_NEAR(plan.bays[0].halfLength, 3.0f, 1e-4f);
  EXPECT_EQ(plan.solids.size(), 1u) << "the wall; the floor is not a solid";

  const platform::MeshRenderer* lines = nullptr;
  for (const platform::MeshRenderer* renderer : dressingOf(layout)) {
    if (renderer->material()->name() == platform::built_in::kPaintedLineMaterial) {
      lines = renderer;
    }
  }
  ASSERT_NE(lines, nullptr);
  float left = 1e9f, right = -1e9f, nearest = 1e9f, farthest = -1e9f;
  for (const platform::Vertex& v : lines->mesh()->vertices()) {
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    nearest = std::min(nearest, v.position.z);
    farthest = std::max(farthest, v.position.z);
  }
  EXPECT_EQ(lines->mesh()->vertices().size(), 3u * 4u) << "three lines of one quad each";
  EXPECT_GT(left, 1.5f) << "nothing painted towards the wall";
  EXPECT_NEAR(right, 1.5f + 3 * 2.7f, 0.1f);
  EXPECT_NEAR(nearest, -3.0f, 1e-3f);
  EXPECT_NEAR(farthest, 3.0f, 1e-3f);
  EXPECT_TRUE(standingOnTheFloor(layout, plan).empty());
}

// A lane 5 m wide and 30 m long on a lot, a wall standing by its left edge over its first half:
// the right edge is lined all along, the left only past the wall.
TEST_F(CourseDressingTest, ALaneIsLinedAlongItsEdgesExceptWhereAWallStandsByIt) {
  SceneObject& layout = scene.engine.createObject("Course");
  layout.setActive(false);
  box("Floor", layout, {0, -0.5f, 0}, {40, 1, 40}, std::string(GetGroundHitScript::kFloorTag));
  plane("Yard", layout, {0, 0.002f, 0}, {4, 1, 4}, platform::built_in::kGroundMaterial);
  plane("Lane", layout, {0, 0.004f, 0}, {0.5f, 1, 3}, platform::built_in::kAsphaltMaterial);
  box("Wall", layout, {-2.8f, 0.4f, -7.5f}, {0.3f, 0.8f, 15});
  layout.addComponent<CourseDressing>();
  layout.setActive(true);

  float rightFrom = 1e9f, rightTo = -1e9f, leftFrom = 1e9f, leftTo = -1e9f;
  for (const platform::MeshRenderer* renderer : dressingOf(layout)) {
    if (renderer->material()->name() != platform::built_in::kPaintedLineMaterial) {
      continue;
    }
    for (const platform::Vertex& v : renderer->mesh()->vertices()) {
      bool right = v.position.x > 0;
      (right ? rightFrom : leftFrom) = std::min(right ? rightFrom : leftFrom, v.position.z);
      (right ? rightTo : leftTo) = std::max(right ? rightTo : leftTo, v.position.z);
    }
  }
  EXPECT_NEAR(rightFrom, -15, 1e-3f);
  EXPECT_NEAR(rightTo, 15, 1e-3f);
  EXPECT_GT(leftFrom, 0.0f) << "nothing painted beside the wall";
  EXPECT_NEAR(leftTo, 15, 1e-3f);
}

// Each tree is one upright card that turns with the camera about the vertical: seen straight on
// whichever way the camera looks, its winding towards the camera (a card turned away is not
// drawn), its foot where it was planted.
TEST_F(CourseDressingTest, TreeCardsTurnToFaceTheCameraAndStayUpright) {
  SceneObject& course = scene.engine.createObject("Course");
  box("Floor", course, {0, -0.5f, 0}, {20, 1, 20}, std::string(GetGroundHitScript::kFloorTag));
  course.addComponent<CourseDressing>();
  SceneObject& eye = scene.engine.createObject("Camera");
  eye.addComponent<platform::Camera>();
  const platform::MeshRenderer* trees = nullptr;
  for (const platform::MeshRenderer* renderer : dressingOf(course)) {
    if (renderer->material()->name() == platform::built_in::kTreeMaterial) {
      trees = renderer;
    }
  }
  ASSERT_NE(trees, nullptr);
  ASSERT_NE(trees->sceneObject().getComponent<TreeCards>(), nullptr);
  const std::vector<platform::Vertex>& corners = trees->mesh()->vertices();
  const std::vector<std::uint32_t>& triangles = trees->mesh()->indices();
  ASSERT_GT(corners.size(), 8u) << "trees all round the lot";
  ASSERT_EQ(triangles.size(), corners.size() / 4 * 6) << "one quad a tree";
  Vec3 foot = (corners[0].position + corners[1].position) * 0.5f;

  for (float yaw : {0.0f, 90.0f, 200.0f, -35.0f}) {
    eye.transform().setRotation(platform::Quat::euler(10, yaw, 0));
    scene.engine.runFrame();
    Vec3 right = eye.transform().right(), towardsCamera = eye.transform().forward() * -1.0f;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
      Vec3 a = corners[triangles[t]].position, b = corners[triangles[t + 1]].position,
           c = corners[triangles[t + 2]].position;
      Vec3 wound = Vec3::cross(b - a, c - a).normalized();
      ASSERT_LT(std::fabs(Vec3::dot(wound, right)), 1e-3f) << "yaw " << yaw << ": not on screen";
      ASSERT_LT(std::fabs(wound.y), 1e-3f) << "yaw " << yaw << ": not upright";
      ASSERT_GT(Vec3::dot(wound, towardsCamera), 0) << "yaw " << yaw << ": turned away";
    }
    EXPECT_LT(Vec3::distance((corners[0].position + corners[1].position) * 0.5f, foot), 1e-4f)
        << "yaw " << yaw << ": the tree walked";
  }
}

// Every shipped layout, dressed as the game shows it: the same colliders before and after, so
// the physics, the recorded drives and the autopilot's course are what they were; houses, trees,
// lamps and fences all outside the floor.
TEST_F(CourseDressingTest, EveryShippedCourseIsDressedOutsideItsFloorWithoutAnyCollider) {
  ASSERT_TRUE(scene.load("Scene01"));
  SceneObject* levels = scene.engine.find("LevelManager");
  ASSERT_NE(levels, nullptr);
  for (int level = 1; level <= kLevels; ++level) {
    std::string name = "Level" + std::to_string(level);
    platform::Transform* found = levels->transform().find(name);
    ASSERT_NE(found, nullptr) << name;
    SceneObject* layout = &found->sceneObject();
    auto colliders = [&] {
      return layout->getComponentsInChildren<platform::Collider>(true).size();
    };
    std::size_t before = colliders();
    layout->setActive(true);
    EXPECT_EQ(colliders(), before) << name;
    CoursePlan plan = planOf(*layout);
    ASSERT_TRUE(plan.hasFloor) << name;
    auto parts = dressingOf(*layout);
    EXPECT_GE(parts.size(), 5u) << name
                                << ": ground, houses with kerbs and posts, lamps, fence, trees";
    std::vector<std::string> standing = standingOnTheFloor(*layout, plan);
    EXPECT_TRUE(standing.empty()) << name << " has dressing standing on its floor, first at "
                                  << (standing.empty() ? "" : standing.front());
    layout->setActive(false);
  }
}

}  // namespace
}  // namespace game
