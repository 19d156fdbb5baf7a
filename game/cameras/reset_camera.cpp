#include "game/cameras/reset_camera.h"

#include "platform/core/fields.h"

namespace game {

void ResetCamera::describeFields(platform::FieldVisitor& fields) {
  fields("CameraPoint", CameraPoint);
  fields("Target", Target);
  fields("CameraTransform", CameraTransform);
  fields("Height", Height);
  fields("Distance", Distance);
}

}  // namespace game
