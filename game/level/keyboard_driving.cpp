#include "game/level/keyboard_driving.h"

#include <array>

#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/start_engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/store/progress.h"

namespace game {
namespace {

using platform::Input;
using platform::Key;

struct HeldControl {
  Key key;
  Key alternative;
  void (General::*toggle)(bool);
  bool startsEngine;  // its on-screen control also uses the start-engine element when pressed
};

constexpr std::array<HeldControl, 4> kHeldControls = {{
    {Key::upArrow, Key::w, &General::ToogleAccelerate, true},
    {Key::downArrow, Key::s, &General::ToogleBrake, false},
    {Key::leftArrow, Key::a, &General::Toogleft, false},
    {Key::rightArrow, Key::d, &General::ToogleRight, false},
}};
constexpr const HeldControl& kSteerLeft = kHeldControls[2];
constexpr const HeldControl& kSteerRight = kHeldControls[3];

struct PressedControl {
  Key key;
  void (General::*press)();
};

constexpr std::array<PressedControl, 3> kPressedControls = {{
    {Key::r, &General::ReverseButton},
    {Key::c, &General::ChangeCamera},
    {Key::p, &General::PauseGameButton},
}};

bool held(const HeldControl& control) {
  return Input::getKey(control.key) || Input::getKey(control.alternative);
}

bool changed(const HeldControl& control) {
  return Input::getKeyDown(control.key) || Input::getKeyUp(control.key) ||
         Input::getKeyDown(control.alternative) || Input::getKeyUp(control.alternative);
}

}  // namespace

void KeyboardDriving::describeFields(platform::FieldVisitor& fields) {
  fields("startEngine", startEngine);
}

void KeyboardDriving::update() {
  General* level = General::Instance.get().get();
  if (!level) {
    giveTheWheelBack();
    return;
  }
  if (!level->mainControls || !level->mainControls->activeInHierarchy()) {
    letGoReleasedKeys(*level);
    giveTheWheelBack();
    return;
  }
  for (const HeldControl& control : kHeldControls) {
    if (!changed(control)) {
      continue;
    }
    bool pressed = held(control);
    (level->*control.toggle)(pressed);
    // Every press, as the pedal does: once the engine has started the element has no one
    // left to tell.
    if (pressed && control.startsEngine && startEngine) {
      startEngine->P_EngineSound();
    }
  }
  steerUnderTheWheel(*level, held(kSteerLeft) || held(kSteerRight));
  for (const PressedControl& control : kPressedControls) {
    if (Input::getKeyDown(control.key)) {
      (level->*control.press)();
    }
  }
}

// A key let go during a pause or the end of a level still lets go of its control, or the car
// would drive off by itself once the controls come back.
void KeyboardDriving::letGoReleasedKeys(General& level) {
  for (const HeldControl& control : kHeldControls) {
    if (changed(control) && !held(control)) {
      (level.*control.toggle)(false);
    }
  }
}

void KeyboardDriving::onDisable() {
  giveTheWheelBack();
}

void KeyboardDriving::steerUnderTheWheel(General& level, bool steeringKeyHeld) {
  if (!steeringKeyHeld) {
    giveTheWheelBack();
    return;
  }
  CarController* car = level.thisCarController.get();
  if (car && car->thisController == ControllerType::steering) {
    car->thisController = ControllerType::buttons;
    lentButtons_ = car;
  }
}

// Only if the buttons method is still the lent one: a method chosen meanwhile stays.
void KeyboardDriving::giveTheWheelBack() {
  CarController* car = lentButtons_.get();
  lentButtons_ = nullptr;
  if (car && car->thisController == ControllerType::buttons &&
      platform::Progress::getInt(keys::kController) == General::kSteeringMethod) {
    car->thisController = ControllerType::steering;
  }
}

}  // namespace game
