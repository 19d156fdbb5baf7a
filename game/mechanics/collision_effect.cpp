#include "game/mechanics/collision_effect.h"

namespace game {

void CollisionEffect::describeFields(platform::FieldVisitor& fields) {
  (void)fields;
}

}  // namespace game
