// The car's contact rules: crashes into obstacles cost stars and end the level when none is
// left, the parking trigger wins it, and marker triggers serve fall recovery, planks and
// barriers.

#include <string>

#include "game/cameras/camera_control.h"
#include "game/cameras/top_down_camera.h"
#include "game/cameras/winning_camera.h"
#include "game/mechanics/respawn_allowed.h"
#include "game/state/game_manager.h"
#include "game/state/level_controls.h"
#include "game/state/level_outcome.h"
#include "game/vehicle/car_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/input/vibration.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"

namespace game {

// Contact with anything not tagged as an obstacle is ignored. A blinking obstacle carries a
// different tag, so both tags must be tested or it would stop counting.
void CarController::onCollisionEnter(const platform::Collision& collision) {
  platform::SceneObject& other = collision.gameObject();
  if (!other.compareTag(kObstaclesTag) && !other.compareTag(kBlinkingTag)) {
    return;
  }
  platform::Log::info(std::string("LevelComplete on collision was ") +
                      (LevelControls::levelComplete ? "True" : "False"));
  // A finished level takes no more crashes, and neither does a car in the grace period that
  // follows one; otherwise a single scrape with several contacts could cost several stars.
  if (LevelControls::levelComplete || LevelControls::gameOver || Invlunerable) {
    return;
  }
  crashInto(other);
}

// Every crash that gets here counts for the run's summary: the three that cost a star and the
// fourth that loses.
void CarController::crashInto(platform::SceneObject& obstacle) {
  countCrash();
  platform::Vibration::pulse({kCrashBuzzStrength, kCrashBuzzMilliseconds});
  if (crashSound) {
    crashSound->play();
  }
  // The obstacle's own renderer is preferred, with one from its children as the fallback. If
  // neither exists, Blink gets an empty reference and ends at once.
  platform::MeshRenderer* renderer = obstacle.getComponent<platform::MeshRenderer>();
  if (!renderer) {
    renderer = obstacle.getComponentInChildren<platform::MeshRenderer>();
  }
  collisionObject = renderer;
  // True means there was no star left to take, so the crash that removes the last star still plays
  // on.
  if (CheckStars()) {
    freezeBody();
    LevelControls::gameOver = true;
    if (GameManager* registry = GameManager::instance.get().get()) {
      ++registry->deathCount;
    }
    return;
  }
  LevelControls* level = LevelControls::current.get().get();
  // Read after CheckStars has taken the star: the first crash from 3 shows 2. Without a level
  // controller the notice shows 0.
  int starsLeft = level ? level->CurrentStars : 0;
  if (starsLeft >= 0 && CrashInfoImage) {
    // Switching it off and on restarts the notice's own timed behaviour.
    CrashInfoImage->setActive(false);
    CrashInfoImage->setActive(true);
    if (auto* text = CrashInfoImage->getComponentInChildren<platform::Text>()) {
      text->setText(std::to_string(starsLeft));
    }
  }
  platform::Log::info("Calling Blink Without Game Over");
  Invlunerable = true;
  startSequence(InvulnerableTimer());
  startSequence(Blink(collisionObject.get()));
}

// Takes one star from the end of the list and returns false, or returns true when the list is
// already empty. With three stars, the calls return false, false, false, true.
bool CarController::CheckStars() {
  if (StarsList.empty()) {
    return true;
  }
  std::size_t last = StarsList.size() - 1;
  if (StarsList[last]) {
    StarsList[last]->setActive(false);
  }
  // The white star at the same index replaces the lost one and leaves its list too, so with equal
  // lists both shrink together: index 2 first, then 1, then 0.
  if (last < WhiteStarList.size()) {
    if (WhiteStarList[last]) {
      WhiteStarList[last]->setActive(true);
    }
    WhiteStarList.erase(WhiteStarList.begin() + static_cast<long>(last));
  }
  StarsList.pop_back();
  // Keeps the controller's number in step with the list; the list alone decides whether the level
  // is lost.
  if (LevelControls* level = LevelControls::current.get().get()) {
    --level->CurrentStars;
  }
  return false;
}

platform::Sequence CarController::InvulnerableTimer() {
  co_await platform::WaitSeconds(kGraceSeconds);
  Invlunerable = false;
}

// An obstacle blinks once at a time: while it blinks it is tagged "Blinking", which still
// counts as an obstacle.
platform::Sequence CarController::Blink(platform::Ref<platform::MeshRenderer> MR) {
  // A second blink on the same object must stop here: it could remember otherMaterial as the
  // original and put that back at the end.
  if (!MR || MR->sceneObject().compareTag(kBlinkingTag)) {
    co_return;
  }
  std::shared_ptr<platform::Material> remembered;
  for (int pass = 0; pass < kBlinkPasses; ++pass) {
    // The renderer may vanish during a wait, so it is tested again after each one before use.
    if (!MR) {
      continue;
    }
    platform::Log::info("Changing Material");
    MR->sceneObject().setTag(std::string(kBlinkingTag));
    remembered = MR->material();
    MR->setMaterial(otherMaterial);
    co_await platform::WaitSeconds(kBlinkHalfSeconds);
    if (MR) {
      MR->setMaterial(remembered);
    }
    co_await platform::WaitSeconds(kBlinkHalfSeconds);
  }
  // The tag comes back after the last pass, which lets the obstacle blink again on a later crash.
  if (MR) {
    MR->sceneObject().setTag(std::string(kObstaclesTag));
  }
}

void CarController::freezeBody() {
  if (thisrb) {
    thisrb->setConstraints(platform::RigidbodyConstraints::freezeAll);
  }
}

// Dispatches on the marker's tag; the first matching branch is the one that runs.
void CarController::onTriggerEnter(platform::Collider& other) {
  platform::SceneObject& marker = other.sceneObject();
  if (marker.compareTag(kParkingTag)) {
    if (LevelControls::gameOver) {
      return;
    }
    if (VictorySource) {
      VictorySource->play();
    }
    // Only records that the car is inside the spot; checkParked turns this into a completed level.
    col01 = true;
    // The winning camera takes over from CC unless the top-down camera is in use, in which case
    // the view stays as it is.
    if (!TDC || !TDC->enabled()) {
      if (CC) {
        CC->setEnabled(false);
      }
      if (WinCameraS) {
        WinCameraS->setEnabled(true);
      }
    }
  } else if (marker.compareTag(kParkedStopTag)) {
    // Reaching this marker before the level is complete has no effect; afterwards it holds the car
    // still.
    if (LevelControls::levelComplete) {
      freezeBody();
    }
  } else if (marker.compareTag(kResetPointTag)) {
    if (auto* point = marker.getComponent<RespawnAllowed>()) {
      point->AllowRespawn = true;
    }
  } else if (marker.compareTag(kPlankStartTag)) {
    AllowedToTouchGround = false;
  } else if (marker.compareTag(kPlankLeaveTag)) {
    AllowedToTouchGround = true;
  } else if (marker.compareTag(kBarrierPointTag)) {
    platform::Log::info("Calling Start Barrier Event");
    // Untagged before the events are raised, so entering the same marker again matches no branch
    // and the barrier starts once.
    marker.setTag(std::string(platform::kUntagged));
    CloseToBarrierNow.raise();
    ClockStartNow.raise();
  }
}

void CarController::onTriggerExit(platform::Collider& other) {
  if (other.sceneObject().compareTag(kParkingTag)) {
    // Leaving the spot before checkParked has run withdraws the win.
    col01 = false;
  }
}

// The level is won in the first frame the car spends inside the parking spot.
void CarController::checkParked() {
  if (col01) {
    platform::Log::info("Level Complete changed to true");
    LevelControls::levelComplete = true;
  }
}

}  // namespace game
