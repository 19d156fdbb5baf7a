/*
 * Finds the ground under each wheel of one body, works out the suspension's push and the tyre's
 * grip, and changes the body's velocity to match before Bullet steps. solveWheels fills one
 * WheelRow per wheel, solveRows iterates over the rows against a BodyView, a private copy of the
 * body's velocities, and only the resulting change is written back. Spin, slip and the hold anchor
 * survive between steps in each wheel's Dynamics, so one step's slip sets the next step's grip.
 * The spring force counts on the sprung masses that computeSprungMasses stored earlier.
 */
#include "platform/physics/wheel_solver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace platform {
namespace {

// Gauss-Seidel passes over the wheels of one body: enough for four wheels to agree.
constexpr int kSolverIterations = 8;
// Slip ratios are taken against at least this speed, so a wheel at rest has a finite slip.
constexpr float kSlipSpeedFloor = 0.5f;
// Below this contact speed for this long, with the brake on or no motor torque, a wheel holds.
constexpr float kStillSpeed = 0.1f;
constexpr float kStillSeconds = 0.1f;
// Rolling resistance as a share of the load, while the wheel is neither driven nor braked and
// rolls slower than kRollingResistanceSpeed: it brings a coasting car to rest without changing
// what motor and brake torques do at speed.
constexpr float kRollingResistance = 0.01f;
constexpr float kRollingResistanceSpeed = 1.0f;
// Share of a held wheel's drift from where it stopped that is taken back each step.
constexpr float kHoldCorrection = 0.2f;
// Metres of drift beyond which a held wheel takes its present place as the new anchor instead of
// being pulled back.
constexpr float kHoldReach = 0.05f;
// Contacts whose normal leans further from the body's up than this are walls, not ground.
constexpr float kGroundMinimumUp = 0.4f;
// These floors keep a zero radius or zero suspension distance from producing an empty sphere or a
// sweep of no length.
constexpr float kSmallestRadius = 0.01f;
constexpr float kSmallestTravel = 0.001f;

struct GroundSweep final : btCollisionWorld::ClosestConvexResultCallback {
  GroundSweep(const PhysicsWorld::State& s, const BodyRecord& own, const btVector3& from,
              const btVector3& to, const btVector3& bodyUp)
      : ClosestConvexResultCallback(from, to), state(s), self(own), up(bodyUp) {}

