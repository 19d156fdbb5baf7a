#pragma once

// Desktop players drive with the keyboard: each key calls the same operation of the level
// controller as the on-screen control it stands for, and only while those controls are shown
// (not during the opening flight, a pause or an end panel).
//
//   Up / W      accelerator      Down / S   brake
//   Left / A    steer left       Right / D  steer right
//   R           reverse gear     C          camera
//   P           pause

#include "platform/core/component.h"

namespace game {

class KeyboardDriving final : public platform::Component {
 protected:
  void update() override;
};

}  // namespace game
