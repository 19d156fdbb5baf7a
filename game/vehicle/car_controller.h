#pragma once

// The car. For now only what the level controller and the car share: the control method, the
// reverse gear and the car's registration with the level controller when it first runs. The
// driving model comes with the vehicle work.

#include "platform/core/class_state.h"
#include "platform/core/component.h"

namespace game {

enum class ControllerType { buttons = 0, steering = 1, tilt = 2 };

class CarController final : public platform::Component {
 public:
  // Reverse gear engaged; every car start clears it, so each level begins in forward gear.
  static inline platform::ClassWide<bool> reverse{false};

  ControllerType thisController = ControllerType::buttons;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void start() override;
};

}  // namespace game