  // Replaces Bullet's own group and mask test, so everything a wheel must ignore has to be refused
  // here: its own body, triggers, and layers that the body's layer does not collide with.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return state.bodyOf(object) != &self && !state.isTrigger(object) &&
           state.layersCollide(self.layer, state.layerOf(object));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Returning the fraction unchanged leaves a wall unrecorded and does not shorten the sweep, so
    // ground further down can still be found behind it.
    if (normal.dot(up) < kGroundMinimumUp) {
      return m_closestHitFraction;
    }
    // For a compound shape Bullet passes the child's index in m_triangleIndex; findGround needs it
    // to name the collider that was hit. A hit without shape info counts as child 0.
    child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  const PhysicsWorld::State& state;
  const BodyRecord& self;
  btVector3 up;
  int child = 0;
};

// The fallback probe, with the same filter as the sweep. It does not refuse steep surfaces itself:
// findGround checks the slope of the closest hit afterwards.
struct GroundRay final : btCollisionWorld::ClosestRayResultCallback {
  GroundRay(const PhysicsWorld::State& s, const BodyRecord& own, const btVector3& from,
            const btVector3& to)
      : ClosestRayResultCallback(from, to), state(s), self(own) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return state.bodyOf(object) != &self && !state.isTrigger(object) &&
           state.layersCollide(self.layer, state.layerOf(object));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  const PhysicsWorld::State& state;
  const BodyRecord& self;
  int child = 0;
};

// One wheel's share of the solve.
struct WheelRow {
  // The vectors without an initialiser hold no value until findGround and solveWheels fill them,
  // and for a wheel in the air most never are, so test grounded before reading them.
  WheelCollider* wheel = nullptr;
  bool grounded = false;
  btVector3 mount;
  float travel = 0;  // distance from the mount to the wheel centre
  btVector3 contact;
  btVector3 arm;  // from the centre of mass to where the forces act
  btVector3 normal;
  btVector3 forward;
  btVector3 side;
  btVector3 groundVelocity{0, 0, 0};
  btRigidBody* ground = nullptr;
  ColliderRecord* groundCollider = nullptr;
  float load = 0;
  float radius = 0;
  float inertia = 0;
  float spin = 0;
  bool holding = false;
  // The limits are impulses for the whole step, already multiplied by its length: the brake's in
  // N·m·s, the tyre's in N·s. The impulses below accumulate over the passes and stay within them.
  float brakeLimit = 0;
  float forwardLimit = 0;
  float sideLimit = 0;
  float forwardMass = 0;  // inverse of the row's effective mass, body part only
  float sideMass = 0;
  float forwardBias = 0;  // speeds that take a held wheel back to where it stopped
  float sideBias = 0;
  float forwardImpulse = 0;
  float sideImpulse = 0;
  float brakeImpulse = 0;
};

// A working copy of the body's motion, so the passes can change velocities without touching the
// Bullet object. The inertia is in world axes, and each arm is a world-space offset from the
// centre of mass.
struct BodyView {
  float inverseMass;
  btVector3 linearFactor;
  btVector3 angularFactor;
  btMatrix3x3 inverseInertia;
  btVector3 velocity;
  btVector3 angularVelocity;

  // How much the velocity along `direction` at `arm` changes per unit impulse.
  float response(const btVector3& direction, const btVector3& arm) const {
    // An impulse through the centre of mass only moves the body, giving 0.001 for 1000 kg; one off
    // centre also turns it, which adds to the speed at the arm. The factors drop locked axes.
    btVector3 turn = arm.cross(direction);
    return inverseMass * (direction * linearFactor).dot(direction) +
           turn.dot(angularFactor * (inverseInertia * turn));
  }
  void apply(const btVector3& impulse, const btVector3& arm) {
    velocity += impulse * linearFactor * inverseMass;
    angularVelocity += angularFactor * (inverseInertia * arm.cross(impulse));
  }
  btVector3 pointVelocity(const btVector3& arm) const {
    return velocity + angularVelocity.cross(arm);
  }
};

// The vector is kept between calls so its memory is reused. All bodies share it, so two
// solveWheels calls must not overlap.
std::vector<WheelRow>& rowStorage() {
  static std::vector<WheelRow> rows;
  return rows;
}

Vec3 mountInBody(const WheelCollider& wheel, const BodyRecord& record) {
  const Transform& body = record.body->transform();
  const Transform& own = wheel.transform();
  Vec3 world = own.transformPoint(wheel.center);
  // Undoes only the body's position and rotation, not its scale, so the result stays in
  // world-sized metres. Bullet's pose sits at the centre of mass, hence the offset taken off
  // below.
  Vec3 local = body.rotation().inverse() * (world - body.position());
  return local - fromBt(record.comOffset.getOrigin());
}

void findGround(PhysicsWorld::State& world, const BodyRecord& record, WheelRow& row,
                const btVector3& up) {
  WheelCollider& wheel = *row.wheel;
  float travel = std::max(wheel.suspensionDistance, kSmallestTravel);
  btVector3 down = -up;
  btVector3 end = row.mount + down * travel;
  btSphereShape sphere(row.radius);
  GroundSweep sweep(world, record, row.mount, end, up);
  world.world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), row.mount),
                               btTransform(btQuaternion::getIdentity(), end), sweep);
  const btCollisionObject* hitObject = nullptr;
  int child = 0;
  if (sweep.hasHit()) {
    // The fraction is of the sphere centre's path, so it gives the wheel centre directly: a hit at
    // 0.5 of 0.3 m of travel puts it 0.15 m below the mount.
    row.travel = sweep.m_closestHitFraction * travel;
    row.contact = sweep.m_hitPointWorld;
    row.normal = sweep.m_hitNormalWorld.normalized();
    hitObject = sweep.m_hitCollisionObject;
    child = sweep.child;
  } else {
    // A sweep that starts inside the ground finds nothing: a ray still does.
    btVector3 rayEnd = row.mount + down * (travel + row.radius);
    GroundRay ray(world, record, row.mount, rayEnd);
    world.world->rayTest(row.mount, rayEnd, ray);
    // Only the closest hit is known here, so a steep one means no ground. The wheel then hangs at
    // full travel.
    if (!ray.hasHit() || ray.m_hitNormalWorld.dot(up) < kGroundMinimumUp) {
      row.grounded = false;
      row.travel = travel;
      return;
    }
    // The ray runs to the ground itself, one radius past the wheel centre. With 0.3 m of travel
    // and a 0.5 m radius it is 0.8 m long: a hit at 0.75 gives 0.6 - 0.5 = 0.1 m, and one at 0.5
    // would give -0.1 m, held at 0, fully compressed.
    row.travel = std::max(0.0f, ray.m_closestHitFraction * (travel + row.radius) - row.radius);
    row.contact = ray.m_hitPointWorld;
    row.normal = ray.m_hitNormalWorld.normalized();
    hitObject = ray.m_collisionObject;
    child = ray.child;
  }
  row.grounded = true;
  row.groundCollider = world.colliderOf(hitObject, child);
  const btRigidBody* ground = btRigidBody::upcast(hitObject);
  if (ground) {
    // The tyre grips relative to the ground's own motion, so a car can stand on a moving platform.
    // Bullet wants the point as an offset from the ground's centre of mass.
    row.groundVelocity =
        ground->getVelocityInLocalPoint(row.contact - ground->getCenterOfMassPosition());
    // Static and kinematic ground lends its velocity but takes no push back; only a dynamic body
    // is kept for the reaction in solveWheels.
    if (!ground->isStaticOrKinematicObject()) {
      row.ground = const_cast<btRigidBody*>(ground);
    }
  }
}

