#pragma once

// Whether a contact is with an object on a given layer: the collider's own object, or the body
// it rides on (a car's colliders sit on children of the car's layered root).

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/contact_receiver.h"

namespace game {

inline bool isOnLayer(const platform::Collision& collision, int layer) {
  return collision.gameObject().layer() == layer ||
         collision.transform().sceneObject().layer() == layer;
}

}  // namespace game
