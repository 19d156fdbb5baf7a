/*
 * Measures from the obstacle's origin to this object's origin, not between surfaces, and keeps the
 * smallest value until a collider leaves.
 */
#include "game/mechanics/detector.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace game {

void Detector::onTriggerStay(platform::Collider& other) {
  platform::SceneObject& obstacle = other.sceneObject();
  if (!obstacle.compareTag(kObstaclesTag)) {
    return;
  }
  InContact = true;
  Temp = platform::Vec3::distance(obstacle.transform().position(), transform().position());
  if (First) {
    First = false;
    ThisClosestDistance = Temp;
  } else if (Temp < ThisClosestDistance) {
    ThisClosestDistance = Temp;
  }
}

// Any collider leaving ends the contact, obstacle or not.
void Detector::onTriggerExit(platform::Collider& other) {
  (void)other;
  // An obstacle still inside sets the contact and distance again on its next onTriggerStay.
  InContact = false;
  ThisClosestDistance = kNoDistance;
}

}  // namespace game