// The brake pulls the wheel's spin towards zero, never past it.
void brakeRow(WheelRow& row) {
  // The total brake impulse that would stop the wheel, counting what was already given this step.
  // With spin 10, inertia 2.5 and a limit of 5, the first call wants -25, gets -5 and leaves spin
  // 8; a second call wants -25 again and changes nothing, so repeated calls never exceed one
  // step's brake.
  float wanted = row.brakeImpulse - row.spin * row.inertia;
  if (std::fabs(wanted) <= row.brakeLimit) {
    row.brakeImpulse = wanted;
    row.spin = 0;
    return;
  }
  float total = std::clamp(wanted, -row.brakeLimit, row.brakeLimit);
  row.spin += (total - row.brakeImpulse) / row.inertia;
  row.brakeImpulse = total;
}

// Each row corrects its own contact speed, which disturbs the others, so the passes repeat until
// they roughly agree. Limits are applied to the accumulated impulse, not to each change, so a
// later pass can take back what an earlier one gave.
void solveRows(std::vector<WheelRow>& rows, BodyView& body) {
  for (int pass = 0; pass < kSolverIterations; ++pass) {
    for (WheelRow& row : rows) {
      if (!row.grounded) {
        continue;
      }
      // The brake goes before the tyre, so the tyre reacts to the braked spin. A holding wheel has
      // no spin to brake.
      if (!row.holding && row.brakeLimit > 0) {
        brakeRow(row);
      }
      // Along the tyre: the contact moves at the wheel's rolling speed (zero while holding).
      btVector3 velocity = body.pointVelocity(row.arm) - row.groundVelocity;
      float rolling = row.holding ? 0.0f : row.spin * row.radius;
      float error = velocity.dot(row.forward) - rolling + row.forwardBias;
      // An impulse at a rolling contact changes both the body's speed and the wheel's spin, so
      // both add to the response. A held wheel is locked, and only the body gives way.
      float mass = row.forwardMass + (row.holding ? 0.0f : row.radius * row.radius / row.inertia);
      float total =
          std::clamp(row.forwardImpulse - error / mass, -row.forwardLimit, row.forwardLimit);
      float delta = total - row.forwardImpulse;
      row.forwardImpulse = total;
      body.apply(row.forward * delta, row.arm);
      if (!row.holding) {
        // What pushes the body forward slows the wheel: 2 N·s at a radius of 0.5 m and inertia 2.5
        // takes 0.4 rad/s off the spin.
        row.spin -= delta * row.radius / row.inertia;
      }
      // Across the tyre: no sideways sliding.
      velocity = body.pointVelocity(row.arm) - row.groundVelocity;
      // Uses the velocity read again after the forward impulse, which may have turned the body.
      total = std::clamp(row.sideImpulse - (velocity.dot(row.side) + row.sideBias) / row.sideMass,
                         -row.sideLimit, row.sideLimit);
      body.apply(row.side * (total - row.sideImpulse), row.arm);
      row.sideImpulse = total;
      // Both directions share one grip: scale them down together when it is exceeded.
      if (row.forwardLimit > 0 && row.sideLimit > 0) {
        // Shares of each limit, combined as an ellipse. Both at their full limit give a demand of
        // 2, so each is scaled to about 0.71 of it. The outer check keeps a wheel without load or
        // grip from dividing by zero.
        float f = row.forwardImpulse / row.forwardLimit;
        float s = row.sideImpulse / row.sideLimit;
        float demand = f * f + s * s;
        if (demand > 1) {
          float scale = 1.0f / std::sqrt(demand);
          float forwardDelta = row.forwardImpulse * (scale - 1);
          float sideDelta = row.sideImpulse * (scale - 1);
          // The excess is taken back from the body and the spin as well as from the totals;
          // otherwise the next pass would start from velocities that do not match the impulses.
          body.apply(row.forward * forwardDelta + row.side * sideDelta, row.arm);
          if (!row.holding) {
            row.spin -= forwardDelta * row.radius / row.inertia;
          }
          row.forwardImpulse += forwardDelta;
          row.sideImpulse += sideDelta;
        }
      }
    }
  }
  // The last word is the brake's, so a locked wheel ends the step at rest.
  for (WheelRow& row : rows) {
    if (row.grounded && !row.holding && row.brakeLimit > 0) {
      brakeRow(row);
    }
  }
}

