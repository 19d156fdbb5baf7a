#pragma once

// What the autopilot knows of a course: the boxes a player can see, sorted by what they mean to
// a driver. The course reader builds it from the loaded scene; tests build small ones by hand.
//
// The plan is drawn on the ground: a plan point (x, y) is the world point (x, ?, z = y), and a
// plan heading is the angle from the world's +x towards +z, in radians (the cars start facing
// +z, heading pi/2). Turning right lowers the heading.

#include <array>
#include <vector>

#include "platform/core/math.h"

namespace game::autopilot {

// A rectangle on the ground: its centre, its two unit axes and half its sides along them.
struct GroundRect {
  platform::Vec2 centre;
  platform::Vec2 axis[2];
  float half[2];
};

bool overlaps(const GroundRect& a, const GroundRect& b);

// A box in the world: its centre, its three unit axes and half its edge lengths along them.
struct Box {
  platform::Vec3 centre;
  std::array<platform::Vec3, 3> axes{platform::Vec3::right(), platform::Vec3::up(),
                                     platform::Vec3::forward()};
  platform::Vec3 half;

  // A box of edge lengths `size`, turned by `yawDegrees` about the vertical as the game turns
  // objects (positive turns +z towards +x).
  static Box standing(platform::Vec3 centre, platform::Vec3 size, float yawDegrees = 0);
  static Box rotated(platform::Vec3 centre, platform::Vec3 size, platform::Quat rotation);

  // Where the vertical line through (x, z) runs inside the box; false when it misses it.
  bool verticalSpan(float x, float z, float& bottom, float& top) const;
  // The ground rectangle the box covers, as an axis-aligned bound: min x, min z, max x, max z.
  std::array<float, 4> groundBounds() const;
  // The rectangle spanned by the box's two most level axes.
  GroundRect groundRect() const;
};

// A barrier that opens and shuts on its own rhythm: the autopilot waits for it.
enum class GateKind { arm, floorBlock };

struct Gate {
  Box box;  // where it stands when shut (an arm across the lane, a block risen)
  GateKind kind = GateKind::arm;
};

struct Course {
  std::vector<Box> surfaces;  // ground, decks and ramps: where the wheels may roll
  std::vector<Box> floors;    // ground that is out of bounds inside a no-floor zone
  // Where the floor must not be touched: between the two ends of a raised plank's deck.
  std::vector<GroundRect> noFloorZones;
  std::vector<Box> obstacles;  // touching one costs a star
  std::vector<Gate> gates;
  Box parkingSpot;  // the trigger that wins the level
};

}  // namespace game::autopilot
