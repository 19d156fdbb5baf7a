/*
 * Lists the five fields and one operation under fixed names; the method bound to that operation
 * has an empty body, so invoking it changes nothing.
 */
#include "game/cameras/reset_camera.h"

#include "platform/core/fields.h"
#include "platform/scene/component_registry.h"

namespace game {

void ResetCamera::describeFields(platform::FieldVisitor& fields) {
  fields("CameraPoint", CameraPoint);
  fields("Target", Target);
  fields("CameraTransform", CameraTransform);
  fields("Height", Height);
  fields("Distance", Distance);
}

void ResetCamera::describeOperations(platform::ComponentTypeBuilder<ResetCamera>& type) {
  type.operation("Resetcamera", &ResetCamera::Resetcamera);
}

}  // namespace game
