/*
 * Turns Bullet's contact manifolds into enter, stay and exit calls on ContactReceiver components.
 * After a step collect() stamps each touching pair with the step number, queues one notification
 * per known pair and forgets the pairs not stamped; deliver() then calls the handlers. Pairs live
 * on between steps, which is how an enter is told from a stay. A collider that leaves the world
 * ends its pairs at once through colliderRemoved().
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace platform {
namespace {

// Solid colliders count as touching this close; Bullet keeps contact points a little longer.
constexpr float kTouchDistance = 0.01f;
constexpr std::size_t kReservedPairs = 256;

// The smaller id goes in the upper 32 bits, so the order of the arguments does not matter: (7, 3)
// and (3, 7) both give 3 * 2^32 + 7.
std::uint64_t keyOf(std::uint32_t a, std::uint32_t b) {
  return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

Collision mirrored(const Collision& fromA) {
  Collision fromB;
  fromB.thisCollider = fromA.collider;
  fromB.collider = fromA.thisCollider;
  fromB.rigidbody = fromA.thisCollider ? fromA.thisCollider->attachedRigidbody() : nullptr;
  fromB.relativeVelocity = -fromA.relativeVelocity;
  fromB.impulse = -fromA.impulse;
  fromB.contactCount = fromA.contactCount;
  for (std::size_t i = 0; i < fromA.contactCount; ++i) {
    // The point on the other surface: for B's view, on A's.
    const ContactPoint& p = fromA.contacts[i];
    // The signed separation along the normal leads from one surface to the other: with an overlap
    // of 0.02 the point shifts by 0.02 against the normal.
    fromB.contacts[i] = {p.point + p.normal * p.separation, -p.normal, p.separation};
  }
  return fromB;
}

btVector3 velocityAt(const PhysicsWorld::State& world, const btCollisionObject* object,
                     const btVector3& point) {
  // The solver has already changed the live velocities when this runs, so a body's own object
  // answers with those saved before the step. A trigger riding on a body, or a collider on its
  // own, falls through to its object's live velocity.
  if (BodyRecord* body = world.bodyOf(object)) {
    if (object == body->object.get()) {
      btVector3 arm = point - body->object->getCenterOfMassPosition();
      return body->preStepVelocity + body->preStepAngularVelocity.cross(arm);
    }
  }
  const btRigidBody* rigid = btRigidBody::upcast(object);
  return rigid ? rigid->getVelocityInLocalPoint(point - rigid->getCenterOfMassPosition())
               : btVector3(0, 0, 0);
}

}  // namespace

SceneObject& Collision::gameObject() const {
  return collider->sceneObject();
}

Transform& Collision::transform() const {
  return rigidbody ? rigidbody->transform() : collider->transform();
}

ContactTracker::ContactTracker(PhysicsWorld::State& world) : world_(world) {
  pairs_.reserve(kReservedPairs);
  pending_.reserve(kReservedPairs);
}

// The binary search relies on pairs_ being sorted by key, and the insertion keeps it so. Inserting
// can move the other pairs, so the returned reference holds only until the next call. The lower id
// becomes a, whichever order Bullet used, and lastTouched starts at -1, which no step number
// equals.
ContactTracker::Pair& ContactTracker::pairFor(ColliderRecord& a, ColliderRecord& b, bool trigger) {
  std::uint64_t key = keyOf(a.id, b.id);
  auto at = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const Pair& pair, std::uint64_t k) { return pair.key < k; });
  if (at != pairs_.end() && at->key == key) {
    return *at;
  }
  ColliderRecord& first = a.id < b.id ? a : b;
  ColliderRecord& second = a.id < b.id ? b : a;
  Pair pair{key, first.collider, second.collider, trigger, -1, false, {}};
  return *pairs_.insert(at, pair);
}

void ContactTracker::addManifold(const btPersistentManifold& manifold) {
  const btCollisionObject* objectA = manifold.getBody0();
  const btCollisionObject* objectB = manifold.getBody1();
  bool trigger = world_.isTrigger(objectA) || world_.isTrigger(objectB);
  // A point 0.005 apart counts between two solids but not when a trigger is involved.
  float reach = trigger ? 0.0f : kTouchDistance;
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    const btManifoldPoint& point = manifold.getContactPoint(i);
    if (point.getDistance() > reach) {
      continue;
    }
    ColliderRecord* recordA = world_.colliderOf(objectA, point.m_index0);
    ColliderRecord* recordB = world_.colliderOf(objectB, point.m_index1);
    if (!recordA || !recordB || recordA == recordB) {
      continue;
    }
    Pair& pair = pairFor(*recordA, *recordB, trigger);
    bool aIsFirst = pair.a == recordA->collider;
    Collision& view = pair.fromA;
    // The first point of the step wipes the last step's view and sets the relative velocity; later
    // points of the pair, even from another manifold, add to it.
    if (pair.lastTouched != step_) {
      pair.lastTouched = step_;
      view = Collision{};
      view.thisCollider = pair.a;
      view.collider = pair.b;
      view.rigidbody = pair.b->attachedRigidbody();
      btVector3 where = point.getPositionWorldOnB();
      btVector3 relative = velocityAt(world_, objectB, where) - velocityAt(world_, objectA, where);
      view.relativeVelocity = fromBt(aIsFirst ? relative : -relative);
    }
    // Bullet's normal points from B towards A; ours from the other collider towards this one.
    Vec3 normal = fromBt(point.m_normalWorldOnB);
    if (!aIsFirst) {
      normal = -normal;
    }
    Vec3 where = fromBt(aIsFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
    // Points past the eighth are not stored, but their impulse still counts in the total below.
    if (view.contactCount < kMaxContactPoints) {
      view.contacts[view.contactCount++] = {where, normal, point.getDistance()};
    }
    view.impulse += normal * point.getAppliedImpulse();
  }
}

void ContactTracker::collect() {
  ++step_;
  btDispatcher& dispatcher = *world_.dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() > 0) {
      addManifold(*manifold);
    }
  }
  for (Pair& pair : pairs_) {
    if (pair.lastTouched == step_) {
      pending_.push_back(
          {pair.reported ? Phase::stay : Phase::enter, pair.trigger, pair.a, pair.b, pair.fromA});
      pair.reported = true;
    } else {
      // An ended pair has no points, velocity or impulse to report, so only the colliders and the
      // other body are filled in.
      Collision ended;
      ended.thisCollider = pair.a;
      ended.collider = pair.b;
      ended.rigidbody = pair.b->attachedRigidbody();
      pending_.push_back({Phase::exit, pair.trigger, pair.a, pair.b, ended});
    }
  }
  // Done after the loop above has queued the exits; if the two touch again later, the pair is made
  // anew and starts with an enter.
  std::erase_if(pairs_, [this](const Pair& pair) { return pair.lastTouched != step_; });
}

void ContactTracker::colliderRemoved(const ColliderRecord& record, bool notify) {
  Collider* gone = record.collider;
  for (const Pair& pair : pairs_) {
    // A pair whose enter was never queued ends without an exit, so handlers never hear of the end
    // of a contact they were not told about.
    if ((pair.a == gone || pair.b == gone) && notify && pair.reported) {
      Collision ended;
      ended.thisCollider = pair.a;
      ended.collider = pair.b;
      ended.rigidbody = pair.b->attachedRigidbody();
      pending_.push_back({Phase::exit, pair.trigger, pair.a, pair.b, ended});
    }
  }
  std::erase_if(pairs_, [gone](const Pair& pair) { return pair.a == gone || pair.b == gone; });
  // Pending enter and stay notifications of the collider are dropped when they come up.
  if (notify && !delivering_) {
    deliver();
  }
}

void ContactTracker::clear() {
  pairs_.clear();
  pending_.clear();
}

void ContactTracker::deliver() {
  // A handler that disables a collider leads back here through colliderRemoved(); the outer loop
  // is still running and picks up what was queued.
  if (delivering_) {
    return;
  }
  delivering_ = true;
  // Handlers may queue more (a collider they disable ends its contacts): the loop takes them.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // Copied out, because a handler may queue more and the growing vector would move the event
    // while it is being sent.
    Pending event = pending_[i];
    send(event);
  }
  pending_.clear();
  delivering_ = false;
}

void ContactTracker::send(const Pending& event) {
  Collider& a = *event.a;
  Collider& b = *event.b;
  // An earlier handler of the same delivery may have removed one of the two, so enter and stay
  // need both still in the world. An exit goes through regardless, as being out of the world is
  // often its cause.
  if (event.phase != Phase::exit &&
      (a.isDestroyed() || b.isDestroyed() || !a.inWorld() || !b.inWorld())) {
    return;
  }
  if (event.trigger) {
    sendToSide(a, b, event.phase, true, nullptr);
    sendToSide(b, a, event.phase, true, nullptr);
    return;
  }
  sendToSide(a, b, event.phase, false, &event.fromA);
  Collision fromB = mirrored(event.fromA);
  sendToSide(b, a, event.phase, false, &fromB);
}

void ContactTracker::sendToSide(Collider& self, Collider& other, Phase phase, bool trigger,
                                const Collision* collision) {
  auto notify = [&](SceneObject& object) {
    if (object.isDestroyed()) {
      return;
    }
    // By index: a handler may add components to the object it is called on.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
      Component* component = object.components()[i].get();
      if (component->isDestroyed() || !component->isActiveAndEnabled()) {
        continue;
      }
      auto* receiver = dynamic_cast<ContactReceiver*>(component);
      if (!receiver) {
        continue;
      }
      if (trigger) {
        switch (phase) {
          case Phase::enter:
            receiver->onTriggerEnter(other);
            break;
          case Phase::stay:
            receiver->onTriggerStay(other);
            break;
          case Phase::exit:
            receiver->onTriggerExit(other);
            break;
        }
      } else {
        switch (phase) {
          case Phase::enter:
            receiver->onCollisionEnter(*collision);
            break;
          case Phase::stay:
            receiver->onCollisionStay(*collision);
            break;
          case Phase::exit:
            receiver->onCollisionExit(*collision);
            break;
        }
      }
    }
  };
  SceneObject& own = self.sceneObject();
  notify(own);
  RigidBody* body = self.attachedRigidbody();
  // The body's object is told as well, but only when it differs from the collider's own, so that
  // no component hears of the same contact twice.
  if (body && !body->isDestroyed() && &body->sceneObject() != &own) {
    notify(body->sceneObject());
  }
}

}  // namespace platform
