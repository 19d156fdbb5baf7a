#include "game/mechanics/parking_beacon.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "game/state/level_controls.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace game {

void ParkingBeacon::describeFields(platform::FieldVisitor& fields) {
  fields("DrivingControls", DrivingControls);
  fields("Arrow", Arrow);
  fields("Cars", Cars);
}

// Each surface gets a finish of its own, blended, so the fade touches the beacon alone.
void ParkingBeacon::start() {
  for (auto* renderer : sceneObject().getComponentsInChildren<platform::MeshRenderer>(true)) {
    auto finish = renderer->material() ? std::make_shared<platform::Material>(*renderer->material())
                                       : std::make_shared<platform::Material>();
    finish->transparent = true;
    surfaces_.push_back({finish, finish->color.a});
    renderer->setMaterial(std::move(finish));
  }
  if (Arrow) {
    arrowRest_ = Arrow->transform().localPosition();
  }
  // Unseen until it stands over the spot.
  setOpacity(0);
}

void ParkingBeacon::update() {
  if (LevelControls::gameOver || LevelControls::levelComplete) {
    vanish();
    return;
  }
  if (!placed_ && !findSpot()) {
    return;
  }
  float dt = platform::Time::deltaTime();
  if (DrivingControls && DrivingControls->activeInHierarchy()) {
    shownSeconds_ += dt;
    if (shownSeconds_ >= kDrivingSeconds || carIsNear()) {
      fadedSeconds_ += dt;
    }
  }
  float fading = fadedSeconds_ / kFadeSeconds;
  if (fading >= 1) {
    vanish();
    return;
  }
  setOpacity(1 - fading);
  bobSeconds_ += dt;
  bobArrow();
}

// The layout being played is switched on as the scene first runs; its spot is the one active.
// A bay's trigger lies at its far end, so the beacon stands over the bay's painted marking when
// the trigger has one beside it.
bool ParkingBeacon::findSpot() {
  platform::SceneObject* spot = engine().findWithTag(kParkingTag);
  if (!spot) {
    return false;
  }
  platform::Vec3 at = spot->transform().position();
  if (const platform::Transform* bay = spot->transform().parent()) {
    if (const platform::Transform* marking = bay->find(kMarkingName)) {
      at.x = marking->position().x;
      at.z = marking->position().z;
    }
  }
  transform().setPosition(at);
  placed_ = true;
  return true;
}

// Close by, the spot speaks for itself and a beacon over it would only stand in the view.
bool ParkingBeacon::carIsNear() const {
  for (const platform::Ref<platform::SceneObject>& car : Cars) {
    if (car && car->activeInHierarchy()) {
      platform::Vec3 apart = car->transform().position() - transform().position();
      return apart.x * apart.x + apart.z * apart.z < kNearMetres * kNearMetres;
    }
  }
  return false;
}

void ParkingBeacon::bobArrow() {
  if (!Arrow) {
    return;
  }
  float phase = 2 * std::numbers::pi_v<float> * bobSeconds_ / kBobSeconds;
  Arrow->transform().setLocalPosition(arrowRest_ +
                                      platform::Vec3{0, kBobMetres * std::sin(phase), 0});
}

void ParkingBeacon::setOpacity(float opacity) {
  opacity_ = opacity;
  for (const Surface& surface : surfaces_) {
    surface.material->color.a = surface.alpha * opacity;
  }
}

void ParkingBeacon::vanish() {
  setOpacity(0);
  sceneObject().setActive(false);
}

}  // namespace game
