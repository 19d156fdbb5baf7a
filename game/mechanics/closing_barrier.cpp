/*
 * Runs the arm on two flags: wait holds it still, and Direction tells opening from closing. The
 * barrier point event starts StarTimer, which clears wait. From then on update turns the arm
 * through open() or close() until its z angle matches the target; that sets wait and starts
 * Switch, which flips Direction after the pause and clears wait. A car touched on the way down
 * flips Direction at once, without a pause.
 */
#include "game/mechanics/closing_barrier.h"

#include <cmath>
#include <cstdio>

#include "game/mechanics/barrier_point_events.h"
#include "game/mechanics/car_layer_contact.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace game {
namespace {

constexpr float kFullTurn = 360.0f;

// Whole degrees in 0..360, with 360 read as 0 so an arm landing exactly on 0 is not missed.
float wholeDegrees(float degrees) {
  // 359.6 rounds to 360 and becomes 0, the same as 0.3 does.
  return std::fmod(platform::mathf::roundHalfEven(degrees), kFullTurn);
}

bool sameWholeZ(platform::Quat a, platform::Quat b) {
  // Comparing whole degrees lets the arm count as arrived when it is a fraction of a degree short.
  return wholeDegrees(a.eulerAngles().z) == wholeDegrees(b.eulerAngles().z);
}

}  // namespace

void ClosingBarrier::describeFields(platform::FieldVisitor& fields) {
  fields("Speed", Speed);
}

void ClosingBarrier::awake() {
  InitialRotation = transform().rotation();
  platform::Vec3 closed = InitialRotation.eulerAngles();
  // Only z differs from the placed rotation, so the arm keeps its x and y angles as it opens.
  FinalROtation = platform::Quat::euler(closed.x, closed.y, kOpenAngle);
}

void ClosingBarrier::start() {
  BarrierPointEvents::CloseToBarrierNow.add(this, &ClosingBarrier::StartFunctioning);
}

void ClosingBarrier::onDestroy() {
  BarrierPointEvents::CloseToBarrierNow.remove(this, &ClosingBarrier::StartFunctioning);
}

void ClosingBarrier::StartFunctioning() {
  // Leaving the event here keeps a later barrier point from starting a second timer.
  BarrierPointEvents::CloseToBarrierNow.remove(this, &ClosingBarrier::StartFunctioning);
  startSequence(StarTimer());
}

platform::Sequence ClosingBarrier::StarTimer() {
  co_await platform::WaitSeconds(kStartDelaySeconds);
  wait = false;
}

platform::Sequence ClosingBarrier::Switch(float TimeDuration) {
  co_await platform::WaitSeconds(TimeDuration);
  Direction = !Direction;
  wait = false;
}

void ClosingBarrier::update() {
  if (wait) {
    return;
  }
  if (Direction) {
    open();
  } else {
    close();
  }
}

void ClosingBarrier::open() {
  platform::Log::info("GoingUP");
  platform::Transform& arm = transform();
  float maxTurn = Speed * platform::Time::deltaTime();
  platform::Quat next = platform::Quat::rotateTowards(arm.rotation(), FinalROtation, maxTurn);
  arm.setRotation(next);
  char numbers[64];
  // Both are quaternion components, not degrees.
  std::snprintf(numbers, sizeof numbers, "%g %g", static_cast<double>(next.z),
                static_cast<double>(std::round(FinalROtation.z)));
  platform::Log::info(numbers);
  if (sameWholeZ(next, FinalROtation)) {
    platform::Log::info("Changing Direction To DOwn");
    // Set before the sequence starts, so the next update cannot start a second Switch.
    wait = true;
    startSequence(Switch(kOpenSeconds));
  }
}

void ClosingBarrier::close() {
  platform::Log::info("GoingDown");
  platform::Transform& arm = transform();
  float maxTurn = Speed * platform::Time::deltaTime();
  platform::Quat next = platform::Quat::rotateTowards(arm.rotation(), InitialRotation, maxTurn);
  arm.setRotation(next);
  if (sameWholeZ(next, InitialRotation)) {
    platform::Log::info("Changing Direction To Up");
    wait = true;
    startSequence(Switch(kClosedSeconds));
  }
}

// Only an arm on its way down gives way; it opens again from where it is.
void ClosingBarrier::onCollisionEnter(const platform::Collision& collision) {
  // While wait is set a Switch may be pending, and it would flip back any Direction set here.
  if (!isOnLayer(collision, kCarLayer) || Direction || wait) {
    return;
  }
  setArmColliderEnabled(false);
  Direction = true;
  startSequence(ReEnableCollider());
}

platform::Sequence ClosingBarrier::ReEnableCollider() {
  co_await platform::WaitSeconds(kColliderPauseSeconds);
  setArmColliderEnabled(true);
}

void ClosingBarrier::setArmColliderEnabled(bool enabled) {
  if (auto* collider = sceneObject().getComponentInChildren<platform::Collider>()) {
    collider->setEnabled(enabled);
  }
}

}  // namespace game
