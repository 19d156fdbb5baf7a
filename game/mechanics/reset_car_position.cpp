/*
 * Exposes the fade panel alone as a field; the car references and start pose are not listed.
 */
#include "game/mechanics/reset_car_position.h"

#include "platform/core/fields.h"

namespace game {

void ResetCarPosition::describeFields(platform::FieldVisitor& fields) {
  fields("ScrenFadePanel", ScrenFadePanel);
}

}  // namespace game
