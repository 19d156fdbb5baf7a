#pragma once

// An on/off switch: a tap or a click flips it, and so do Space and Enter while it has keyboard
// focus. It shows its state two ways the scene may use: its background graphic takes `onColor`
// or `offColor`, and a knob slides to the right end (on) or the left end (off) by its anchors
// and pivot. Every flip calls `onValueChanged`; game code reads isOn() there.
//
// Looks like the game's buttons: its target graphic takes the pressed tint while held, the
// disabled one while not interactable.

#include "platform/core/call_list.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

class Toggle final : public Selectable,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler {
 public:
  static inline constexpr Color kOnColor{0.25f, 0.66f, 0.29f, 1};
  static inline constexpr Color kOffColor{0.45f, 0.47f, 0.52f, 1};

  bool isOn() const { return isOn_; }
  // Calls onValueChanged when the state changes.
  void setIsOn(bool on);
  // For showing a stored setting.
  void setIsOnWithoutNotify(bool on);

  void setKnob(RectTransform* knob) { knob_ = knob; }

  CallList& onValueChanged() { return onValueChanged_; }

  void onPointerDown(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;
  void onPointerClick(const PointerEventData& event) override;

  void describeFields(FieldVisitor& fields) override;

 protected:
  void awake() override;
  void onFocusedKey(Key key) override;

 private:
  void turn(bool on, bool notify);
  void showState();

  bool isOn_ = false;
  Ref<RectTransform> knob_;
  Color onColor_ = kOnColor;
  Color offColor_ = kOffColor;
  CallList onValueChanged_;
};

}  // namespace platform
