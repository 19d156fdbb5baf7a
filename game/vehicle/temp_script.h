#pragma once

// A diagnostic aid: logs, every frame, where Sphere2 is as seen from this object.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace game {

class TempScript final : public platform::Component {
 public:
  platform::Ref<platform::Transform> Sphere2;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void update() override;
};

}  // namespace game
