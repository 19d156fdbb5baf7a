/*
 * Exposes the reset point's flag, false by default, to the field visitor.
 */
#include "game/mechanics/respawn_allowed.h"

#include "platform/core/fields.h"

namespace game {

void RespawnAllowed::describeFields(platform::FieldVisitor& fields) {
  fields("AllowRespawn", AllowRespawn);
}

}  // namespace game
