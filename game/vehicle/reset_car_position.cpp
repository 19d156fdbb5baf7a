/*
 * Moves a fallen car back onto the course. At level start the tagged reset points are gathered in
 * ZeroPoint. ResetToPredefined then raises GetGroundHitScript::Pause, freezes the body, picks a
 * target and hands it to the ScreenFade sequence, which moves the car and lifts freeze and pause
 * in two timed steps. PreviousPoint carries the last target over to the next reset.
 */
#include "game/vehicle/reset_car_position.h"

#include "game/mechanics/respawn_allowed.h"
#include "game/state/custom_player_prefs.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component_registry.h"
#include "platform/store/progress.h"

namespace game {

void ResetCarPosition::describeFields(platform::FieldVisitor& fields) {
  fields("ScrenFadePanel", ScrenFadePanel);
  fields("RecoverButton", RecoverButton);
}

void ResetCarPosition::describeOperations(platform::ComponentTypeBuilder<ResetCarPosition>& type) {
  type.operation("ResetToPredefined", &ResetCarPosition::ResetToPredefined);
}

// Runs after the level's layout is active, so its reset points are found.
void ResetCarPosition::start() {
  PreviousPoint = nullptr;
  StartCarObject = &engine().createObject(std::string(kStartPoseName));
  ZeroPoint.clear();
  for (platform::SceneObject* point : engine().findObjectsWithTag(kResetPointTag)) {
    ZeroPoint.emplace_back(point);
  }
  if (ZeroPoint.empty()) {
    platform::setActive(RecoverButton, false);
    sceneObject().setActive(false);
  }
}

void ResetCarPosition::MakeFellTutorialTrue() {
  if (!platform::Progress::hasKey(keys::kFallTutorial)) {
    platform::Progress::setInt(keys::kFallTutorial, 1);
  }
}

float ResetCarPosition::CalculateDistance(const platform::SceneObject& D) const {
  return platform::Vec3::distance(CurrentCar->position(), D.transform().position());
}

void ResetCarPosition::ResetToPredefined() {
  // Comes before the early return, so the hint is recorded even when no car is set.
  MakeFellTutorialTrue();
  if (ZeroPoint.empty() || !CurrentCar) {
    return;
  }
  GetGroundHitScript::Pause = true;
  if (RB) {
    RB->setConstraints(platform::RigidbodyConstraints::freezeAll);
  }
  platform::SceneObject* target = chooseTarget();
  if (target) {
    startSequence(ScreenFade(target));
  }
}

// On equal distances the point earlier in the list wins. A reset point destroyed since the
// level started is passed over.
platform::SceneObject* ResetCarPosition::nearestPoint() {
  MinDistanceObj = nullptr;
  for (const platform::Ref<platform::SceneObject>& point : ZeroPoint) {
    if (!point) {
      continue;
    }
    Temp = CalculateDistance(*point);
    // The null test takes the first live point whatever MinimumDistance still holds from an
    // earlier call. Distances 8, 5, 5 pick the second point.
    if (!MinDistanceObj || Temp < MinimumDistance) {
      MinimumDistance = Temp;
      MinDistanceObj = point;
    }
  }
  return MinDistanceObj.get();
}

platform::SceneObject* ResetCarPosition::chooseTarget() {
  platform::SceneObject* nearest = nearestPoint();
  if (nearest) {
    // Only the nearest point is tested. If it does not allow a respawn, the next nearest is not
    // tried and the choice falls to PreviousPoint.
    const auto* respawn = nearest->getComponent<RespawnAllowed>();
    if (respawn && respawn->AllowRespawn) {
      return nearest;
    }
  }
  if (PreviousPoint) {
    return PreviousPoint.get();
  }
  if (StartCarObject) {
    // Posed on use rather than in start(), because the car fills in the initial pose when it first
    // runs.
    StartCarObject->transform().setPositionAndRotation(InitialPos, InitialRotation);
  }
  return StartCarObject.get();
}

platform::Sequence ResetCarPosition::ScreenFade(platform::Ref<platform::SceneObject> Z) {
  if (ScrenFadePanel) {
    ScrenFadePanel->setActive(true);
  }
  if (Z->name() == kInitialPointName && CC) {
    CC->AllowedToTouchGround = true;
  }
  if (CurrentCar) {
    // Runs before the first wait, while the panel is already on and the body still frozen.
    CurrentCar->setPositionAndRotation(Z->transform().position(), Z->transform().rotation());
  }
  co_await platform::WaitSeconds(kFadeSeconds);
  if (ScrenFadePanel) {
    ScrenFadePanel->setActive(false);
  }
  if (RB) {
    RB->setConstraints(platform::RigidbodyConstraints::none);
  }
  // The body is free after 0.5 s, but the pause lasts 2.5 s more, so 3 s in all.
  co_await platform::WaitSeconds(kSettleSeconds);
  GetGroundHitScript::Pause = false;
  // Stored last: a reset begun during those 3 s still falls back to the older point.
  PreviousPoint = Z;
}

}  // namespace game
