/*
 * Keeps a switch's state, its look and its listeners in step. Clicks, keys and both setters all
 * pass through turn(), which stores the state, repaints and then perhaps notifies.
 */
#include "platform/ui/toggle.h"

#include "platform/core/fields.h"

namespace platform {

void Toggle::describeFields(FieldVisitor& fields) {
  Selectable::describeFields(fields);
  fields("isOn", isOn_);
  fields("knob", knob_);
  fields("onColor", onColor_);
  fields("offColor", offColor_);
  fields("onValueChanged", onValueChanged_);
}

void Toggle::awake() {
  // The base class wakes first, then the stored state is painted without calling listeners.
  Selectable::awake();
  showState();
}

void Toggle::setIsOn(bool on) {
  turn(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  turn(on, false);
}

void Toggle::turn(bool on, bool notify) {
  // Compared before isOn_ is overwritten; setting the same state again repaints but notifies
  // nobody.
  bool changed = on != isOn_;
  isOn_ = on;
  showState();
  if (changed && notify) {
    // Invoked last, so a listener already sees the new state and look.
    onValueChanged_.invoke();
  }
}

// The colour goes on the background, the look (pressed, focused) stays the tint over it.
void Toggle::showState() {
  if (Graphic* background = targetGraphic()) {
    background->setColor(isOn_ ? onColor_ : offColor_);
  }
  if (RectTransform* knob = knob_.get()) {
    // Anchors and pivot share one x: at 1 the knob's right edge lines up with its parent's right
    // edge, at 0 the left edges meet. The y values are kept.
    float end = isOn_ ? 1.0f : 0.0f;
    knob->setAnchorMin({end, knob->anchorMin().y});
    knob->setAnchorMax({end, knob->anchorMax().y});
    knob->setPivot({end, knob->pivot().y});
  }
}

void Toggle::onPointerDown(const PointerEventData& event) {
  if (interactable() && event.button == PointerButton::left) {
    focus();
    setPressed(true);
  }
}

void Toggle::onPointerUp(const PointerEventData& event) {
  // Interactability is not checked here, so a toggle disabled while held still loses its pressed
  // look.
  if (event.button == PointerButton::left) {
    setPressed(false);
  }
}

void Toggle::onPointerClick(const PointerEventData& event) {
  if (interactable() && event.button == PointerButton::left && isActiveAndEnabled()) {
    setIsOn(!isOn_);
  }
}

void Toggle::onFocusedKey(Key key) {
  if (key == Key::space || key == Key::enter) {
    setIsOn(!isOn_);
  }
}

}  // namespace platform
