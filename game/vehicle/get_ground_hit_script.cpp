/*
 * Each frame ground contact drops the watch or a wheel in the air starts one, and the deadline
 * check then decides. The verdict goes out through the class-wide Stuck flag, so a single wheel is
 * enough to set it.
 */
#include "game/vehicle/get_ground_hit_script.h"

#include "game/state/custom_player_prefs.h"
#include "game/state/level_controls.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/store/progress.h"

namespace game {
namespace {

constexpr double kClockTolerance = 1e-9;
constexpr int kHintSeen = 1;

}  // namespace

void GetGroundHitScript::describeFields(platform::FieldVisitor& fields) {
  fields("FellTutorial", FellTutorial);
}

void GetGroundHitScript::start() {
  Pause = false;
  Stuck = false;
  WC = getComponent<platform::WheelCollider>();
}

void GetGroundHitScript::onDisable() {
  watching_ = false;
}

void GetGroundHitScript::update() {
  if (!Pause && WC) {
    platform::WheelHit hit;
    if (WC->getGroundHit(hit) && hit.collider) {
      incontact = true;
      touchedGround(hit.collider->sceneObject());
      // Dropped before checkDeadline runs, so a wheel that lands on the very frame its watch falls
      // due does not count as stuck.
      watching_ = false;
    } else {
      platform::Log::info("NULL COLLIDER");
      incontact = false;
      CheckNoCollision();
    }
  }
  // A watch started before a pause keeps counting through it.
  checkDeadline();
}

void GetGroundHitScript::touchedGround(const platform::SceneObject& ground) {
  const CarController* car = CC.get().get();
  // Reached on every frame of contact, so the stored key is what keeps the hint to one showing.
  if (!ground.compareTag(kFloorTag) || !car || car->AllowedToTouchGround ||
      platform::Progress::hasKey(keys::kFallTutorial)) {
    return;
  }
  if (FellTutorial) {
    FellTutorial->setActive(true);
  }
  platform::Progress::setInt(keys::kFallTutorial, kHintSeen);
}

void GetGroundHitScript::CheckNoCollision() {
  if (LevelControls::gameOver || watching_) {
    return;
  }
  watching_ = true;
  // First airborne at game time 12.0 gives a deadline of 22.0; later airborne frames return above
  // and do not push it back.
  stuckAt_ = engine().time().time + kStuckSeconds;
}

void GetGroundHitScript::checkDeadline() {
  if (!watching_ || engine().time().time + kClockTolerance < stuckAt_) {
    return;
  }
  watching_ = false;
  if (!incontact) {
    platform::Log::info("Detected Off Wheel");
    Stuck = true;
  }
}

}  // namespace game
