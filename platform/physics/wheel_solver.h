#pragma once

// Private to platform/physics: the wheel colliders of one body, solved together before each
// Bullet step (see wheel_collider.h for the model).

#include "platform/physics/bullet_world.h"

namespace platform {

void solveWheels(PhysicsWorld::State& world, BodyRecord& body, float stepSeconds);
// Shares the body's mass out over its wheels so the four loads balance about the centre of
// mass.
void computeSprungMasses(BodyRecord& body);

}  // namespace platform
