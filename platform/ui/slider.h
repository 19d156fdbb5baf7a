#pragma once

// A slider: a value between `minValue` and `maxValue` that the player sets by dragging along
// the control or tapping a place on it (the value jumps there), and with the arrow keys while
// it has keyboard focus (each press moves it by `keyStep`). With `wholeNumbers` the value is
// kept whole. The control's own rectangle is the track; the scene may name a filled image that
// shows the value as a share of the track (`fill`) and a handle whose anchors follow the value
// (`handle`). Every change of the value calls `onValueChanged`; game code reads value() there.
//
// Looks like the game's buttons: its target graphic (the track unless the scene names another)
// takes the pressed tint while held, the disabled one while not interactable.

#include "platform/core/call_list.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

class Slider final : public Selectable,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
 public:
  float value() const { return value_; }
  // Kept within the range (and whole, with `wholeNumbers`); calls onValueChanged when it moves.
  void setValue(float value);
  // Sets the value without calling onValueChanged: for showing a stored setting.
  void setValueWithoutNotify(float value);
  // 0 at minValue .. 1 at maxValue.
  float normalizedValue() const;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // A range whose ends are given the wrong way round is turned the right way round.
  void setRange(float minValue, float maxValue);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool whole);
  float keyStep() const { return keyStep_; }
  void setKeyStep(float step) { keyStep_ = step; }

  void setFill(Image* fill) { fill_ = fill; }
  void setHandle(RectTransform* handle) { handle_ = handle; }

  CallList& onValueChanged() { return onValueChanged_; }

  void onPointerDown(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;
  void onBeginDrag(const PointerEventData&) override {}
  void onDrag(const PointerEventData& event) override;
  void onEndDrag(const PointerEventData&) override {}

  void describeFields(FieldVisitor& fields) override;

 protected:
  void awake() override;
  void onDisable() override;
  void onFocusedKey(Key key) override;

 private:
  float fitted(float value) const;
  void moveTo(float value, bool notify);
  void followPointer(Vec2 screenPosition);
  void showValue();

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  float keyStep_ = 0.1f;
  Ref<Image> fill_;
  Ref<RectTransform> handle_;
  CallList onValueChanged_;
  int pointerId_ = 0;
  bool held_ = false;
};

}  // namespace platform
