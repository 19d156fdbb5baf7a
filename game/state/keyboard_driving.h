#pragma once

// Desktop players drive with the keyboard: each key calls the same operation of the level
// controller as the on-screen control it stands for, and only while those controls are shown
// (not during the opening flight, a pause or an end panel).
//
//   Up / W      accelerator      Down / S   brake
//   Left / A    steer left       Right / D  steer right
//   R           reverse gear     C          camera
//   P           pause
//
// A press of the accelerator key also uses the start-engine element, as the on-screen pedal's
// press does, so the first one starts the engine.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class StartEngine;

class KeyboardDriving final : public platform::Component {
 public:
  // The start-engine element the on-screen accelerator uses.
  platform::Ref<StartEngine> startEngine;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void update() override;
};

}  // namespace game
