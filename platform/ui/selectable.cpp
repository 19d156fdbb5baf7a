/*
 * Keeps the tint, press state and keyboard focus of controls. Three class-wide values tie the
 * controls together: the list of those shown, the one with focus and the frame in which Tab last
 * moved it. onEnable() and onDisable() keep the list, update() reads the keys and moveFocus()
 * walks the list. Changes of state end in showLook(), which picks the tint from the flags and the
 * focus.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/core/class_state.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/input/input.h"

namespace platform {
namespace {

// A Ref, so a control removed with its engine is never reached.
ClassWide<Ref<Selectable>>& focusedControl() {
  static ClassWide<Ref<Selectable>> control;
  return control;
}

// Focus moves once a frame, however many controls see the key.
ClassWide<long>& focusMovedInFrame() {
  static ClassWide<long> frame{-1};
  return frame;
}

// The keys a focused control may answer, read once a frame.
constexpr Key kControlKeys[] = {Key::leftArrow, Key::rightArrow, Key::upArrow,
                                Key::downArrow, Key::space,      Key::enter};

}  // namespace

std::vector<Selectable*>& Selectable::shown() {
  static ClassWide<std::vector<Selectable*>> controls;
  return controls;
}

Selectable* Selectable::focused() {
  return focusedControl().get().get();
}

Selectable::Selectable() = default;

void Selectable::describeFields(FieldVisitor& fields) {
  fields("interactable", interactable_);
  fields("targetGraphic", targetGraphic_);
  fields("normalColor", normalColor_);
  fields("pressedColor", pressedColor_);
  fields("disabledColor", disabledColor_);
  fields("focusedColor", focusedColor_);
}

void Selectable::setInteractable(bool interactable) {
  interactable_ = interactable;
  // A control that can't be used gives up its press and focus before the look is chosen.
  if (!interactable) {
    pressed_ = false;
    if (isFocused()) {
      focusedControl() = Ref<Selectable>();
    }
  }
  showLook();
}

void Selectable::setTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  showLook();
}

void Selectable::focus() {
  Selectable* before = focused();
  if (before == this || !interactable_ || !isActiveAndEnabled()) {
    return;
  }
  // Focus changes hands before either look is redrawn, because showLook() asks who has it now.
  focusedControl() = Ref<Selectable>(this);
  if (before) {
    before->showLook();
  }
  showLook();
}

void Selectable::awake() {
  if (!targetGraphic_) {
    targetGraphic_ = getComponent<Graphic>();
  }
}

void Selectable::onEnable() {
  // Joins at the end, so a control hidden and shown again comes last in Tab order.
  shown().push_back(this);
  showLook();
}

void Selectable::onDisable() {
  // The list holds plain pointers, so a control must leave it when it is disabled.
  std::erase(shown(), this);
  pressed_ = false;
  if (isFocused()) {
    focusedControl() = Ref<Selectable>();
  }
  if (Graphic* graphic = targetGraphic_.get()) {
    graphic->setTint(normalColor_);
  }
}

void Selectable::setPressed(bool pressed) {
  pressed_ = pressed && interactable_;
  showLook();
}

void Selectable::update() {
  bool focusedHere = isFocused();
  // While nothing has focus, the first control shown answers Tab for all of them.
  bool firstShown = !focused() && !shown().empty() && shown().front() == this;
  // Without the frame check, the newly focused control could see the same Tab in its own update
  // and pass focus on again.
  if (Input::getKeyDown(kNextKey) && (focusedHere || firstShown) &&
      focusMovedInFrame().get() != Time::frameCount()) {
    bool backwards = Input::getKey(Key::leftShift) || Input::getKey(Key::rightShift);
    moveFocus(backwards ? -1 : 1);
    return;
  }
  // A control that gained focus by Tab in this frame leaves the other keys alone until the next.
  if (!focusedHere || focusMovedInFrame().get() == Time::frameCount()) {
    return;
  }
  for (Key key : kControlKeys) {
    if (Input::getKeyDown(key)) {
      onFocusedKey(key);
    }
  }
}

// From nothing focused, Tab starts at the first control and Shift+Tab at the last.
void Selectable::moveFocus(int direction) {
  std::vector<Selectable*>& controls = shown();
  auto count = static_cast<int>(controls.size());
  auto here = std::find(controls.begin(), controls.end(), focused());
  // With three controls and none focused, forward starts at -1 and reaches 0, backward starts at 3
  // and reaches 2.
  int start = here == controls.end() ? (direction > 0 ? -1 : count)
                                     : static_cast<int>(here - controls.begin());
  for (int step = 1; step <= count; ++step) {
    // The second remainder brings negatives back into range: one step back from 0 of 3 gives -1,
    // then 2. With no controls the loop never runs, so nothing is divided by zero.
    int index = ((start + direction * step) % count + count) % count;
    Selectable* next = controls[static_cast<std::size_t>(index)];
    if (next->interactable_) {
      next->focus();
      focusMovedInFrame() = Time::frameCount();
      return;
    }
  }
}

void Selectable::showLook() {
  Graphic* graphic = targetGraphic_.get();
  if (!graphic) {
    return;
  }
  // Disabled outranks pressed, and pressed outranks focused.
  if (!interactable_) {
    graphic->setTint(disabledColor_);
  } else if (pressed_) {
    graphic->setTint(pressedColor_);
  } else {
    graphic->setTint(isFocused() ? focusedColor_ : normalColor_);
  }
}

}  // namespace platform
