#pragma once

// On the unlock button: while it is shown, the select button stays hidden, so a locked car can
// never be chosen even though browsing to it asks for the select button.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

class OnBuyEnable final : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> SelectButton;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void update() override;
};

}  // namespace game
