#pragma once

// What game code asks the physics world: ray casts, box overlaps, closest points and the
// layer-pair collision matrix. The calls reach the current engine's world (physics_world.h).

#include <cstddef>
#include <limits>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Collider;
class RigidBody;

inline constexpr float kGravity = 9.81f;
inline constexpr int kAllLayers = ~0;
inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

// Whether a query sees trigger colliders.
enum class QueryTriggers { collide, ignore };

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  // The body the hit collider rides on, if any.
  RigidBody* rigidbody() const;
};

class Physics {
 public:
  // The closest hit along the ray; `direction` need not be of unit length. An unlimited ray
  // reaches anything in the world.
  static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                      float maxDistance = kUnlimitedDistance, int layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::collide);
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimitedDistance,
                      int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::collide);
  // Fills `results` (cleared first, its storage reused) with every collider touching the box;
  // returns how many.
  static std::size_t overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                std::vector<Collider*>& results, int layerMask = kAllLayers,
                                QueryTriggers triggers = QueryTriggers::collide);
  static std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents,
                                           Quat rotation = Quat::identity(),
                                           int layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::collide);
  // The point of the collider nearest to `point`; the point itself when it is inside.
  static Vec3 closestPoint(Vec3 point, const Collider& collider);

  // Every pair of layers collides until the game says otherwise.
  static void setLayerCollision(int layerA, int layerB, bool collide);
  static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool layersCollide(int layerA, int layerB);

  static Vec3 gravity() { return {0, -kGravity, 0}; }
};

}  // namespace platform
