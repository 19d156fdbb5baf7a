/*
 * Turns the loaded scene into the boxes, no-floor zones and gates the autopilot plans with, and
 * measures the car. readCourse() walks the object tree once, sorting each enabled box collider by
 * trigger, tag and height, and pairs up the plank markers when the walk is done. Gates are kept
 * twice, as a fixed box in the course and as a live view that follows the moving body. carPose()
 * relies on the axle offset that readCarShape() measured.
 */
#include "game/autopilot/course_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/autopilot/occupancy_grid.h"
#include "game/mechanics/closing_barrier.h"
#include "game/mechanics/floor_barrier.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/wheel_collider.h"

namespace game::autopilot {
namespace {

using platform::SceneObject;
using platform::Vec3;

Box worldBox(const platform::BoxCollider& collider) {
  const platform::Transform& t = collider.transform();
  return Box::rotated(t.transformPoint(collider.center()),
                      Vec3::scale(collider.size(), t.lossyScale()), t.rotation());
}

// The highest point of a tilted box: each half edge adds the part of it that points up or down.
// Level, with half height 0.5 and its centre at 1, it gives 1.5.
float topOf(const Box& box) {
  return box.centre.y + std::fabs(box.axes[0].y) * box.half.x +
         std::fabs(box.axes[1].y) * box.half.y + std::fabs(box.axes[2].y) * box.half.z;
}

bool isObstacleTag(const std::string& tag) {
  return tag == CarController::kObstaclesTag || tag == CarController::kBlinkingTag;
}

// How far to either side of a plank the water below it reaches.
constexpr float kPlankWaterHalfWidth = 15;

struct Reader {
  const SceneObject* car;
  CourseView& view;
  bool spotFound = false;
  std::vector<platform::Vec2> plankStarts;
  std::vector<platform::Vec2> plankLeaves;

  void visit(SceneObject& object) {
    // Returning here skips the children too, so none of the car's own colliders become obstacles
    // in its way.
    if (!object.activeInHierarchy() || &object == car) {
      return;
    }
    // A barrier's own collider goes in as a gate instead of an obstacle, since an obstacle would
    // block the lane for good. Its children are still visited below and sorted as ordinary boxes.
    if (object.getComponent<ClosingBarrier>()) {
      addGate(object, GateKind::arm);
    } else if (object.getComponent<FloorBarrier>()) {
      addGate(object, GateKind::floorBlock);
    } else {
      for (platform::BoxCollider* collider : object.getComponents<platform::BoxCollider>()) {
        if (collider->enabled()) {
          add(object, *collider);
        }
      }
    }
    for (platform::Transform* child : object.transform().children()) {
      visit(child->sceneObject());
    }
  }

  void add(const SceneObject& object, const platform::BoxCollider& collider) {
    Box box = worldBox(collider);
    if (collider.isTrigger()) {
      // The first parking trigger found wins; later ones are ignored.
      if (object.tag() == CarController::kParkingTag && !spotFound) {
        view.course.parkingSpot = box;
        spotFound = true;
      } else if (object.tag() == CarController::kPlankStartTag) {
        plankStarts.push_back({box.centre.x, box.centre.z});
      } else if (object.tag() == CarController::kPlankLeaveTag) {
        plankLeaves.push_back({box.centre.x, box.centre.z});
      }
      return;
    }
    // The order matters: an obstacle tag or a top above 0.8 decides before the floor tag is looked
    // at. An untagged slab with its top at 0.5 is a surface to drive on, while a wall with its top
    // at 3 is an obstacle.
    if (isObstacleTag(object.tag()) || topOf(box) > OccupancyGrid::kHighestSurface) {
      view.course.obstacles.push_back(box);
    } else if (object.tag() == GetGroundHitScript::kFloorTag) {
      view.course.floors.push_back(box);
    } else {
      view.course.surfaces.push_back(box);
    }
  }

  // From each plank's start to the end nearest it, the floor beside the deck is water.
  void markPlanks() {
    for (platform::Vec2 start : plankStarts) {
      const platform::Vec2* leave = nullptr;
      for (const platform::Vec2& candidate : plankLeaves) {
        if (!leave ||
            platform::Vec2::distance(start, candidate) < platform::Vec2::distance(start, *leave)) {
          leave = &candidate;
        }
      }
      if (!leave) {
        continue;
      }
      platform::Vec2 along = *leave - start;
      float length = along.length();
      // A start and an end on the same spot give no direction, and dividing by the length would
      // spoil the axes.
      if (length <= 0) {
        continue;
      }
      along = along / length;
      // A plank from (0, 0) to (0, 10) gives a zone centred on (0, 5), reaching 5 along the deck
      // and 15 to each side.
      view.course.noFloorZones.push_back(
          {(start + *leave) / 2, {along, {-along.y, along.x}}, {length / 2, kPlankWaterHalfWidth}});
    }
  }

