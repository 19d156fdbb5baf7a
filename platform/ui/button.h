#pragma once

// A push button: clicks when a pointer goes down on it and is lifted over it again, while it is
// interactable, enabled and active. The click calls `onClick`, which scene files wire to
// operations taking nothing or one number, flag or text. While held it shows the pressed look
// and while not interactable the disabled look, as a tint on its target graphic.

#include "platform/core/call_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class Button final : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler {
 public:
  static inline constexpr Color kNormalColor{1, 1, 1, 1};
  static inline constexpr Color kPressedColor{0.78f, 0.78f, 0.78f, 1};
  static inline constexpr Color kDisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  Button();

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);
  bool isPressed() const { return pressed_; }

  // The graphic on the button's own object unless the scene names another.
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void setTargetGraphic(Graphic* graphic);

  CallList& onClick() { return onClick_; }

  void onPointerDown(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;
  void onPointerClick(const PointerEventData& event) override;

  void describeFields(FieldVisitor& fields) override;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void showLook();

  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> targetGraphic_;
  Color normalColor_ = kNormalColor;
  Color pressedColor_ = kPressedColor;
  Color disabledColor_ = kDisabledColor;
  CallList onClick_;
};

}  // namespace platform
