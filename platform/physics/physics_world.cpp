/*
 * Runs the Bullet world of one engine and keeps it in step with the scene. Each component in the
 * world has a record: triggers and colliders without a body own a Bullet object, while the solids
 * of a body are children of its compound. A step brings scene changes in, lets Bullet solve,
 * writes poses back to the transforms and then delivers contacts. Adding or removing parts marks
 * bodies dirty, and the next sync rebuilds them. Queries sync first when something has changed.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cassert>
#include <new>

#include "platform/core/class_state.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_builder.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/wheel_solver.h"

namespace platform {
namespace {

// Bullet's own sleep thresholds put a slowly manoeuvring car to sleep.
constexpr float kSleepLinearSpeed = 0.05f;
constexpr float kSleepAngularSpeed = 0.05f;  // radians per second
// Rays longer than this are as good as unlimited in any course.
constexpr float kUnlimitedRayLength = 100000.0f;
// A collider game code moved becomes static again after this many steps without moving.
constexpr int kRestingStepsBeforeStatic = 50;
// Contact manifolds and collision algorithms kept ready in Bullet's pools; past these it
// allocates more as new pairs meet. Its own default of 4,096 each is about 4 MiB, written
// through page by page when the world is made, for courses that hold a few hundred pairs.
constexpr int kPooledManifolds = 1024;
constexpr int kPooledCollisionAlgorithms = 1024;

// The world lives as long as its engine: a fresh engine drops the old world.
struct WorldHolder final : ClassState {
  std::unique_ptr<PhysicsWorld> world;
  void resetToInitial() override { world.reset(); }
};

WorldHolder& holder() {
  static WorldHolder instance;
  return instance;
}

class FilteringDispatcher final : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* configuration, PhysicsWorld::State& state)
      : btCollisionDispatcher(configuration), state_(state) {
    // Bullet takes a plain function pointer here, so the callback is static and gets back to the
    // state by casting the dispatcher it is handed.
    setNearCallback(&FilteringDispatcher::nearCallback);
  }

 private:
  // Layers and enable flags change at run time, after Bullet has paired two objects; a pair
  // that may no longer touch loses its contact points here rather than keep stale ones.
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info) {
    auto& self = static_cast<FilteringDispatcher&>(dispatcher);
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!self.state_.pairAllowed(a, b)) {
      if (pair.m_algorithm) {
        // The algorithm lives in memory the dispatcher manages, so it is destroyed by hand and its
        // memory handed back. The null makes Bullet create a new one should the pair be allowed
        // again.
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
      }
      return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  }

  PhysicsWorld::State& state_;
};

// Bullet's island pass numbers the bodies that can be pushed, to group those that touch, by
// walking every object of the world twice a step; a standing course of thousands of colliders
// then costs more than the car. This one walks the bodies that move alone: a standing collider
// is never in an island, and keeps the marks Bullet's pass would give it again each step.
class MovingBodyIslands final : public btSimulationIslandManager {
 public:
  MovingBodyIslands(const btAlignedObjectArray<btRigidBody*>& bodies,
                    const std::vector<btRigidBody*>& kinematicColliders)
      : bodies_(bodies), kinematicColliders_(kinematicColliders) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    forEachMoving([&index](btRigidBody& body) {
      if (!body.isStaticOrKinematicObject()) {
        // Only dynamic bodies take a number, so that the union-find gets one slot for each: with a
        // kinematic body between two dynamic ones, the two get 0 and 1.
        body.setIslandTag(index++);
      }
      body.setCompanionId(-1);
      body.setHitFraction(1);
    });
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld*) override {
    // Slots are matched to bodies by counting alone, so this walk must visit the bodies in the
    // same order as updateActivationState() did.
    int index = 0;
    btUnionFind& unions = getUnionFind();
    forEachMoving([&](btRigidBody& body) {
      if (!body.isStaticOrKinematicObject()) {
        // find() gives the root of the body's group, so bodies joined by contacts end up with the
        // same tag.
        body.setIslandTag(unions.find(index));
        // Where the body stands in the world's array, which the islands are built from.
        unions.getElement(index).m_sz = body.getWorldArrayIndex();
        body.setCompanionId(-1);
        ++index;
      } else {
        body.setIslandTag(-1);
        body.setCompanionId(kStandingCompanion);
      }
    });
  }

 private:
  // What Bullet's pass marks a collider that is in no island with.
  static constexpr int kStandingCompanion = -2;

  template <class Visit>
  void forEachMoving(Visit visit) {
    for (int i = 0; i < bodies_.size(); ++i) {
      visit(*bodies_[i]);
    }
    for (btRigidBody* object : kinematicColliders_) {
      visit(*object);
    }
  }

  const btAlignedObjectArray<btRigidBody*>& bodies_;
  const std::vector<btRigidBody*>& kinematicColliders_;
};

// Bullet's own passes over the objects look at every object of the course each step to find
// the few that move: the bodies, and the colliders we made kinematic (the moving ones, and the
// triggers riding on bodies). This one looks at those alone; the rest keep their bounds until
// we move them, and we update those ourselves as we move them.
class CourseWorld final : public btDiscreteDynamicsWorld {
 public:
  CourseWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
              btConstraintSolver* solver, btCollisionConfiguration* configuration,
              const std::vector<btRigidBody*>& kinematicColliders)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
        kinematicColliders_(kinematicColliders) {
    // Made as Bullet makes its own, so the world's destructor frees it the same way.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* memory = btAlignedAlloc(sizeof(MovingBodyIslands), alignof(MovingBodyIslands));
    // Both lists are held by reference, so bodies and colliders that come and go later are seen
    // without telling the island manager.
    m_islandManager = new (memory) MovingBodyIslands(m_nonStaticRigidBodies, kinematicColliders);
  }

  void updateAabbs() override {
    forEachMoving([this](btRigidBody& object) {
      // A sleeping object has not moved, so its bounds still hold. Kinematic ones are set never to
      // sleep and are refreshed every time.
      if (object.isActive()) {
        updateSingleAabb(&object);
      }
    });
  }

  void saveKinematicState(btScalar timeStep) override {
    forEachMoving([timeStep](btRigidBody& object) {
      // Bullet takes a kinematic object's velocity from the difference between its interpolation
      // transform and its world transform: 0.1 m in a step of 0.02 s gives 5 m/s. This is why the
      // sync moves only the world transform of a kinematic object that should push what it meets.
      if (object.getActivationState() != ISLAND_SLEEPING && object.isKinematicObject()) {
        object.saveKinematicState(timeStep);
      }
    });
  }

 private:
  template <class Visit>
  void forEachMoving(Visit visit) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      visit(*m_nonStaticRigidBodies[i]);
    }
    for (btRigidBody* object : kinematicColliders_) {
      visit(*object);
    }
  }

  const std::vector<btRigidBody*>& kinematicColliders_;
};

void preTick(btDynamicsWorld* world, btScalar timeStep) {
  auto& state = *static_cast<PhysicsWorld::State*>(world->getWorldUserInfo());
  for (auto& body : state.bodies) {
    // Runs inside Bullet's step but before its solver, so what the wheels do to the body counts in
    // the same step. A body out of the world is skipped.
    if (!body->wheels.empty() && body->inWorld) {
      solveWheels(state, *body, timeStep);
    }
  }
}

btTransform centerOffset(const Collider& collider, Vec3 scale) {
  // The centre is scaled but not rotated: the offset is in the object's own frame and has to be
  // multiplied on the right of the object's pose.
  return btTransform(btQuaternion::getIdentity(), toBt(Vec3::scale(collider.center(), scale)));
}

}  // namespace

// --- the world ---------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
  auto& world = holder().world;
  // A world that belongs to another engine is replaced, so callers never meet records of an
  // earlier engine's scene.
  if (!world || world->engine_ != &engine) {
    world.reset(new PhysicsWorld(engine));
  }
  return *world;
}

PhysicsWorld& PhysicsWorld::current() {
  return install(Engine::current());
}

bool PhysicsWorld::exists() {
  return holder().world != nullptr;
}

PhysicsWorld* PhysicsWorld::existing() {
  // Unlike current() this never makes a world, which lets a collider's destructor ask for one
  // without bringing it to life.
  return holder().world.get();
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : EngineSystem(SystemPhase::physics), engine_(&engine), state_(std::make_unique<State>(*this)) {
  engine.addSystem(*this);
}

PhysicsWorld::~PhysicsWorld() {
  // The engine may already be gone (a fresh engine drops the last one's world).
  if (Engine::exists() && &Engine::current() == engine_) {
    engine_->removeSystem(*this);
  }
}

long PhysicsWorld::stepCount() const {
  return state_->steps;
}

void PhysicsWorld::fixedStep(float stepSeconds) {
  State& s = *state_;
  s.stepSeconds = stepSeconds;
  // The order matters: scene changes go in first, velocities are saved before the solver alters
  // them because contacts report the speed before impact, and handlers run last, when the
  // transforms already show the result of the step.
  s.syncFromScene();
  for (auto& body : s.bodies) {
    if (body->inWorld) {
      body->preStepVelocity = body->object->getLinearVelocity();
      body->preStepAngularVelocity = body->object->getAngularVelocity();
    }
  }
  // With zero substeps Bullet takes a single step of the given length instead of cutting the time
  // into fixed steps of its own.
  s.world->stepSimulation(stepSeconds, 0, stepSeconds);
  ++s.steps;
  s.writeBackBodies();
  s.contacts->collect();
  s.contacts->deliver();
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
    Log::warning("Layer pair " + std::to_string(layerA) + ", " + std::to_string(layerB) +
                 " is outside 0..31 and was left as it is");
    return;
  }
  // Each pair is written both ways to keep the matrix symmetric: layers 2 and 5 are bit 5 of row 2
  // and bit 2 of row 5.
  auto set = [&](int row, int column) {
    if (collide) {
      state_->layerMatrix[row] |= 1u << column;
    } else {
      state_->layerMatrix[row] &= ~(1u << column);
    }
  };
  set(layerA, layerB);
  set(layerB, layerA);
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
    return false;
  }
  return state_->layersCollide(layerA, layerB);
}

// --- queries -----------------------------------------------------------------------------

namespace {

bool inMask(int layerMask, int layer) {
  // Made unsigned before the shift, so that zeros move in from the left even for kAllLayers, which
  // is negative as an int. A mask of 5 takes in layers 0 and 2.
  return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(PhysicsWorld::State& s, const btVector3& from, const btVector3& to, int mask,
              QueryTriggers triggers)
      : ClosestRayResultCallback(from, to), state(s), layerMask(mask), queryTriggers(triggers) {}

  // Replaces Bullet's own group and mask test, so static, kinematic and dynamic objects are all
  // tried. Layers are checked later, per hit, because the solids of one body can be on different
  // layers.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return queryTriggers == QueryTriggers::collide || !state.isTrigger(object);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    ColliderRecord* record = state.colliderOf(result.m_collisionObject, child);
    if (!record || !inMask(layerMask, record->layer)) {
      // Returning the old fraction leaves the ray as long as it was, so a collider outside the
      // mask does not hide one behind it.
      return m_closestHitFraction;
    }
    // Bullet reports only hits no farther than the one already held, so the record stored last is
    // the nearest and belongs to the point the base class keeps.
    hit = record;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  PhysicsWorld::State& state;
  int layerMask;
  QueryTriggers queryTriggers;
  ColliderRecord* hit = nullptr;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(PhysicsWorld::State& s, const btCollisionObject& query, int mask,
                  QueryTriggers triggers, std::vector<Collider*>& found)
      : state(s), queryObject(query), layerMask(mask), queryTriggers(triggers), results(found) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != &queryObject &&
           (queryTriggers == QueryTriggers::collide || !state.isTrigger(object));
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                           int indexA, const btCollisionObjectWrapper* b, int,
                           int indexB) override {
    // Bullet also reports points that are close but still apart; a box overlap counts only those
    // that touch or overlap.
    if (point.getDistance() > 0) {
      return 0;
    }
    bool aIsQuery = a->getCollisionObject() == &queryObject;
    const btCollisionObject* other = aIsQuery ? b->getCollisionObject() : a->getCollisionObject();
    ColliderRecord* record = state.colliderOf(other, aIsQuery ? indexB : indexA);
    // One collider can give several contact points, so it is added only if it is not yet in the
    // list.
    if (record && inMask(layerMask, record->layer) &&
        std::find(results.begin(), results.end(), record->collider) == results.end()) {
      results.push_back(record->collider);
    }
    return 0;
  }

  PhysicsWorld::State& state;
  const btCollisionObject& queryObject;
  int layerMask;
  QueryTriggers queryTriggers;
  std::vector<Collider*>& results;
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) {
  Vec3 unit = direction.normalized();
  // Written as a negated comparison so that a NaN distance is turned away along with zero and
  // negative ones.
  if (unit.sqrLength() == 0 || !(maxDistance > 0)) {
    return false;
  }
  state_->prepareQueries();
  // The default distance is infinite and would put the end of the ray at infinity, so it is cut to
  // a finite length.
  float length = std::min(maxDistance, kUnlimitedRayLength);
  btVector3 from = toBt(origin);
  btVector3 to = toBt(origin + unit * length);
  RayCallback callback(*state_, from, to, layerMask, triggers);
  state_->world->rayTest(from, to, callback);
  if (!callback.hasHit() || !callback.hit) {
    return false;
  }
  hit.point = fromBt(callback.m_hitPointWorld);
  hit.normal = fromBt(callback.m_hitNormalWorld.normalized());
  // The direction was made unit length, so the fraction scales straight to a distance: 0.25 of a
  // ray of 40 is 10.
  hit.distance = callback.m_closestHitFraction * length;
  hit.collider = callback.hit->collider;
  return true;
}

std::size_t PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                     std::vector<Collider*>& results, int layerMask,
                                     QueryTriggers triggers) {
  results.clear();
  state_->prepareQueries();
  btVector3 half(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
  btBoxShape box(half);
  box.setMargin(std::min(box.getMargin(), half.minAxis() == 0 ? 0 : half[half.minAxis()]));
  btCollisionObject query;
  query.setCollisionShape(&box);
  query.setWorldTransform(btTransform(toBt(rotation.normalized()), toBt(center)));
  OverlapCallback callback(*state_, query, layerMask, triggers, results);
  state_->world->contactTest(&query, callback);
  // Bullet meets objects in broadphase order; callers get them in the order they were made.
  std::sort(results.begin(), results.end(),
            [](Collider* a, Collider* b) { return a->record()->id < b->record()->id; });
  return results.size();
}

// --- state -------------------------------------------------------------------------------

PhysicsWorld::State::State(PhysicsWorld& world) : owner(world) {
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kPooledManifolds;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledCollisionAlgorithms;
  // The world is given bare pointers to the configuration, dispatcher, broadphase and solver, so
  // these are made before it.
  configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<FilteringDispatcher>(configuration.get(), *this);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  this->world = std::make_unique<CourseWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                              configuration.get(), kinematicColliders);
  this->world->setGravity(btVector3(0, -kGravity, 0));
  // The true asks for the call before each internal step rather than after it, and `this` is what
  // preTick() gets back from getWorldUserInfo().
  this->world->setInternalTickCallback(&preTick, this, true);
  this->world->setForceUpdateAllAabbs(false);
  contacts = std::make_unique<ContactTracker>(*this);
  std::fill(std::begin(layerMatrix), std::end(layerMatrix), ~0u);
}

PhysicsWorld::State::~State() {
  Transform::dropJournal(this);
  // Pairs are dropped first so that taking the world down sends no exits. Clearing the record
  // pointers in the loops below then keeps components that outlive this world from reaching for
  // freed records.
  contacts->clear();
  for (auto& record : colliders) {
    removeOwnObject(*record);
    record->collider->setRecord(nullptr);
  }
  for (auto& record : bodies) {
    removeBodyObject(*record);
    record->body->setRecord(nullptr);
  }
  colliders.clear();
  bodies.clear();
}

PhysicsWorld::State& worldState() {
  return PhysicsWorld::current().state();
}

btTransform PhysicsWorld::State::objectPose(const Transform& transform) const {
  return btTransform(toBt(transform.rotation()), toBt(transform.position()));
}

BodyRecord* PhysicsWorld::State::bodyFor(const Collider& collider) const {
  // Climbs from the collider's own object to the root, and the first body found wins. A body
  // without a record is passed over, so the collider may ride on one farther up.
  for (SceneObject* object = &collider.sceneObject(); object; object = object->parent()) {
    for (const auto& component : object->components()) {
      auto* body = dynamic_cast<RigidBody*>(component.get());
      if (body && body->record()) {
        return body->record();
      }
    }
  }
  return nullptr;
}

// --- colliders ---------------------------------------------------------------------------

ColliderRecord* PhysicsWorld::State::add(Collider& collider) {
  auto owned = std::make_unique<ColliderRecord>();
  ColliderRecord* record = owned.get();
  record->collider = &collider;
  // Colliders and bodies draw from one counter that only grows. Contact pairs and the children of
  // a compound are ordered by these ids, so a collider that is removed and added again counts as
  // the newest.
  record->id = nextId++;
  record->trigger = collider.isTrigger();
  record->layer = collider.sceneObject().layer();
  // Lets syncCollider() tell a collider that is still being placed from one that game code moves.
  record->addedAtStep = steps;
  collider.setRecord(record);
  countRecord(collider.sceneObject(), 1);
  colliders.push_back(std::move(owned));
  rebuildShape(*record);
  record->body = bodyFor(collider);
  attachToBody(*record);
  structureChanged = true;
  return record;
}

void PhysicsWorld::State::attachToBody(ColliderRecord& record) {
  BodyRecord* body = record.body;
  if (!body) {
    addOwnObject(record);
    return;
  }
  // A trigger keeps an object of its own even on a body, because the flag that turns off contact
  // response covers a whole Bullet object. A solid only joins the list here and becomes part of
  // the compound at the next rebuild.
  if (record.trigger) {
    body->triggers.push_back(&record);
    addOwnObject(record);
  } else {
    body->solids.push_back(&record);
  }
  body->dirty = true;
  structureChanged = true;
}

void PhysicsWorld::State::remove(Collider& collider, bool notify) {
  ColliderRecord* record = collider.record();
  if (!record) {
    return;
  }
  // Contacts end while the record is still in place, since the exit event looks up the rigid body
  // through it.
  contacts->colliderRemoved(*record, notify);
  removeOwnObject(*record);
  if (BodyRecord* body = record->body) {
    std::erase(body->solids, record);
    std::erase(body->triggers, record);
    // The compound still holds the collider's shape: out of the world until rebuilt.
    removeBodyObject(*body);
    body->dirty = true;
  }
  collider.setRecord(nullptr);
  countRecord(collider.sceneObject(), -1);
  // This frees the record together with its shape, so it comes after the objects that use the
  // shape have left Bullet's world.
  std::erase_if(colliders, [record](const auto& r) { return r.get() == record; });
  structureChanged = true;
}

void PhysicsWorld::State::rebuildShape(ColliderRecord& record) {
  Vec3 scale = record.collider->transform().lossyScale();
  record.bakedScale = scale;
  // A kinematic body counts as not dynamic here, which lets a mesh keep its triangles instead of
  // taking the hull.
  bool dynamicBody = record.body && !record.body->body->isKinematic();
  record.meshInterface.reset();
  record.shape = buildShape(record, scale, dynamicBody);
  record.volume = shapeVolume(*record.collider, scale);
}

void PhysicsWorld::State::addOwnObject(ColliderRecord& record) {
  const Transform& transform = record.collider->transform();
  btTransform pose = objectPose(transform) * centerOffset(*record.collider, record.bakedScale);
  // Mass 0 makes the object static for Bullet; the kinematic flag added below turns it into one
  // that we move.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, record.shape.get());
  info.m_friction = record.collider->friction();
  info.m_restitution = record.collider->bounciness();
  record.object = std::make_unique<btRigidBody>(info);
  btRigidBody& object = *record.object;
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  object.setUserPointer(&record);
  // The index says which kind of record the user pointer leads to. The lookups at the end cast by
  // it, so both have to be set before the object enters the world.
  object.setUserIndex(static_cast<int>(OwnerKind::collider));
  int flags = object.getCollisionFlags();
  bool kinematic = record.body || record.moving;
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Kept from ever sleeping, as updateAabbs() and saveKinematicState() pass over sleeping
    // objects.
    object.setActivationState(DISABLE_DEACTIVATION);
  }
  if (record.trigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  object.setCollisionFlags(flags);
  if (kinematic) {
    kinematicColliders.push_back(&object);
  }
  // Takes the present placement as already seen, so the next sync does not mistake it for a move.
  record.stamp =
      record.body ? stampBelow(transform, record.body->body->transform()) : transform.changeStamp();
  int group = kinematic ? kKinematicGroup : kStaticGroup;
  // Static objects leave their own group out of the mask, so the standing colliders of a course
  // never pair with each other.
  int mask = kinematic ? kEveryGroup : (kDynamicGroup | kKinematicGroup);
  world->addRigidBody(&object, group, mask);
}

void PhysicsWorld::State::removeOwnObject(ColliderRecord& record) {
  // A solid riding on a body has no object of its own, so nothing happens for it. The entry in
  // kinematicColliders goes before the object is freed, because Bullet's passes walk that list.
  if (record.object) {
    std::erase(kinematicColliders, record.object.get());
    world->removeRigidBody(record.object.get());
    record.object.reset();
  }
}

// --- bodies ------------------------------------------------------------------------------

BodyRecord* PhysicsWorld::State::add(RigidBody& body) {
  auto owned = std::make_unique<BodyRecord>();
  BodyRecord* record = owned.get();
  record->body = &body;
  record->id = nextId++;
  record->layer = body.sceneObject().layer();
  // Set before the loop below, since bodyFor() recognises only bodies that have a record.
  body.setRecord(record);
  countRecord(body.sceneObject(), 1);
  bodies.push_back(std::move(owned));
  // Colliders below the body now ride on it.
  for (Collider* collider : body.sceneObject().getComponentsInChildren<Collider>(true)) {
    ColliderRecord* colliderRecord = collider->record();
    // Passes over colliders that are not in the world and those with another body nearer to them.
    if (!colliderRecord || bodyFor(*collider) != record) {
      continue;
    }
    removeOwnObject(*colliderRecord);
    // A body added between a collider and the body that carried it takes the collider over. The
    // old body's compound still holds the shape, so that body leaves the world until it is
    // rebuilt.
    if (BodyRecord* old = colliderRecord->body) {
      std::erase(old->solids, colliderRecord);
      std::erase(old->triggers, colliderRecord);
      removeBodyObject(*old);
      old->dirty = true;
    }
    colliderRecord->body = record;
    colliderRecord->moving = false;
    // A dynamic body may need another shape than a static collider had, as with a mesh that must
    // become a hull.
    rebuildShape(*colliderRecord);
    attachToBody(*colliderRecord);
  }
  structureChanged = true;
  return record;
}

void PhysicsWorld::State::remove(RigidBody& body) {
  BodyRecord* record = body.record();
  if (!record) {
    return;
  }
  removeBodyObject(*record);
  // Cleared before the riders are placed again, so that bodyFor() finds the next body up for each
  // of them, or none, which makes the rider a collider on its own.
  body.setRecord(nullptr);
  countRecord(body.sceneObject(), -1);
  std::vector<ColliderRecord*> riders = record->solids;
  riders.insert(riders.end(), record->triggers.begin(), record->triggers.end());
  for (ColliderRecord* rider : riders) {
    removeOwnObject(*rider);
    rider->body = bodyFor(*rider->collider);
    rebuildShape(*rider);
    attachToBody(*rider);
  }
  std::erase_if(bodies, [record](const auto& r) { return r.get() == record; });
  structureChanged = true;
}

void PhysicsWorld::State::forget(RigidBody& body) {
  BodyRecord* record = body.record();
  if (!record) {
    return;
  }
  removeBodyObject(*record);
  body.setRecord(nullptr);
  countRecord(body.sceneObject(), -1);
  // Unlike remove(), this neither looks for another body nor gives the solids an object of their
  // own; it only cuts the links to a record that is about to be freed.
  for (ColliderRecord* rider : record->solids) {
    rider->body = nullptr;
  }
  for (ColliderRecord* rider : record->triggers) {
    removeOwnObject(*rider);
    rider->body = nullptr;
  }
  std::erase_if(bodies, [record](const auto& r) { return r.get() == record; });
}

void PhysicsWorld::State::removeBodyObject(BodyRecord& record) {
  // Takes the object out of the world but does not free it, because rebuildBody() reads the
  // velocities from the old object before it makes the next.
  if (record.object && record.inWorld) {
    world->removeRigidBody(record.object.get());
  }
  record.inWorld = false;
}

void PhysicsWorld::State::add(WheelCollider& wheel) {
  wheels.push_back(&wheel);
  if (RigidBody* body = wheel.attachedRigidbody(); body && body->record()) {
    // The wheel is not handed to the body here: rebuildBody() collects the wheels, and the dirty
    // flag makes that happen at the next sync.
    body->record()->dirty = true;
  }
  structureChanged = true;
}

void PhysicsWorld::State::remove(WheelCollider& wheel) {
  std::erase(wheels, &wheel);
  // Goes through the lists of all bodies, so the result does not depend on what the wheel hangs
  // from by now.
  for (auto& body : bodies) {
    if (std::find(body->wheels.begin(), body->wheels.end(), &wheel) != body->wheels.end()) {
      std::erase(body->wheels, &wheel);
      body->dirty = true;
    }
  }
  structureChanged = true;
}

void PhysicsWorld::State::rebuildBody(BodyRecord& record) {
  RigidBody& body = *record.body;
  const Transform& transform = body.transform();
  btVector3 velocity(0, 0, 0);
  btVector3 angularVelocity(0, 0, 0);
  bool hadObject = record.object != nullptr;
  // Read from the old object so that a rebuild in full motion, after a collider was added for
  // example, does not bring the body to a halt.
  if (hadObject) {
    velocity = record.object->getLinearVelocity();
    angularVelocity = record.object->getAngularVelocity();
  }
  removeBodyObject(record);
  // Sorting by id makes the child indices, and the collider that lends its friction below,
  // independent of the order in which solids were attached.
  std::sort(record.solids.begin(), record.solids.end(),
            [](auto* a, auto* b) { return a->id < b->id; });

  // Centre of mass: given, or the volume-weighted centre of the solid colliders.
  std::vector<btTransform> childPoses;
  Vec3 weighted;
  float totalVolume = 0;
  for (ColliderRecord* solid : record.solids) {
    btTransform pose = relativePose(solid->collider->transform(), transform) *
                       centerOffset(*solid->collider, solid->bakedScale);
    childPoses.push_back(pose);
    weighted += fromBt(pose.getOrigin()) * solid->volume;
    totalVolume += solid->volume;
  }
  // Volumes 1 and 3 centred at x = 0 and x = 4 put the centre of mass at 12 / 4 = 3. Without any
  // volume it falls back to the body's own origin.
  Vec3 com = body.hasCustomCenterOfMass() ? body.centerOfMass()
             : totalVolume > 0            ? weighted / totalVolume
                                          : Vec3::zero();
  // Bullet keeps a body's origin at its centre of mass. The children are therefore shifted by the
  // inverse of this offset, and a pose is multiplied by the offset on its way into Bullet and by
  // the inverse on its way out.
  record.comOffset = btTransform(btQuaternion::getIdentity(), toBt(com));
  btTransform toCom = record.comOffset.inverse();

  record.compound = std::make_unique<btCompoundShape>(false);
  btVector3 inertia(0, 0, 0);
  // Bullet takes a mass of 0 to mean immovable, so a dynamic body is given at least a tiny one.
  float mass = body.isKinematic() ? 0.0f : std::max(body.mass(), 1e-6f);
  for (std::size_t i = 0; i < record.solids.size(); ++i) {
    ColliderRecord* solid = record.solids[i];
    btTransform child = toCom * childPoses[i];
    record.compound->addChildShape(child, solid->shape.get());
    solid->childIndex = static_cast<int>(i);
    solid->stamp = stampBelow(solid->collider->transform(), transform);
    // Each child's own inertia plus its offset from the centre of mass, shared by volume.
    float share = totalVolume > 0 ? mass * solid->volume / totalVolume
                                  : mass / static_cast<float>(record.solids.size());
    // A mass of 1200 over volumes 1 and 3 makes shares of 300 and 900; with no volume to go by,
    // the mass is split evenly.
    btVector3 own(0, 0, 0);
    solid->shape->calculateLocalInertia(share, own);
    btVector3 d = child.getOrigin();
    // The parallel axis theorem, diagonal terms only: an offset of 2 along x adds 4 * share about
    // y and z and nothing about x.
    inertia += own + share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                       d.x() * d.x() + d.y() * d.y());
  }
  if (record.solids.empty()) {
    constexpr float kBareBodyRadius = 0.5f;
    // A body without solids gets the inertia of a solid sphere, 2/5 of mass times radius squared:
    // a mass of 10 gives 1 about each axis.
    inertia.setValue(1, 1, 1);
    inertia *= 0.4f * mass * kBareBodyRadius * kBareBodyRadius;
  }
  if (body.isKinematic()) {
    inertia.setZero();
  }

  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, record.compound.get(), inertia);
  if (!record.solids.empty()) {
    // The compound is one Bullet object with one friction and one bounciness, so the solid with
    // the lowest id sets both for the whole body.
    info.m_friction = record.solids.front()->collider->friction();
    info.m_restitution = record.solids.front()->collider->bounciness();
  }
  record.object = std::make_unique<btRigidBody>(info);
  btRigidBody& object = *record.object;
  btTransform pose = objectPose(transform) * record.comOffset;
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  object.setUserPointer(&record);
  object.setUserIndex(static_cast<int>(OwnerKind::body));
  object.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
  int flags = object.getCollisionFlags();
  if (body.isKinematic()) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object.setActivationState(DISABLE_DEACTIVATION);
  }
  object.setCollisionFlags(flags);
  record.stamp = transform.changeStamp();

  int group = body.isKinematic() ? kKinematicGroup : kDynamicGroup;
  // With no solid there is nothing to touch, and an empty mask keeps the body out of all pairs
  // while it still moves.
  int mask = record.solids.empty() ? 0 : kEveryGroup;
  world->addRigidBody(&object, group, mask);
  record.inWorld = true;
  // Comes after addRigidBody(), which gives the body the world's gravity; a body that does not use
  // gravity has it taken away again here.
  applyBodySettings(record);
  // A kinematic body gets no velocity back, as its velocity follows from how it is moved.
  if (hadObject && !body.isKinematic()) {
    object.setLinearVelocity(velocity);
    object.setAngularVelocity(angularVelocity);
  }
  body.applyPendingTo(record);

  record.wheels.clear();
  for (WheelCollider* wheel : wheels) {
    RigidBody* carrier = wheel->attachedRigidbody();
    if (carrier == &body) {
      record.wheels.push_back(wheel);
    }
  }
  computeSprungMasses(record);
  record.dirty = false;
}

void PhysicsWorld::State::applyBodySettings(BodyRecord& record) {
  RigidBody& body = *record.body;
  btRigidBody& object = *record.object;
  // A drag of d takes a share of about d of the speed away each second.
  auto damping = [](float drag) { return 1.0f - std::exp(-std::max(drag, 0.0f)); };
  // Bullet multiplies the speed by (1 - damping) to the power of the time step, so this value
  // makes it decay as e^(-drag * t): with a drag of 0.5 about 0.61 of the speed is left after a
  // second. A negative drag counts as none.
  object.setDamping(damping(body.drag()), damping(body.angularDrag()));
  auto free = [&](RigidbodyConstraints axis) { return hasAny(body.constraints(), axis) ? 0 : 1; };
  btVector3 linear(free(RigidbodyConstraints::freezePositionX),
                   free(RigidbodyConstraints::freezePositionY),
                   free(RigidbodyConstraints::freezePositionZ));
  btVector3 angular(free(RigidbodyConstraints::freezeRotationX),
                    free(RigidbodyConstraints::freezeRotationY),
                    free(RigidbodyConstraints::freezeRotationZ));
  object.setLinearFactor(linear);
  object.setAngularFactor(angular);
  // The factors act only on forces and impulses still to come, so speed already held along a
  // frozen axis is removed here.
  object.setLinearVelocity(object.getLinearVelocity() * linear);
  object.setAngularVelocity(object.getAngularVelocity() * angular);
  // The flag only governs whether the world hands its gravity to the body, so the gravity stored
  // on the body has to be set along with it.
  if (body.useGravity()) {
    object.setFlags(object.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    object.setGravity(world->getGravity());
  } else {
    object.setFlags(object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    object.setGravity(btVector3(0, 0, 0));
  }
}

// --- the step ----------------------------------------------------------------------------

void PhysicsWorld::State::prepareQueries() {
  // The flag covers components that were added or removed, which need not touch a transform, and
  // the stamp covers transforms that changed. With neither, a query goes straight to Bullet.
  if (structureChanged || Transform::latestChangeStamp() != syncedStamp) {
    syncFromScene();
  }
}

// A course of thousands of static colliders costs nothing a step while it stands still: only
// what hangs below a changed transform is looked at. A world that cannot keep the transforms'
// journal (another world keeps it) looks at everything whenever anything changed.
void PhysicsWorld::State::syncFromScene() {
  // Only a journal kept since the last sync lists every change since then.
  bool keptSinceLastSync = Transform::keepsJournal(this);
  // Whether the journal was kept is read before this call can start one: a journal that begins now
  // lacks the earlier changes, so this sync still looks at everything and only the next can rely
  // on the list.
  bool journal = keptSinceLastSync || Transform::keepJournal(this);
  if (keptSinceLastSync && !structureChanged) {
    syncChanged();
    return;
  }
  if (journal) {
    // Emptied because the full sync below covers whatever it lists.
    Transform::takeJournal(changed);
  }
  syncEverything(structureChanged || Transform::latestChangeStamp() != syncedStamp);
}

// A collider's shape is baked at its scale; a new scale makes a new shape, and a body's
// compound is rebuilt around it.
void PhysicsWorld::State::rebakeIfRescaled(ColliderRecord& record) {
  if (record.collider->transform().lossyScale() == record.bakedScale) {
    return;
  }
  rebuildShape(record);
  // Only a solid on a body is part of a compound. A trigger or a collider on its own just has its
  // object made anew around the new shape.
  if (record.body && !record.trigger) {
    removeBodyObject(*record.body);
    record.body->dirty = true;
  } else {
    removeOwnObject(record);
    addOwnObject(record);
  }
}

void PhysicsWorld::State::rebuildDirtyBodies() {
  for (auto& record : bodies) {
    if (record->dirty) {
      rebuildBody(*record);
    }
  }
}

void PhysicsWorld::State::syncChanged() {
  Transform::takeJournal(changed);
  for (Transform* transform : changed) {
    markBelow(*transform);
  }
  // Reshaping comes before the rebuild because a rescaled solid takes its body out of the world,
  // and the rebuild comes before syncBody(), which skips a body that is out of it.
  for (ColliderRecord* record : touchedColliders) {
    rebakeIfRescaled(*record);
  }
  rebuildDirtyBodies();
  // Bodies that were not touched are visited too, since a move asked for by a call and the
  // triggers riding along need no changed transform. The flag only decides whether transforms are
  // compared.
  for (auto& record : bodies) {
    syncBody(*record, record->touched);
    record->touched = false;
  }
  readLayers();
  for (ColliderRecord* record : touchedColliders) {
    if (!record->body) {
      syncCollider(*record);
    }
    // Without this reset markRecordsOn() would take the collider for already listed and leave out
    // its next move.
    record->touched = false;
  }
  touchedColliders.clear();
  settleMovedColliders();
  syncedStamp = Transform::latestChangeStamp();
}

void PhysicsWorld::State::countRecord(const SceneObject& object, int change) {
  // An object with a body and two colliders in the world counts 3. The entry goes when the count
  // is back at 0, so the map holds only objects that have a record.
  auto [entry, made] = recordsOn.try_emplace(&object, 0);
  entry->second += change;
  if (entry->second <= 0) {
    recordsOn.erase(entry);
  }
}

void PhysicsWorld::State::markBelow(Transform& transform) {
  // A cast for each component costs more than the rest of the sync together.
  if (recordsOn.contains(&transform.sceneObject())) {
    markRecordsOn(transform.sceneObject());
  }
  // Goes down the whole subtree, because a moved parent carries along the colliders below it.
  for (int i = 0; i < transform.childCount(); ++i) {
    markBelow(*transform.child(i));
  }
}

void PhysicsWorld::State::markRecordsOn(const SceneObject& object) {
  for (const auto& component : object.components()) {
    if (auto* collider = dynamic_cast<Collider*>(component.get())) {
      ColliderRecord* record = collider->record();
      // The flag keeps a collider from being listed twice when both it and an object above it have
      // changed.
      if (record && !record->touched) {
        record->touched = true;
        touchedColliders.push_back(record);
        if (record->body) {
          record->body->touched = true;
        }
      }
    } else if (auto* body = dynamic_cast<RigidBody*>(component.get())) {
      if (BodyRecord* record = body->record()) {
        record->touched = true;
      }
    }
  }
}

// Game code changes layers at run time; they are read again whenever any has changed.
void PhysicsWorld::State::readLayers() {
  // A single counter stands for the layers of all objects, so a step without a change costs one
  // comparison and no walk over the colliders.
  if (SceneObject::layerChanges() == readLayerChanges) {
    return;
  }
  readLayerChanges = SceneObject::layerChanges();
  for (auto& record : colliders) {
    record->layer = record->collider->sceneObject().layer();
  }
}

void PhysicsWorld::State::syncEverything(bool scanTransforms) {
  structureChanged = false;
  // Without a scan the sync still rebuilds dirty bodies, carries out requested moves and reads the
  // layers again; only the comparison of transforms is left out.
  if (scanTransforms) {
    for (auto& record : colliders) {
      rebakeIfRescaled(*record);
    }
  }
  rebuildDirtyBodies();
  for (auto& record : bodies) {
    syncBody(*record, scanTransforms);
  }
  readLayerChanges = SceneObject::layerChanges();
  for (auto& record : colliders) {
    record->layer = record->collider->sceneObject().layer();
    if (scanTransforms && !record->body) {
      syncCollider(*record);
    }
  }
  settleMovedColliders();
  syncedStamp = Transform::latestChangeStamp();
}

void PhysicsWorld::State::syncBody(BodyRecord& record, bool scanTransforms) {
  if (!record.inWorld) {
    return;
  }
  RigidBody& body = *record.body;
  btRigidBody& object = *record.object;
  const Transform& transform = body.transform();
  record.layer = body.sceneObject().layer();
  Vec3 movePosition;
  Quat moveRotation;
  bool moved = body.takePendingMove(movePosition, moveRotation);
  if (scanTransforms) {
    for (ColliderRecord* solid : record.solids) {
      std::uint64_t stamp = stampBelow(solid->collider->transform(), transform);
      if (stamp != solid->stamp) {
        btTransform child = record.comOffset.inverse() *
                            relativePose(solid->collider->transform(), transform) *
                            centerOffset(*solid->collider, solid->bakedScale);
        // Shifts the child within the existing compound. Centre of mass and inertia stay as they
        // were until the body is next rebuilt.
        record.compound->updateChildTransform(solid->childIndex, child);
        solid->stamp = stamp;
      }
    }
    if (transform.changeStamp() != record.stamp) {
      btTransform pose = objectPose(transform) * record.comOffset;
      object.setWorldTransform(pose);
      if (!body.isKinematic()) {
        // A teleport: the body keeps its velocity but does not sweep through the way there.
        object.setInterpolationWorldTransform(pose);
      }
      object.activate(true);
      // Bullet refreshes bounds only during a step, and a ray or box query may come before the
      // next one.
      world->updateSingleAabb(&object);
      record.stamp = transform.changeStamp();
    }
  }
  // Handled after the transform, so when both have changed the body ends up where the call asked
  // for it.
  if (moved) {
    btTransform pose(toBt(moveRotation), toBt(movePosition));
    pose = pose * record.comOffset;
    object.setWorldTransform(pose);
    // A kinematic body keeps its old interpolation transform, so the move turns into a velocity
    // with which it pushes what it meets.
    if (!body.isKinematic()) {
      object.setInterpolationWorldTransform(pose);
    }
    object.activate(true);
    world->updateSingleAabb(&object);
    // Tells writeBackBodies() that the transform does not know of this pose yet, which for a
    // kinematic body is the only case in which it is written.
    record.movedByCall = true;
  }
  // Triggers riding on the body follow it.
  btTransform objectFrame = object.getWorldTransform() * record.comOffset.inverse();
  // Placed from Bullet's pose of the body rather than from its transform, which lags behind when
  // the body was just moved by a call.
  for (ColliderRecord* trigger : record.triggers) {
    btTransform local = relativePose(trigger->collider->transform(), transform) *
                        centerOffset(*trigger->collider, trigger->bakedScale);
    trigger->object->setWorldTransform(objectFrame * local);
    world->updateSingleAabb(trigger->object.get());
  }
}

void PhysicsWorld::State::syncCollider(ColliderRecord& record) {
  const Transform& transform = record.collider->transform();
  record.layer = record.collider->sceneObject().layer();
  std::uint64_t stamp = transform.changeStamp();
  if (stamp == record.stamp || !record.object) {
    return;
  }
  record.stamp = stamp;
  btTransform pose = objectPose(transform) * centerOffset(*record.collider, record.bakedScale);
  // The step counter goes up after each step, so an equal value means that none has run since the
  // collider was added.
  if (!record.moving && record.addedAtStep == steps) {
    // Placed after it was made but before any step: not a move.
    record.object->setWorldTransform(pose);
    record.object->setInterpolationWorldTransform(pose);
    world->updateSingleAabb(record.object.get());
    return;
  }
  record.restingSteps = 0;
  if (!record.moving) {
    // Moved by game code: while it keeps moving it is a kinematic object.
    btTransform before = record.object->getWorldTransform();
    removeOwnObject(record);
    record.moving = true;
    ++movingColliders;
    addOwnObject(record);
    // The new object was made at the present transform. Putting it back to the old pose first
    // makes the move to the new one below count as motion, so it already pushes in this step.
    record.object->setWorldTransform(before);
    record.object->setInterpolationWorldTransform(before);
  }
  record.object->setWorldTransform(pose);
  world->updateSingleAabb(record.object.get());
}

void PhysicsWorld::State::settleMovedColliders() {
  // Counts the colliders now treated as moving, so the walk over the whole course is left out
  // while there are none.
  if (movingColliders == 0) {
    return;
  }
  movingColliders = 0;
  for (auto& record : colliders) {
    if (!record->moving || record->body) {
      continue;
    }
    // syncCollider() puts the count back to 0 when the collider moves. Moved in one sync, it
    // reaches 1 at the end of that same sync and 50 in the 49th after it, where it becomes static.
    if (++record->restingSteps < kRestingStepsBeforeStatic) {
      ++movingColliders;
      continue;
    }
    // Still for a while: static again, so it stops pairing with the rest of the course.
    btTransform pose = record->object->getWorldTransform();
    removeOwnObject(*record);
    record->moving = false;
    addOwnObject(*record);
    record->object->setWorldTransform(pose);
    record->object->setInterpolationWorldTransform(pose);
  }
}

void PhysicsWorld::State::writeBackBodies() {
  for (auto& record : bodies) {
    if (!record->inWorld) {
      continue;
    }
    btRigidBody& object = *record->object;
    bool kinematic = record->body->isKinematic();
    // A kinematic body follows its transform and is written only after a move by call, while a
    // sleeping dynamic body has not moved at all.
    if (kinematic ? !record->movedByCall : !object.isActive()) {
      continue;
    }
    record->movedByCall = false;
    // Takes the centre of mass offset out again, since the transform stands for the object's
    // origin.
    btTransform pose = object.getWorldTransform() * record->comOffset.inverse();
    Transform& transform = record->body->transform();
    transform.setPositionAndRotation(fromBt(pose.getOrigin()),
                                     fromBt(pose.getRotation()).normalized());
    // Taken as seen, or the next sync would treat the body's own motion as a teleport and set its
    // pose again.
    record->stamp = transform.changeStamp();
  }
  // Our own writes are not moves by game code.
  syncedStamp = Transform::latestChangeStamp();
  // The journal now lists the poses just written. They are taken out and left unused, so the next
  // sync finds only what changed afterwards.
  if (Transform::keepsJournal(this)) {
    Transform::takeJournal(changed);
  }
}

// --- lookups -----------------------------------------------------------------------------

BodyRecord* PhysicsWorld::State::bodyOf(const btCollisionObject* object) const {
  if (object->getUserIndex() == static_cast<int>(OwnerKind::body)) {
    return static_cast<BodyRecord*>(object->getUserPointer());
  }
  // For a collider's own object this is the body it rides on, and null when it stands alone.
  return static_cast<ColliderRecord*>(object->getUserPointer())->body;
}

ColliderRecord* PhysicsWorld::State::colliderOf(const btCollisionObject* object,
                                                int childIndex) const {
  if (object->getUserIndex() == static_cast<int>(OwnerKind::collider)) {
    return static_cast<ColliderRecord*>(object->getUserPointer());
  }
  auto* body = static_cast<BodyRecord*>(object->getUserPointer());
  if (body->solids.empty()) {
    return nullptr;
  }
  // An index that names no child falls back to the first solid, so the answer is still a collider
  // of the right body.
  if (childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) {
    childIndex = 0;
  }
  return body->solids[static_cast<std::size_t>(childIndex)];
}

int PhysicsWorld::State::layerOf(const btCollisionObject* object) const {
  if (object->getUserIndex() == static_cast<int>(OwnerKind::body)) {
    // A body answers with the layer of its own object, whatever the layers of its solids. Pairs
    // are filtered by this, while ray and box queries go by the layer of each collider.
    return static_cast<BodyRecord*>(object->getUserPointer())->layer;
  }
  return static_cast<ColliderRecord*>(object->getUserPointer())->layer;
}

bool PhysicsWorld::State::isTrigger(const btCollisionObject* object) const {
  // Triggers are never put into a compound, so a body's object cannot be one.
  return object->getUserIndex() == static_cast<int>(OwnerKind::collider) &&
         static_cast<ColliderRecord*>(object->getUserPointer())->trigger;
}

bool PhysicsWorld::State::isDynamic(const btCollisionObject* object) const {
  return object->getUserIndex() == static_cast<int>(OwnerKind::body) &&
         !static_cast<BodyRecord*>(object->getUserPointer())->body->isKinematic();
}

bool PhysicsWorld::State::pairAllowed(const btCollisionObject* a,
                                      const btCollisionObject* b) const {
  BodyRecord* bodyA = bodyOf(a);
  BodyRecord* bodyB = bodyOf(b);
  // A trigger usually overlaps the body that carries it, and such pairs end here. Two colliders
  // without a body do not match, as the first test asks for a body.
  if (bodyA && bodyA == bodyB) {
    return false;
  }
  bool triggerA = isTrigger(a);
  bool triggerB = isTrigger(b);
  if (triggerA && triggerB) {
    return false;
  }
  if (triggerA || triggerB) {
    // A trigger notices what moves: at least one side rides on a body or is moved by game code.
    auto mobile = [](const btCollisionObject* o, BodyRecord* body) {
      // A collider moved by game code carries the kinematic flag, so it no longer counts as static
      // and triggers take notice of it.
      return body || !o->isStaticObject();
    };
    if (!mobile(a, bodyA) && !mobile(b, bodyB)) {
      return false;
    }
  } else if (!isDynamic(a) && !isDynamic(b)) {
    // With no dynamic body on either side there is nothing the solver could push, so a moving
    // barrier against a wall makes no contact and sends no notifications.
    return false;
  }
  return layersCollide(layerOf(a), layerOf(b));
}

btRigidBody* bulletBody(const RigidBody& body) {
  BodyRecord* record = body.record();
  // Null also while a body waits for its rebuild, when its old object still exists but is out of
  // the world.
  return record && record->inWorld ? record->object.get() : nullptr;
}

}  // namespace platform
