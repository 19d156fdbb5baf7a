#pragma once

// Private to platform/physics: Bullet shapes for our colliders, with the object's scale baked
// in (Bullet objects carry no scale).

#include <memory>

#include "platform/physics/bullet_world.h"

namespace platform {

std::unique_ptr<btCollisionShape> buildShape(ColliderRecord& record, Vec3 scale,
                                             bool onDynamicBody);
float shapeVolume(const Collider& collider, Vec3 scale);

}  // namespace platform