// Without ground only the wheel's inertia resists. At 100 N·m and a 0.02 s step the brake has 2
// N·m·s: with inertia 2.5 it stops a spin of 0.5 outright and takes 0.8 off a spin of 10.
void brakeInAir(WheelRow& row, float h) {
  float brake = row.wheel->brakeTorque() * h;
  if (brake >= row.inertia * std::fabs(row.spin)) {
    row.spin = 0;
  } else {
    row.spin -= std::copysign(brake / row.inertia, row.spin);
  }
}

}  // namespace

// Needs h above zero, since the hold correction divides by it. A sleeping or kinematic body is not
// pushed, but its wheels still look for ground and update their outputs.
void solveWheels(PhysicsWorld::State& world, BodyRecord& record, float h) {
  btRigidBody& object = *record.object;
  RigidBody& rigidBody = *record.body;
  bool kinematic = rigidBody.isKinematic();
  bool inputChanged = false;
  for (WheelCollider* wheel : record.wheels) {
    // The call stands before the || so that it runs for each wheel; the other way round, the first
    // changed wheel would leave later flags set.
    inputChanged = wheel->takeInputChanged() || inputChanged;
  }
  // Bullet would leave a sleeping car asleep, so a new throttle, brake or steering input has to
  // wake it.
  if (inputChanged && !kinematic) {
    object.activate(true);
  }
  bool driven = object.isActive() && !kinematic;

  const btTransform& pose = object.getWorldTransform();
  btVector3 up = pose.getBasis().getColumn(1);
  btVector3 bodyForward = pose.getBasis().getColumn(2);
  btVector3 centre = pose.getOrigin();
  BodyView body{object.getInvMass(),
                object.getLinearFactor(),
                object.getAngularFactor(),
                object.getInvInertiaTensorWorld(),
                {},
                {}};
  btVector3 startVelocity = object.getLinearVelocity();
  btVector3 startAngular = object.getAngularVelocity();
  // Gravity and other forces of this step are added by the solver after us: aim at the
  // velocity they will leave, so a held car does not creep.
  btVector3 predicted = startVelocity + object.getTotalForce() * body.inverseMass * h;
  // Torque gets the same look ahead as force. The starting velocities are kept apart because only
  // the difference from the prediction is written back.
  btVector3 predictedAngular = startAngular + body.inverseInertia * object.getTotalTorque() * h;
  body.velocity = predicted;
  body.angularVelocity = predictedAngular;

  std::vector<WheelRow>& rows = rowStorage();
  rows.clear();
  const Transform& bodyTransform = rigidBody.transform();
  for (WheelCollider* wheel : record.wheels) {
    WheelCollider::Dynamics& state = wheel->dynamics();
    std::uint64_t stamp = stampBelow(wheel->transform(), bodyTransform);
    // The mount is measured again only when the stamp of the transforms between wheel and body
    // differs from the last one.
    if (stamp != state.mountStamp) {
      state.mountLocal = mountInBody(*wheel, record);
      state.mountStamp = stamp;
    }
    WheelRow& row = rows.emplace_back();
    row.wheel = wheel;
    row.radius = std::max(wheel->radius, kSmallestRadius);
    // A solid disc, half of mass times radius squared: 20 kg at 0.5 m gives 2.5. The floor keeps
    // the divisions by inertia finite for a wheel without mass.
    row.inertia = std::max(0.5f * wheel->mass * row.radius * row.radius, 1e-4f);
    row.spin = state.spin;
    row.mount = pose * toBt(state.mountLocal);
    findGround(world, record, row, up);

    float motor = wheel->motorTorque();
    float brake = std::max(wheel->brakeTorque(), 0.0f);
    row.spin += h * motor / row.inertia;
    // The share lost is capped at 1, so strong damping stops the wheel but cannot reverse it. At a
    // rate of 0.25, a 0.02 s step and inertia 2.5 it is 0.002 of the spin.
    row.spin -= row.spin * std::min(1.0f, wheel->wheelDampingRate * h / row.inertia);
    if (std::fabs(motor) > brake) {
      state.holding = false;
    }
    // A wheel in the air forgets its hold and its still time, so after landing it must stand still
    // for the full time again.
    if (!row.grounded) {
      state.holding = false;
      state.stillSeconds = 0;
      brakeInAir(row, h);
      continue;
    }

    float travel = std::max(wheel->suspensionDistance, kSmallestTravel);
    float compression = travel - row.travel;
    // The spring's speed before this step's gravity: at rest it is zero.
    btVector3 mountVelocity =
        startVelocity + startAngular.cross(row.mount - centre) - row.groundVelocity;
    float compressionSpeed = mountVelocity.dot(-up);
    // The sprung weight is carried outright and the spring acts only on the distance from the
    // target, so the body rests at targetPosition whatever the spring's stiffness. With 0.3 m of
    // travel and a target of 0.5 that is 0.15 m of compression; each further centimetre adds 350 N
    // at a spring of 35000.
    float force = wheel->sprungMass() * kGravity +
                  wheel->spring * (compression - wheel->targetPosition * travel) +
                  wheel->damper * compressionSpeed;
    // The suspension can only push: a wheel extending quickly must not pull the body down.
    row.load = std::max(force, 0.0f);
    btVector3 point = row.contact + up * wheel->forceAppPointDistance;
    row.arm = point - centre;
    if (driven) {
      // Applied before the tyre rows are solved, so the tyres see the velocity the suspension
      // leaves behind.
      body.apply(row.normal * (row.load * h), row.arm);
    }

    btVector3 steered = quatRotate(btQuaternion(up, wheel->steerAngle() * kDegToRad), bodyForward);
    // Laid into the ground plane, so that tyre forces have no part along the normal, which belongs
    // to the suspension.
    row.forward = (steered - row.normal * steered.dot(row.normal)).normalized();
    row.side = row.normal.cross(row.forward);
    row.holding = state.holding;
    if (row.holding) {
      row.spin = 0;
      btVector3 drift = point - toBt(state.holdAnchor);
      if (drift.length() > kHoldReach) {
        state.holdAnchor = fromBt(point);
        drift.setZero();
      }
      // The row drives speed plus bias to zero, so the wheel moves against its drift: 0.01 m at a
      // 0.02 s step asks for 0.2 * 0.01 / 0.02 = 0.1 m/s back.
      row.forwardBias = kHoldCorrection * drift.dot(row.forward) / h;
      row.sideBias = kHoldCorrection * drift.dot(row.side) / h;
    }
    const WheelFrictionCurve& forwardCurve = wheel->forwardFriction;
    const WheelFrictionCurve& sideCurve = wheel->sidewaysFriction;
    // This step's slip is known only after the solve, so a rolling wheel uses the last one's. A
    // held wheel gets the peak regardless of slip.
    float forwardGrip = row.holding ? forwardCurve.extremumValue * forwardCurve.stiffness
                                    : forwardCurve.limit(state.slipForward);
    float sideGrip = row.holding ? sideCurve.extremumValue * sideCurve.stiffness
                                 : sideCurve.limit(state.slipSideways);
    row.forwardLimit = forwardGrip * row.load * h;
    row.sideLimit = sideGrip * row.load * h;
    bool coasting =
        motor == 0 && brake == 0 && std::fabs(row.spin * row.radius) < kRollingResistanceSpeed;
    // Coasting counts as a slight brake: a load of 2500 N at a 0.5 m radius gives 0.01 * 2500 *
    // 0.5 = 12.5 N·m.
    row.brakeLimit = h * (brake + (coasting ? kRollingResistance * row.load * row.radius : 0));
    // The floor keeps solveRows from dividing by zero when the body cannot move in that direction.
    row.forwardMass = std::max(body.response(row.forward, row.arm), 1e-9f);
    row.sideMass = std::max(body.response(row.side, row.arm), 1e-9f);
  }

  if (driven) {
    solveRows(rows, body);
    // Bullet has yet to add this step's forces, so writing the solved velocity itself would count
    // gravity twice.
    object.setLinearVelocity(startVelocity + (body.velocity - predicted));
    object.setAngularVelocity(startAngular + (body.angularVelocity - predictedAngular));
    for (const WheelRow& row : rows) {
      // Dynamic ground gets the opposite of all three impulses at the same point, and is woken so
      // that it responds.
      if (row.grounded && row.ground) {
        btVector3 impulse = row.normal * (row.load * h) + row.forward * row.forwardImpulse +
                            row.side * row.sideImpulse;
        row.ground->applyImpulse(-impulse,
                                 row.arm + centre - row.ground->getCenterOfMassPosition());
        row.ground->activate(true);
      }
    }
  }

  for (WheelRow& row : rows) {
    WheelCollider& wheel = *row.wheel;
    WheelCollider::Dynamics& state = wheel.dynamics();
    WheelHit hit;
    if (row.grounded) {
      btVector3 velocity = body.pointVelocity(row.arm) - row.groundVelocity;
      float along = velocity.dot(row.forward);
      float across = velocity.dot(row.side);
      // Rolling at 11 m/s over ground passing at 10 gives a slip of -0.1. At rest the floor of 0.5
      // m/s stands in, so a rolling speed of 1 gives -2 instead of a division by zero.
      float reference = std::max(std::fabs(along), kSlipSpeedFloor);
      hit.point = fromBt(row.contact);
      hit.normal = fromBt(row.normal);
      hit.forwardDir = fromBt(row.forward);
      hit.sidewaysDir = fromBt(row.side);
      hit.force = row.load;
      hit.forwardSlip = (along - row.spin * row.radius) / reference;
      hit.sidewaysSlip = std::atan(across / reference);
      hit.collider = row.groundCollider ? row.groundCollider->collider : nullptr;
      state.slipForward = hit.forwardSlip;
      state.slipSideways = hit.sidewaysSlip;
      bool still = std::fabs(along) < kStillSpeed && std::fabs(across) < kStillSpeed;
      bool restful = wheel.brakeTorque() > 0 || wheel.motorTorque() == 0;
      state.stillSeconds = still && restful ? state.stillSeconds + h : 0.0f;
      if (state.stillSeconds >= kStillSeconds && restful && !state.holding) {
        state.holding = true;
        // The point where the forces act, not the contact, because the drift above is measured
        // from that same point.
        state.holdAnchor = fromBt(row.arm + centre);
      }
      // Something stronger than the hold (a push, a crash) has set the car moving.
      if (!still) {
        state.holding = false;
      }
      if (state.holding) {
        row.spin = 0;
      }
    }
    wheel.setGround(row.grounded, hit);
    state.spin = row.spin;
    // Measured with the same floor on travel as in the solve, so a wheel hanging at full travel
    // reads exactly zero.
    state.compression = std::max(wheel.suspensionDistance, kSmallestTravel) - row.travel;
    state.rollAngle = std::fmod(state.rollAngle + row.spin * h * kRadToDeg, 360.0f);
    state.travel = row.travel;
    state.poseValid = true;
  }
}

