/*
 * Turns the movement of one held pointer into two axis values and three events. Enabled touchpads
 * sit in a shared list, which the static lookups search by control name. A press records which
 * pointer holds the touchpad; each later query then reads that pointer's movement from the frame's
 * input, so drag events are not needed for it.
 */
#include "platform/ui/touchpad.h"

#include <algorithm>
#include <vector>

#include "platform/core/fields.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// Enabled touchpads; a reference tests empty once its touchpad is gone with its engine.
std::vector<Ref<Touchpad>>& enabledTouchpads() {
  static std::vector<Ref<Touchpad>> touchpads;
  return touchpads;
}

}  // namespace

Touchpad* Touchpad::named(std::string_view controlName) {
  for (const Ref<Touchpad>& touchpad : enabledTouchpads()) {
    // When two enabled touchpads share a name, the one enabled earlier wins.
    if (Touchpad* found = touchpad.get(); found && found->controlName_ == controlName) {
      return found;
    }
  }
  return nullptr;
}

float Touchpad::axis(std::string_view controlName, TouchpadAxis axis) {
  Touchpad* touchpad = named(controlName);
  return touchpad ? touchpad->axisValue(axis) : 0.0f;
}

void Touchpad::describeFields(FieldVisitor& fields) {
  fields("controlName", controlName_);
  fields("sensitivity", sensitivity_);
  fields("onPress", onPress_);
  fields("onDrag", onDrag_);
  fields("onRelease", onRelease_);
}

void Touchpad::onEnable() {
  auto& touchpads = enabledTouchpads();
  // Entries whose touchpad is gone are dropped here, so the list does not grow as scenes come and
  // go.
  std::erase_if(touchpads, [](const Ref<Touchpad>& touchpad) { return !touchpad; });
  touchpads.emplace_back(this);
}

void Touchpad::onDisable() {
  std::erase_if(enabledTouchpads(),
                [this](const Ref<Touchpad>& touchpad) { return !touchpad || touchpad == this; });
  // Its pointer's lift will not reach a switched-off touchpad: let go now.
  if (held_) {
    // Cleared before the call, so a listener that asks isTouched() gets false.
    held_ = false;
    onRelease_.invoke();
  }
}

void Touchpad::onPointerDown(const PointerEventData& event) {
  // The first pointer keeps the touchpad; a second finger is ignored until that one lifts.
  if (event.button != PointerButton::left || held_) {
    return;
  }
  held_ = true;
  pointerId_ = event.pointerId;
  onPress_.invoke();
}

void Touchpad::onPointerUp(const PointerEventData& event) {
  // The lift of a pointer other than the holder must not end the hold.
  if (!held_ || event.pointerId != pointerId_) {
    return;
  }
  held_ = false;
  onRelease_.invoke();
}

void Touchpad::update() {
  if (held_ && movementThisFrame() != Vec2{}) {
    onDrag_.invoke();
  }
}

Vec2 Touchpad::movementThisFrame() const {
  if (!held_) {
    return {};
  }
  if (pointerId_ == kMousePointerId) {
    return InputSystem::current().mouseDelta();
  }
  for (const Touch& touch : Input::touches()) {
    if (touch.fingerId == pointerId_) {
      return touch.deltaPosition;
    }
  }
  // The holding finger is not among this frame's touches, which counts as no movement.
  return {};
}

float Touchpad::axisValue(TouchpadAxis axis) const {
  Vec2 movement = movementThisFrame();
  if (movement == Vec2{}) {
    return 0;
  }
  RectTransform* rect = getComponent<RectTransform>();
  if (!rect) {
    return 0;
  }
  std::array<Vec3, 4> corners = rect->worldCorners();
  if (axis == TouchpadAxis::horizontal) {
    // Corners 0 and 3 span the bottom edge. On a width of 400, a movement of 10 with sensitivity 4
    // gives 10 / 400 * 4 = 0.1. A zero width gives 0 rather than a division by zero.
    float width = Vec2::distance({corners[0].x, corners[0].y}, {corners[3].x, corners[3].y});
    return width > 0 ? movement.x / width * sensitivity_ : 0.0f;
  }
  // Corners 0 and 1 span the left edge.
  float height = Vec2::distance({corners[0].x, corners[0].y}, {corners[1].x, corners[1].y});
  return height > 0 ? movement.y / height * sensitivity_ : 0.0f;
}

}  // namespace platform
