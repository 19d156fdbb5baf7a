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
//
// The steering keys steer whichever on-screen method is chosen. The car reads the steering
// flags only under the buttons method, so under the on-screen wheel a held steering key lends
// the car that method and letting go (or the controls going away) gives the wheel back; the
// touch controls and the stored choice stay as they are. Under tilt nothing is lent: on a
// machine without an accelerometer the desktop input back end leans the device with the same
// keys, and the car's tilt steering follows.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class CarController;
class General;
class StartEngine;

class KeyboardDriving final : public platform::Component {
 public:
  // The start-engine element the on-screen accelerator uses.
  platform::Ref<StartEngine> startEngine;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void update() override;
  void onDisable() override;

 private:
  void steerUnderTheWheel(General& level, bool steeringKeyHeld);
  void giveTheWheelBack();
  void letGoReleasedKeys(General& level);

  // The car steering by the buttons method while a key is held under the wheel.
  platform::Ref<CarController> lentButtons_;
};

}  // namespace game
