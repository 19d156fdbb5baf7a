#pragma once

// What the slider and the toggle share: the look of the game's buttons (a tint on their target
// graphic for normal, pressed and disabled), and keyboard focus on a desktop. A tap or a click
// on a control gives it focus; Tab moves focus on to the next interactable control shown (in
// the order they were shown), Shift+Tab back; the focused control takes the focused tint and
// answers the keys its kind reads (arrows for a slider, Space or Enter for a toggle).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/input/key.h"
#include "platform/ui/graphic.h"

namespace platform {

class Selectable : public Component {
 public:
  static inline constexpr Color kNormalColor{1, 1, 1, 1};
  static inline constexpr Color kPressedColor{0.78f, 0.78f, 0.78f, 1};
  static inline constexpr Color kDisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  static inline constexpr Color kFocusedColor{1, 0.95f, 0.8f, 1};
  static inline constexpr Key kNextKey = Key::tab;

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);
  bool isPressed() const { return pressed_; }
  bool isFocused() const { return focused() == this; }
  void focus();

  // The graphic on the control's own object unless the scene names another.
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void setTargetGraphic(Graphic* graphic);

  // The control that has keyboard focus now, if any.
  static Selectable* focused();

  void describeFields(FieldVisitor& fields) override;

 protected:
  Selectable();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  void setPressed(bool pressed);
  // A key pressed this frame while this control has focus.
  virtual void onFocusedKey(Key key) = 0;

 private:
  static std::vector<Selectable*>& shown();
  void moveFocus(int direction);
  void showLook();

  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> targetGraphic_;
  Color normalColor_ = kNormalColor;
  Color pressedColor_ = kPressedColor;
  Color disabledColor_ = kDisabledColor;
  Color focusedColor_ = kFocusedColor;
};

}  // namespace platform
