#include "game/cameras/top_down_camera.h"

#include "platform/core/fields.h"

namespace game {

void TopDownCamera::describeFields(platform::FieldVisitor& fields) {
  fields("distance", distance);
  fields("ForwardModeCheck", ForwardModeCheck);
}

}  // namespace game
