#pragma once

// The physics world of one engine: rigid bodies, colliders, triggers and wheel colliders on
// Bullet. It takes part in the frame as an EngineSystem: each fixed step of the engine runs
// exactly one world step, in this order:
//   1. poses game code gave to transforms reach Bullet (moved colliders, teleported bodies,
//      kinematic moves), and colliders added, removed or changed since the last step;
//   2. one Bullet step of the fixed step's length; before it solves, every wheel collider
//      reads its ground and gives its body suspension and tyre forces;
//   3. body poses are written to their transforms;
//   4. contacts and triggers found in the step are delivered (contact_receiver.h).
//
// Each engine has its own world. The first physics component or query of an engine makes it,
// or the executable calls install() up front; a fresh engine starts with a fresh world.

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"

namespace platform {

class PhysicsWorld final : public EngineSystem {
 public:
  // The engine's world, made and added to the engine's systems on first use.
  static PhysicsWorld& install(Engine& engine);
  // The world of the current engine.
  static PhysicsWorld& current();
  static bool exists();
  // The world that exists, if any, without making one.
  static PhysicsWorld* existing();

  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void fixedStep(float stepSeconds) override;
  // World steps taken so far.
  long stepCount() const;

  Vec3 gravity() const { return {0, -kGravity, 0}; }
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;

  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
               QueryTriggers triggers);
  std::size_t overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                         std::vector<Collider*>& results, int layerMask, QueryTriggers triggers);

  struct State;
  State& state() { return *state_; }

 private:
  explicit PhysicsWorld(Engine& engine);

  Engine* engine_;
  std::unique_ptr<State> state_;
};

}  // namespace platform