// Starts from even shares and adds the smallest correction, linear in x and z, that keeps the sum
// and cancels the moments about the centre of mass. For 1000 kg on four wheels, two 1 m ahead and
// two 1.5 m behind, the front ones get 300 kg each and the rear ones 200. Results are stored, so
// changed mounts or mass count only after another call.
void computeSprungMasses(BodyRecord& record) {
  std::size_t count = record.wheels.size();
  if (count == 0) {
    return;
  }
  float mass = record.body->mass();
  float even = mass / static_cast<float>(count);
  // The loads closest to an even share that balance about the centre of mass.
  float sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
  std::vector<Vec3> mounts;
  for (WheelCollider* wheel : record.wheels) {
    Vec3 p = mountInBody(*wheel, record);
    mounts.push_back(p);
    sx += p.x;
    sz += p.z;
    sxx += p.x * p.x;
    szz += p.z * p.z;
    sxz += p.x * p.z;
  }
  btMatrix3x3 normal(static_cast<float>(count), sx, sz, sx, sxx, sxz, sz, sxz, szz);
  std::vector<float> shares(count, even);
  // Fewer than three wheels, or mounts all on one line, leave the system without a single
  // solution; the even shares then stand.
  if (std::fabs(normal.determinant()) > 1e-6f) {
    btVector3 residual(0, -even * sx, -even * sz);
    btVector3 lambda = normal.inverse() * residual;
    float total = 0;
    for (std::size_t i = 0; i < count; ++i) {
      // A wheel cannot carry negative mass. Cutting a share off at zero raises the sum, so the
      // shares are scaled back to the body's mass afterwards.
      shares[i] =
          std::max(0.0f, even + lambda.x() + lambda.y() * mounts[i].x + lambda.z() * mounts[i].z);
      total += shares[i];
    }
    for (float& share : shares) {
      share = total > 0 ? share * mass / total : even;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    record.wheels[i]->setSprungMass(shares[i]);
  }
}

}  // namespace platform
