#include "game/cameras/camera_control.h"

#include "platform/core/fields.h"

namespace game {

void CameraControl::describeFields(platform::FieldVisitor& fields) {
  fields("target", target);
  fields("rotVal", rotVal);
}

void CameraControl::awake() {
  instance = this;
}

}  // namespace game
