#pragma once

// A reset point of fall recovery: the car may be put back here once it has driven through it.

#include "platform/core/component.h"

namespace game {

class RespawnAllowed final : public platform::Component {
 public:
  bool AllowRespawn = false;

  void describeFields(platform::FieldVisitor& fields) override;
};

}  // namespace game
