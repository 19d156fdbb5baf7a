/*
 * Turns presses, drags and arrow keys into a value within a range. Setters, pointer and keys all
 * meet in moveTo(), which fits the value, shows it on the fill and handle and then reports a real
 * change. A press is tied to one pointer by held_ and pointerId_ until that pointer lifts or the
 * slider is disabled.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/fields.h"

namespace platform {

void Slider::describeFields(FieldVisitor& fields) {
  Selectable::describeFields(fields);
  fields("minValue", minValue_);
  fields("maxValue", maxValue_);
  fields("value", value_);
  fields("wholeNumbers", wholeNumbers_);
  fields("keyStep", keyStep_);
  fields("fill", fill_);
  fields("handle", handle_);
  fields("onValueChanged", onValueChanged_);
}

void Slider::awake() {
  Selectable::awake();
  // std::clamp needs its lower bound first, so ends read in reverse are swapped before the value
  // is fitted. No change is reported from here.
  if (minValue_ > maxValue_) {
    std::swap(minValue_, maxValue_);
  }
  value_ = fitted(value_);
  showValue();
}

void Slider::onDisable() {
  // Left set, this would make onPointerDown() refuse every later press.
  held_ = false;
  Selectable::onDisable();
}

void Slider::setRange(float minValue, float maxValue) {
  minValue_ = std::min(minValue, maxValue);
  maxValue_ = std::max(minValue, maxValue);
  // Fits the old value to the new range: 8 becomes 5 in a range of 0 to 5, and that is reported.
  moveTo(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  moveTo(value_, true);
}

void Slider::setValue(float value) {
  moveTo(value, true);
}

void Slider::setValueWithoutNotify(float value) {
  moveTo(value, false);
}

float Slider::normalizedValue() const {
  float span = maxValue_ - minValue_;
  return span > 0 ? (value_ - minValue_) / span : 0;
}

// A value that is not a number (a damaged setting) goes to the bottom of the range.
float Slider::fitted(float value) const {
  // std::clamp would let a NaN through, as its comparisons are all false.
  if (std::isnan(value)) {
    value = minValue_;
  }
  // Rounding comes before the clamp, so it can't carry the value past either end.
  if (wholeNumbers_) {
    value = std::round(value);
  }
  return std::clamp(value, minValue_, maxValue_);
}

void Slider::moveTo(float value, bool notify) {
  float next = fitted(value);
  // Compares fitted values, so dragging on beyond an end reports nothing.
  bool moved = next != value_;
  value_ = next;
  showValue();
  if (moved && notify) {
    onValueChanged_.invoke();
  }
}

void Slider::showValue() {
  float share = normalizedValue();
  if (Image* fill = fill_.get()) {
    fill->setFillAmount(share);
  }
  if (RectTransform* handle = handle_.get()) {
    // Equal x anchors put the handle at that share of its parent's width and leave its own width
    // to sizeDelta.
    handle->setAnchorMin({share, handle->anchorMin().y});
    handle->setAnchorMax({share, handle->anchorMax().y});
  }
}

void Slider::followPointer(Vec2 screenPosition) {
  RectTransform* track = getComponent<RectTransform>();
  Vec2 local;
  if (!track || !track->screenPointToLocalPoint(screenPosition, local)) {
    return;
  }
  UiRect rect = track->rect();
  if (rect.width <= 0) {
    return;
  }
  // On a track from -100 to 100, a local x of 50 gives 150 / 200 = 0.75, or 7.5 in a range of 0 to
  // 10.
  float share = std::clamp((local.x - rect.xMin()) / rect.width, 0.0f, 1.0f);
  setValue(minValue_ + share * (maxValue_ - minValue_));
}

void Slider::onPointerDown(const PointerEventData& event) {
  // A second finger is ignored while the first holds the slider.
  if (!interactable() || held_ || event.button != PointerButton::left) {
    return;
  }
  held_ = true;
  pointerId_ = event.pointerId;
  focus();
  setPressed(true);
  followPointer(event.position);
}

void Slider::onDrag(const PointerEventData& event) {
  if (held_ && event.pointerId == pointerId_ && interactable()) {
    followPointer(event.position);
  }
}

void Slider::onPointerUp(const PointerEventData& event) {
  // Interactable isn't asked here, so a slider switched off while held is still released.
  if (!held_ || event.pointerId != pointerId_) {
    return;
  }
  held_ = false;
  setPressed(false);
}

void Slider::onFocusedKey(Key key) {
  // A whole-number step is at least 1: with 0.1, 3 would become 3.1 and round back to 3.
  float step = wholeNumbers_ ? std::max(1.0f, std::round(keyStep_)) : keyStep_;
  if (key == Key::rightArrow || key == Key::upArrow) {
    setValue(value_ + step);
  } else if (key == Key::leftArrow || key == Key::downArrow) {
    setValue(value_ - step);
  }
}

}  // namespace platform
