#pragma once

// Private to platform/physics: the Bullet side of the physics world. Game code never includes
// this header; it sees only the components and Physics.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

namespace platform {

class Collider;
class RigidBody;
class WheelCollider;
class ContactTracker;

inline btVector3 toBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat fromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

// The pose of `of` in the rigid (unscaled) frame of `to`.
inline btTransform relativePose(const Transform& of, const Transform& to) {
  Quat inverse = to.rotation().inverse();
  Vec3 offset = inverse * (of.position() - to.position());
  return btTransform(toBt((inverse * of.rotation()).normalized()), toBt(offset));
}

// The newest change of `transform` and its ancestors below `top`: the pose relative to top.
inline std::uint64_t stampBelow(const Transform& transform, const Transform& top) {
  std::uint64_t stamp = 0;
  for (const Transform* t = &transform; t && t != &top; t = t->parent()) {
    stamp = std::max(stamp, t->ownChangeStamp());
  }
  return stamp;
}

inline constexpr std::uint64_t kNeverSynced = std::numeric_limits<std::uint64_t>::max();

struct BodyRecord;

// Which kind of our record a Bullet object's user pointer holds.
enum class OwnerKind : int { collider = 1, body = 2 };

struct ColliderRecord {
  Collider* collider = nullptr;
  std::uint32_t id = 0;  // creation order: contacts are delivered in a repeatable order
  BodyRecord* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  // Mesh colliders keep their triangles alive for Bullet.
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  // Static colliders and triggers have their own Bullet object; solid colliders of a body are
  // children of the body's compound.
  std::unique_ptr<btRigidBody> object;
  int childIndex = -1;
  // A static collider that game code moves becomes kinematic, so it pushes what it meets.
  bool moving = false;
  int restingSteps = 0;
  long addedAtStep = 0;
  bool trigger = false;
  // Its transform or one above it changed since the last sync.
  bool touched = false;
  int layer = 0;
  std::uint64_t stamp = kNeverSynced;
  Vec3 bakedScale = Vec3::one();
  float volume = 0;
};

struct BodyRecord {
  RigidBody* body = nullptr;
  std::uint32_t id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> object;
  std::vector<ColliderRecord*> solids;  // in compound child order
  std::vector<ColliderRecord*> triggers;
  std::vector<WheelCollider*> wheels;
  bool dirty = true;  // compound, mass or wheels must be rebuilt before the next step
  bool inWorld = false;
  bool movedByCall = false;  // a kinematic move to write to the transform after the step
  bool touched = false;      // it or one of its colliders changed since the last sync
  int layer = 0;
  std::uint64_t stamp = kNeverSynced;
  btTransform comOffset = btTransform::getIdentity();  // centre of mass in the object's frame
  btVector3 preStepVelocity{0, 0, 0};
  btVector3 preStepAngularVelocity{0, 0, 0};
};

// The collision filter groups we give Bullet's broadphase: static colliders never pair with
// each other, which keeps a course of hundreds of static colliders cheap.
enum FilterGroup : int {
  kDynamicGroup = 1,
  kStaticGroup = 2,
  kKinematicGroup = 4,
  kEveryGroup = kDynamicGroup | kStaticGroup | kKinematicGroup,
};

struct PhysicsWorld::State {
  explicit State(PhysicsWorld& owner);
  ~State();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<ContactTracker> contacts;

  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<WheelCollider*> wheels;
  // Own objects of colliders made kinematic: the moving ones and triggers riding on bodies.
  std::vector<btRigidBody*> kinematicColliders;
  std::uint32_t nextId = 1;
  std::uint32_t layerMatrix[32];
  long steps = 0;
  int movingColliders = 0;  // static colliders now moved as kinematic objects
  std::uint64_t syncedStamp = kNeverSynced;
  bool structureChanged = true;
  // The transforms changed since the last sync, from the transforms' journal, and the records
  // below them; empty and unused when another world keeps the journal.
  std::vector<Transform*> changed;
  std::vector<ColliderRecord*> touchedColliders;
  // How many records each object's colliders and bodies hold: most objects below a moving one
  // (a car's looks, lamps, effects) hold none and are passed over without a look at their
  // components.
  std::unordered_map<const SceneObject*, int> recordsOn;
  std::uint64_t readLayerChanges = ~0ull;
  float stepSeconds = 0.02f;

  // Records.
  ColliderRecord* add(Collider& collider);
  void remove(Collider& collider, bool notify);
  BodyRecord* add(RigidBody& body);
  void remove(RigidBody& body);
  // Teardown without notifications: the objects around may already be half gone.
  void forget(RigidBody& body);
  void add(WheelCollider& wheel);
  void remove(WheelCollider& wheel);
  BodyRecord* bodyFor(const Collider& collider) const;
  void countRecord(const SceneObject& object, int change);
  void attachToBody(ColliderRecord& record);

  // Bullet objects.
  void rebuildShape(ColliderRecord& record);
  void addOwnObject(ColliderRecord& record);
  void removeOwnObject(ColliderRecord& record);
  void rebuildBody(BodyRecord& record);
  void applyBodySettings(BodyRecord& record);
  void removeBodyObject(BodyRecord& record);

  // The step.
  void syncFromScene();
  // Looks at every record, or only at those below the transforms that changed.
  void syncEverything(bool scanTransforms);
  void syncChanged();
  void rebakeIfRescaled(ColliderRecord& record);
  void rebuildDirtyBodies();
  void markBelow(Transform& changed);
  void markRecordsOn(const SceneObject& object);
  void readLayers();
  void syncBody(BodyRecord& record, bool scanTransforms);
  void syncCollider(ColliderRecord& record);
  void writeBackBodies();
  void settleMovedColliders();
  void prepareQueries();

  bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  bool layersCollide(int a, int b) const { return (layerMatrix[a] >> b) & 1u; }
  // Our collider behind a Bullet object and its compound child (or triangle) index.
  ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex) const;
  int layerOf(const btCollisionObject* object) const;
  bool isTrigger(const btCollisionObject* object) const;
  bool isDynamic(const btCollisionObject* object) const;
  BodyRecord* bodyOf(const btCollisionObject* object) const;

  btTransform objectPose(const Transform& transform) const;
};

// Access for the rest of platform/physics.
PhysicsWorld::State& worldState();
btRigidBody* bulletBody(const RigidBody& body);

}  // namespace platform
