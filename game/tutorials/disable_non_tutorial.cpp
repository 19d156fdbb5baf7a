/*
 * Locks and unlocks on-screen controls as tutorial panels come and go. Each component pairs
 * onEnable, which locks its set of controls, with onDisable, which unlocks them, and both go
 * through the shared helpers for buttons and pedals. No earlier state is remembered: unlocking
 * simply switches controls on, so a button that was disabled before the panel appeared ends up
 * enabled.
 */
#include "game/tutorials/disable_non_tutorial.h"

#include "platform/core/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace game {
namespace {

void setButtonsEnabled(const TutorialButtons& buttons, bool enabled) {
  for (const auto& button : buttons) {
    if (button) {
      button->setEnabled(enabled);
    }
  }
}

using platform::setActive;

// A pedal is pressed through the image on its object; without touches it cannot be.
void setPedalTouchable(const platform::Ref<platform::SceneObject>& pedal, bool touchable) {
  if (!pedal) {
    return;
  }
  // The pedal's object stays active; only its image stops taking touches. A pedal without an image
  // on that same object is left as it is.
  if (auto* image = pedal->getComponent<platform::Image>()) {
    image->setRaycastTarget(touchable);
  }
}

}  // namespace

void DisableNonTutorial::describeFields(platform::FieldVisitor& fields) {
  fields("ControlButtons", ControlButtons);
  fields("Touchpad", Touchpad);
  fields("SteeringImage", SteeringImage);
}

void DisableNonTutorial::onEnable() {
  setActive(Touchpad, false);
  setButtonsEnabled(ControlButtons, false);
  if (SteeringImage) {
    SteeringImage->setRaycastTarget(false);
  }
}

// Deliberately narrower than onEnable: Touchpad and SteeringImage are not given back here.
void DisableNonTutorial::onDisable() {
  setButtonsEnabled(ControlButtons, true);
}

void DisableNonTutorial_Second::describeFields(platform::FieldVisitor& fields) {
  fields("ControlButtons", ControlButtons);
  fields("Gas", Gas);
  fields("Brake", Brake);
}

// There is no Touchpad field in this lock, so the control being taught is left alone.
void DisableNonTutorial_Second::onEnable() {
  setPedalTouchable(Gas, false);
  setPedalTouchable(Brake, false);
  setButtonsEnabled(ControlButtons, false);
}

void DisableNonTutorial_Second::onDisable() {
  setPedalTouchable(Gas, true);
  setPedalTouchable(Brake, true);
  setButtonsEnabled(ControlButtons, true);
}

void DisableNonTutorial_Third::describeFields(platform::FieldVisitor& fields) {
  fields("ControlButtons", ControlButtons);
  fields("Touchpad", Touchpad);
  fields("Gas", Gas);
  fields("Brake", Brake);
}

void DisableNonTutorial_Third::onEnable() {
  setPedalTouchable(Gas, false);
  setPedalTouchable(Brake, false);
  setActive(Touchpad, false);
  setButtonsEnabled(ControlButtons, false);
}

void DisableNonTutorial_Third::onDisable() {
  setPedalTouchable(Gas, true);
  setPedalTouchable(Brake, true);
  setActive(Touchpad, true);
  setButtonsEnabled(ControlButtons, true);
}

void DisableNonTutorial_Fell::describeFields(platform::FieldVisitor& fields) {
  fields("ControlButtons", ControlButtons);
}

// Pedals, steering and touchpad are untouched, so only the listed buttons stop responding.
void DisableNonTutorial_Fell::onEnable() {
  setButtonsEnabled(ControlButtons, false);
}

void DisableNonTutorial_Fell::onDisable() {
  setButtonsEnabled(ControlButtons, true);
}

}  // namespace game
