#pragma once

// The on-screen touchpad of the touch-controls kit: an area of the interface the player drags
// a finger (or the mouse) on. While a pointer that went down on it is held, its two axes report
// how far that pointer moved this frame, as a share of the touchpad's width (horizontal) or
// height (vertical) times `sensitivity`: with the default, a drag across the whole touchpad
// reads kDefaultSensitivity units in total, whatever the screen's size. Otherwise both read 0.
//
// Game code reads a touchpad by its control name:
//   float turn = platform::Touchpad::axis("Touchpad0", platform::TouchpadAxis::horizontal);
// and scene files wire its three events: onPress (the pointer went down on it), onDrag (each
// frame the held pointer moved, called in the frame step) and onRelease (the pointer lifted).
//
// The touchpad needs a graphic on its object that receives touches (a transparent image does).

#include <string>
#include <string_view>

#include "platform/core/call_list.h"
#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

namespace platform {

enum class TouchpadAxis { horizontal, vertical };

class Touchpad final : public Component,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler {
 public:
  static inline constexpr std::string_view kDefaultControlName = "Touchpad0";
  static inline constexpr float kDefaultSensitivity = 4;

  // The axis of the enabled touchpad with that control name; 0 when there is none.
  static float axis(std::string_view controlName, TouchpadAxis axis);
  static Touchpad* named(std::string_view controlName);

  float axisValue(TouchpadAxis axis) const;
  bool isTouched() const { return held_; }

  const std::string& controlName() const { return controlName_; }
  void setControlName(std::string name) { controlName_ = std::move(name); }
  float sensitivity() const { return sensitivity_; }
  void setSensitivity(float units) { sensitivity_ = units; }

  CallList& onPress() { return onPress_; }
  CallList& onDrag() { return onDrag_; }
  CallList& onRelease() { return onRelease_; }

  void onPointerDown(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;
  // Drags are taken so that nothing below the touchpad moves with it; the movement itself is
  // read from the input of the frame.
  void onBeginDrag(const PointerEventData&) override {}
  void onDrag(const PointerEventData&) override {}
  void onEndDrag(const PointerEventData&) override {}

  void describeFields(FieldVisitor& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  Vec2 movementThisFrame() const;

  std::string controlName_{kDefaultControlName};
  float sensitivity_ = kDefaultSensitivity;
  CallList onPress_;
  CallList onDrag_;
  CallList onRelease_;
  bool held_ = false;
  int pointerId_ = 0;
};

}  // namespace platform
