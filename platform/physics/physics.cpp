/*
 * Passes game code's queries and layer settings on to the PhysicsWorld of the current engine.
 * PhysicsWorld::current() makes that world when there is none yet, so a call here can be the first
 * use of physics. Only closestPoint() and RaycastHit::rigidbody() ask the collider itself.
 */
#include "platform/physics/physics.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace platform {

RigidBody* RaycastHit::rigidbody() const {
  // A hit that was never filled in has no collider, and so no body.
  return collider ? collider->attachedRigidbody() : nullptr;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
  return PhysicsWorld::current().raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
  RaycastHit hit;
  // The RaycastHit as third argument picks the overload above; the details of the hit are dropped.
  return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::size_t Physics::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                std::vector<Collider*>& results, int layerMask,
                                QueryTriggers triggers) {
  return PhysicsWorld::current().overlapBox(center, halfExtents, rotation, results, layerMask,
                                            triggers);
}

std::vector<Collider*> Physics::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                           int layerMask, QueryTriggers triggers) {
  std::vector<Collider*> results;
  overlapBox(center, halfExtents, rotation, results, layerMask, triggers);
  return results;
}

Vec3 Physics::closestPoint(Vec3 point, const Collider& collider) {
  return collider.closestPoint(point);
}

void Physics::setLayerCollision(int layerA, int layerB, bool collide) {
  PhysicsWorld::current().setLayerCollision(layerA, layerB, collide);
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  // The flag is turned round: ignoring a pair means that it does not collide.
  setLayerCollision(layerA, layerB, !ignore);
}

bool Physics::layersCollide(int layerA, int layerB) {
  // False for a layer outside 0..31.
  return PhysicsWorld::current().layersCollide(layerA, layerB);
}

}  // namespace platform
