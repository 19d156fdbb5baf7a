#pragma once

// Sits on the car: turns a stuck wheel into game over, once, and freezes the wheel meshes in
// their last pose when the level is complete.

#include "platform/core/component.h"

namespace game {

class ChildWheels final : public platform::Component {
 public:
  bool fired() const { return Complete; }

 protected:
  void update() override;

 private:
  bool Complete = false;
};

}  // namespace game
