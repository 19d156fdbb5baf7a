#pragma once

// Private to platform/physics: turns the touching pairs Bullet found in a step into enter, stay
// and exit notifications, and delivers them after the step.

#include <cstdint>
#include <vector>

#include "platform/physics/bullet_world.h"
#include "platform/physics/contact_receiver.h"

namespace platform {

class ContactTracker {
 public:
  explicit ContactTracker(PhysicsWorld::State& world);

  // After the Bullet step: reads every manifold and queues the step's notifications.
  void collect();
  // Delivers what collect() queued, and whatever handlers cause meanwhile.
  void deliver();
  // A collider leaves the world: its contacts end now (delivered at once, or with the current
  // delivery when one is running).
  void colliderRemoved(const ColliderRecord& record, bool notify);
  // Drop every pair silently (the world is going away).
  void clear();

 private:
  enum class Phase : std::uint8_t { enter, stay, exit };
  struct Pair {
    std::uint64_t key;
    Collider* a;
    Collider* b;
    bool trigger;
    long lastTouched;
    bool reported;    // enter delivered or queued
    Collision fromA;  // a's view of the contact
  };
  struct Pending {
    Phase phase;
    bool trigger;
    Collider* a;
    Collider* b;
    Collision fromA;
  };

  Pair& pairFor(ColliderRecord& a, ColliderRecord& b, bool trigger);
  void addManifold(const btPersistentManifold& manifold);
  void send(const Pending& event);
  void sendToSide(Collider& self, Collider& other, Phase phase, bool trigger,
                  const Collision* collision);

  PhysicsWorld::State& world_;
  std::vector<Pair> pairs_;  // sorted by key
  std::vector<Pending> pending_;
  long step_ = 0;
  bool delivering_ = false;
};

}  // namespace platform
