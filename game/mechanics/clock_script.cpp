/*
 * Waits hidden for the barrier clock event, then shows the object, turns it in update and hides it
 * again when CountDownStart ends.
 */
#include "game/mechanics/clock_script.h"

#include "game/mechanics/barrier_point_events.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace game {

void ClockScript::describeFields(platform::FieldVisitor& fields) {
  fields("RotateSpeed", RotateSpeed);
}

void ClockScript::start() {
  BarrierPointEvents::ClockStartNow.add(this, &ClockScript::SetUpClock);
  sceneObject().setActive(false);
}

void ClockScript::onDestroy() {
  // The event is static and outlives this object, so the handler must not stay registered.
  BarrierPointEvents::ClockStartNow.remove(this, &ClockScript::SetUpClock);
}

void ClockScript::SetUpClock() {
  BarrierPointEvents::ClockStartNow.remove(this, &ClockScript::SetUpClock);
  sceneObject().setActive(true);
  RotateNow = true;
  startSequence(CountDownStart());
}

platform::Sequence ClockScript::CountDownStart() {
  // Three waits of 1 s match ClosingBarrier::kStartDelaySeconds; change them together.
  for (int second = 0; second < kShownSeconds; ++second) {
    co_await platform::WaitSeconds(kWaitSeconds);
  }
  sceneObject().setActive(false);
}

void ClockScript::update() {
  if (!RotateNow) {
    return;
  }
  platform::Log::info("Start Rotating Now");
  // At the default speed of 8 the clock turns about 24 degrees while shown.
  transform().rotate(platform::Vec3{0, 0, RotateSpeed * platform::Time::deltaTime()},
                     platform::Space::self);
}

}  // namespace game
