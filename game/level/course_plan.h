#pragma once

// A course's layout seen from above, as the dressing round it needs it: the floor the car may
// drive on, the asphalt laid on it, the marked bays and the footprints of everything solid.

#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class SceneObject;
}

namespace game {

// A rectangle on the ground plan, axis-aligned in the world.
struct PlanRect {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;

  float width() const { return maxX - minX; }
  float depth() const { return maxZ - minZ; }
  bool overlaps(const PlanRect& other) const;
  bool contains(const PlanRect& inner) const;
  PlanRect grown(float margin) const;
};

// A rectangle on the ground plan turned about the vertical: a painted bay.
struct PlanBay {
  platform::Vec3 centre;
  platform::Vec3 along;   // unit, the way a car drives in
  platform::Vec3 across;  // unit, to its right
  float halfLength = 0, halfWidth = 0;
};

struct CoursePlan {
  // Everything the floor colliders cover; empty when the layout has none.
  PlanRect floor;
  float floorTop = 0;
  bool hasFloor = false;
  std::vector<PlanRect> asphalt;
  // Every opaque plane laid on the floor, whatever it shows.
  std::vector<PlanRect> surfaces;
  std::vector<PlanBay> bays;
  // Solid colliders other than the floor (walls, parked cars, cones, barriers, planks).
  std::vector<PlanRect> solids;
};

// Reads the layout under `root`, active or not. The floor is what colliders tagged `floorTag`
// cover; asphalt and bays are the plane meshes drawn with those materials.
CoursePlan readCoursePlan(const platform::SceneObject& root, std::string_view floorTag,
                          std::string_view asphaltMaterial, std::string_view bayMaterial);

}  // namespace game