  void addGate(SceneObject& object, GateKind kind) {
    auto* collider = object.getComponent<platform::BoxCollider>();
    if (!collider) {
      return;
    }
    Box box = worldBox(*collider);
    GateView gate;
    gate.body = platform::Ref<platform::Transform>(&object.transform());
    gate.kind = kind;
    gate.shutRotation = object.transform().rotation();
    gate.halfHeight = box.half.y;
    // The first top seen is the lowest so far; watch() can only bring it down from here.
    gate.lowestTop = topOf(box);
    // Both lists grow together, so an index into one fits the other. A barrier without a box
    // collider has returned above and is in neither.
    view.course.gates.push_back({box, kind});
    view.gates.push_back(gate);
  }
};

}  // namespace

void GateView::watch() {
  // Only a block needs watching, because an arm is measured against the rotation stored when it
  // was read.
  if (kind == GateKind::floorBlock && body) {
    lowestTop = std::min(lowestTop, body->position().y + halfHeight);
  }
}

// Reaches 0 at the same limits open() uses, so change the two together. An arm raised 30 degrees
// gives 55; a block whose top is 0.2 above the lowest seen gives 0.19.
float GateView::shutness() const {
  if (!body) {
    return 0;
  }
  if (kind == GateKind::arm) {
    return std::max(0.0f, kOpenArmDegrees - platform::Quat::angle(shutRotation, body->rotation()));
  }
  return std::max(0.0f, body->position().y + halfHeight - (lowestTop + kFlushBlock));
}

bool GateView::open() const {
  // With no body left to stand in the way, the gate counts as open, in step with the 0 from
  // shutness().
  if (!body) {
    return true;
  }
  if (kind == GateKind::arm) {
    return platform::Quat::angle(shutRotation, body->rotation()) >= kOpenArmDegrees;
  }
  return body->position().y + halfHeight <= lowestTop + kFlushBlock;
}

bool readCourse(const platform::Engine& engine, const CarController& car, CourseView& view,
                std::string& error) {
  // Start from an empty view, so that reading a second level does not add to the first.
  view = CourseView{};
  Reader reader{&car.sceneObject(), view, false, {}, {}};
  for (SceneObject* root : engine.rootObjects()) {
    reader.visit(*root);
  }
  // Must wait for the whole walk, as a plank's start and its end may hang under different roots.
  reader.markPlanks();
  if (!reader.spotFound) {
    error = "the level has no parking spot (a trigger tagged \"" +
            std::string(CarController::kParkingTag) + "\")";
    return false;
  }
  return true;
}

CarShape readCarShape(const CarController& car) {
  const platform::Transform& body = car.transform();
  CarShape shape;
  float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
  float minY = minX, maxY = -minX;
  for (platform::BoxCollider* collider :
       car.sceneObject().getComponentsInChildren<platform::BoxCollider>()) {
    if (collider->isTrigger()) {
      continue;
    }
    Box box = worldBox(*collider);
    for (int corner = 0; corner < 8; ++corner) {
      // The three low bits of `corner` pick the sign along each axis, so 0 to 7 visits all eight
      // corners: 5 is +x, -y, +z. Taking them into the body's frame keeps the outline the same
      // whichever way the car faces.
      Vec3 p = box.centre + box.axes[0] * (corner & 1 ? box.half.x : -box.half.x) +
               box.axes[1] * (corner & 2 ? box.half.y : -box.half.y) +
               box.axes[2] * (corner & 4 ? box.half.z : -box.half.z);
      Vec3 local = body.inverseTransformPoint(p);
      minX = std::min(minX, local.x);
      maxX = std::max(maxX, local.x);
      minZ = std::min(minZ, local.z);
      maxZ = std::max(maxZ, local.z);
      minY = std::min(minY, local.y);
      maxY = std::max(maxY, local.y);
    }
  }
  float rearAxle = 0;
  float frontAxle = 0;
  if (car.rearWheel && car.frontWheel) {
    rearAxle = body.inverseTransformPoint(car.rearWheel->transform().position()).z;
    frontAxle = body.inverseTransformPoint(car.frontWheel->transform().position()).z;
  }
  // The wheels stand on the ground below the body's colliders.
  float ground = minY;
  if (car.rearWheel) {
    ground = std::min(ground, body.inverseTransformPoint(car.rearWheel->transform().position()).y -
                                  car.rearWheel->radius);
  }
  shape.height = maxY - ground;
  shape.width = maxX - minX;
  shape.length = maxZ - minZ;
  // All three are measured along the body's z axis. With the back at -2, the rear axle at -1.3 and
  // the front axle at 1.3, the overhang is 0.7, the wheelbase 2.6 and `axleAhead` -1.3, negative
  // because the axle lies behind the body's origin.
  shape.rearOverhang = rearAxle - minZ;
  shape.wheelbase = frontAxle - rearAxle;
  shape.axleAhead = rearAxle;
  shape.steeringLockDegrees = CarController::kMaxSteerAngle;
  return shape;
}

Pose carPose(const CarController& car, const CarShape& shape) {
  const platform::Transform& body = car.transform();
  Vec3 forward = body.forward();
  Vec3 axle = body.position() + forward * shape.axleAhead;
  // The plan's y is the world's z, so z goes first into atan2: a car facing +z gets pi/2 and one
  // facing +x gets 0.
  return {axle.x, axle.z, std::atan2(forward.z, forward.x)};
}

}  // namespace game::autopilot
