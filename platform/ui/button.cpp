/*
 * Turns left-button pointer events into a held flag, a tint on the target graphic and a call of
 * the click list. While the button is enabled, showLook derives the tint from the interactable and
 * pressed flags, so a method that changes either of them calls it afterwards. A click arrives as
 * an event of its own and does not consult the pressed flag.
 */
#include "platform/ui/button.h"

#include "platform/core/fields.h"

namespace platform {

Button::Button() {
  updatable_ = false;
}

void Button::describeFields(FieldVisitor& fields) {
  fields("interactable", interactable_);
  fields("targetGraphic", targetGraphic_);
  fields("normalColor", normalColor_);
  fields("pressedColor", pressedColor_);
  fields("disabledColor", disabledColor_);
  fields("onClick", onClick_);
}

void Button::setInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) {
    pressed_ = false;
  }
  showLook();
}

void Button::setTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  showLook();
}

void Button::awake() {
  // A graphic named by the scene or set earlier is kept.
  if (!targetGraphic_) {
    targetGraphic_ = getComponent<Graphic>();
  }
}

void Button::onEnable() {
  showLook();
}

void Button::onDisable() {
  // Tints directly, without showLook, so even a button that is not interactable returns to its
  // normal colour; onEnable brings the disabled look back.
  pressed_ = false;
  if (Graphic* graphic = targetGraphic_.get()) {
    graphic->setTint(normalColor_);
  }
}

void Button::onPointerDown(const PointerEventData& event) {
  if (!interactable_ || event.button != PointerButton::left) {
    return;
  }
  pressed_ = true;
  showLook();
}

void Button::onPointerUp(const PointerEventData& event) {
  // Unlike a press, a release is taken while not interactable.
  if (event.button != PointerButton::left) {
    return;
  }
  pressed_ = false;
  showLook();
}

void Button::onPointerClick(const PointerEventData& event) {
  if (!interactable_ || event.button != PointerButton::left || !isActiveAndEnabled()) {
    return;
  }
  onClick_.invoke();
}

void Button::showLook() {
  Graphic* graphic = targetGraphic_.get();
  if (!graphic) {
    return;
  }
  if (!interactable_) {
    graphic->setTint(disabledColor_);
  } else {
    graphic->setTint(pressed_ ? pressedColor_ : normalColor_);
  }
}

}  // namespace platform
