/*
 * Reduces a scene subtree to flat rectangles seen from above. Colliders are read first, because
 * they settle the floor's height, and plane meshes second, because each is compared with that
 * height to tell whether it lies on the floor. Both passes add to one CoursePlan that starts
 * empty. Boxes become the world-axis rectangle enclosing their corners, while bays keep their own
 * directions.
 */
#include "game/level/course_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace game {
namespace {

using platform::Vec3;

// The built-in plane mesh is this many metres a side before its object's scale.
constexpr float kPlaneMeshSide = 10.0f;
// A plane this close to the floor's top is laid on it; higher ones are decks and ramps.
constexpr float kOnFloor = 0.05f;

// The ground plan covered by a box of `size` about `centre` in the transform's space.
PlanRect footprint(const platform::Transform& t, Vec3 centre, Vec3 size) {
  // Starts inside out, so the first corner replaces all four limits.
  PlanRect rect{1e9f, -1e9f, 1e9f, -1e9f};
  Vec3 half = size * 0.5f;
  // Each bit of the index picks a side on one axis: 5 is binary 101, giving +x, -y, +z. A box 2 by
  // 4 turned 45 degrees comes out about 4.24 each way.
  for (int corner = 0; corner < 8; ++corner) {
    Vec3 local{centre.x + ((corner & 1) ? half.x : -half.x),
               centre.y + ((corner & 2) ? half.y : -half.y),
               centre.z + ((corner & 4) ? half.z : -half.z)};
    Vec3 world = t.transformPoint(local);
    rect.minX = std::min(rect.minX, world.x);
    rect.maxX = std::max(rect.maxX, world.x);
    rect.minZ = std::min(rect.minZ, world.z);
    rect.maxZ = std::max(rect.maxZ, world.z);
  }
  return rect;
}

// Covers any gap between the two as well: 0 to 10 joined with 20 to 30 gives 0 to 30.
PlanRect joined(const PlanRect& a, const PlanRect& b) {
  return {std::min(a.minX, b.minX), std::max(a.maxX, b.maxX), std::min(a.minZ, b.minZ),
          std::max(a.maxZ, b.maxZ)};
}

void readCollider(const platform::BoxCollider& box, std::string_view floorTag, CoursePlan& plan) {
  if (box.isTrigger()) {
    return;
  }
  const platform::Transform& t = box.transform();
  PlanRect rect = footprint(t, box.center(), box.size());
  if (box.sceneObject().tag() != floorTag) {
    plan.solids.push_back(rect);
    return;
  }
  float top = t.transformPoint(box.center() + Vec3{0, box.size().y * 0.5f, 0}).y;
  // hasFloor must be set last. If it were set sooner, the first floor box would be joined with the
  // default zero rectangle, and 20 to 30 would become 0 to 30.
  plan.floor = plan.hasFloor ? joined(plan.floor, rect) : rect;
  plan.floorTop = plan.hasFloor ? std::max(plan.floorTop, top) : top;
  plan.hasFloor = true;
}

void readSurface(const platform::MeshRenderer& renderer, std::string_view asphaltMaterial,
                 std::string_view bayMaterial, CoursePlan& plan) {
  const platform::Material* look = renderer.material().get();
  if (!look || !renderer.mesh() || renderer.mesh()->name() != platform::built_in::kPlaneMesh) {
    return;
  }
  const platform::Transform& t = renderer.transform();
  Vec3 side = Vec3{kPlaneMeshSide, 0, kPlaneMeshSide};
  PlanRect rect = footprint(t, Vec3::zero(), side);
  // With a floor top of 0.10, a plane at 0.12 counts and one at 0.20 does not. The material tests
  // below apply either way.
  if (!look->transparent && std::fabs(t.position().y - plan.floorTop) < kOnFloor) {
    plan.surfaces.push_back(rect);
  }
  if (look->name() == asphaltMaterial) {
    plan.asphalt.push_back(rect);
  } else if (look->name() == bayMaterial) {
    Vec3 scale = t.lossyScale();
    Vec3 along = t.forward();
    // Dropping the height before normalizing keeps the direction level and of unit length on a
    // tilted plane.
    along.y = 0;
    Vec3 across = t.right();
    across.y = 0;
    plan.bays.push_back({t.position(), along.normalized(), across.normalized(),
                         kPlaneMeshSide * 0.5f * std::fabs(scale.z),
                         kPlaneMeshSide * 0.5f * std::fabs(scale.x)});
  }
}

}  // namespace

bool PlanRect::overlaps(const PlanRect& other) const {
  // Strict comparisons: rectangles that only share an edge do not overlap.
  return minX < other.maxX && other.minX < maxX && minZ < other.maxZ && other.minZ < maxZ;
}

bool PlanRect::contains(const PlanRect& inner) const {
  // Limits are inclusive, so a rectangle contains itself.
  return inner.minX >= minX && inner.maxX <= maxX && inner.minZ >= minZ && inner.maxZ <= maxZ;
}

PlanRect PlanRect::grown(float margin) const {
  return {minX - margin, maxX + margin, minZ - margin, maxZ + margin};
}

CoursePlan readCoursePlan(const platform::SceneObject& root, std::string_view floorTag,
                          std::string_view asphaltMaterial, std::string_view bayMaterial) {
  CoursePlan plan;
  for (const platform::BoxCollider* box :
       root.getComponentsInChildren<platform::BoxCollider>(true)) {
    readCollider(*box, floorTag, plan);
  }
  for (const platform::MeshRenderer* renderer :
       root.getComponentsInChildren<platform::MeshRenderer>(true)) {
    readSurface(*renderer, asphaltMaterial, bayMaterial, plan);
  }
  return plan;
}

}  // namespace game
