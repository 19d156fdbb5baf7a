#pragma once

// The crash camera swing, enabled on the gameplay camera when the level is lost. For now only
// its enabled state is used; the swing itself comes with the crash effects.

#include "platform/core/component.h"

namespace game {

class CollisionEffect final : public platform::Component {
 public:
  void describeFields(platform::FieldVisitor& fields) override;
};

}  // namespace game
