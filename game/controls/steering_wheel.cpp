/*
 * Turns pointer movement around a screen point into a wheel angle. Start caches the graphic's
 * rectangle and its centre; a press records the finger's angle, each drag adds the change since
 * the last event, and a release applies one last drag before letting go. The angle is class-wide,
 * so all instances share one value. Every frame, update eases it back to zero unless the wheel is
 * held, then writes it to the graphic's rotation.
 */
#include "game/controls/steering_wheel.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_event_dispatcher.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace game {

void SteeringWheel::describeFields(platform::FieldVisitor& fields) {
  fields("steeringWheelGraphic", steeringWheelGraphic);
  fields("maximumSteeringAngle", maximumSteeringAngle);
  fields("returnToCenterSpeed", returnToCenterSpeed);
}

void SteeringWheel::describeOperations(platform::ComponentTypeBuilder<SteeringWheel>& type) {
  using WiredPointerEvent = void (SteeringWheel::*)();
  // The casts pick the overloads without arguments; the bare names would be ambiguous, since each
  // event method also has a version taking the event data.
  type.operation("PressEvent", static_cast<WiredPointerEvent>(&SteeringWheel::PressEvent))
      .operation("DragEvent", static_cast<WiredPointerEvent>(&SteeringWheel::DragEvent))
      .operation("ReleaseEvent", static_cast<WiredPointerEvent>(&SteeringWheel::ReleaseEvent))
      .operation("InitEventsSystem", &SteeringWheel::InitEventsSystem)
      .operation("UpdateRect", &SteeringWheel::UpdateRect)
      .operation("SetAlpha", &SteeringWheel::SetAlpha);
}

void SteeringWheel::start() {
  if (steeringWheelGraphic) {
    rectT = &steeringWheelGraphic->rectTransform();
  }
  steerImage = getComponent<platform::Image>();
  steerColor = platform::Color::white();
  SetAlpha(kIdleAlpha);
  // Needs rectT from above. The centre is measured here and not per frame, so UpdateRect must run
  // again if the wheel moves or is resized.
  UpdateRect();
}

void SteeringWheel::SetAlpha(float alpha) {
  steerColor.a = alpha;
  if (steerImage) {
    steerImage->setColor(steerColor);
  }
}

void SteeringWheel::UpdateRect() {
  if (!rectT) {
    return;
  }
  std::array<platform::Vec3, 4> corners = rectT->worldCorners();
  platform::Vec2 bottomLeft = platform::RectTransform::worldToScreenPoint(corners[0]);
  platform::Vec2 topLeft = platform::RectTransform::worldToScreenPoint(corners[1]);
  platform::Vec2 topRight = platform::RectTransform::worldToScreenPoint(corners[2]);
  float x = topLeft.x;
  float y = topLeft.y;
  float width = topRight.x - topLeft.x;
  float height = topLeft.y - bottomLeft.y;
  // Screen y grows upwards, so half the height is taken off the top: a top left corner of (100,
  // 300) and a size of 200 by 200 give (200, 200).
  centerPoint = {x + width * 0.5f, y - height * 0.5f};
}

void SteeringWheel::InitEventsSystem() {
  if (!steeringWheelGraphic) {
    return;
  }
  platform::SceneObject& wheel = steeringWheelGraphic->sceneObject();
  auto* dispatcher = wheel.getComponent<platform::PointerEventDispatcher>();
  // Reuses a dispatcher already on the graphic's object and adds one only where there is none.
  if (!dispatcher) {
    dispatcher = &wheel.addComponent<platform::PointerEventDispatcher>();
  }
  dispatcher->addEntry(platform::PointerEventKind::pointerDown,
                       [this](const platform::PointerEventData& e) { PressEvent(e); });
  dispatcher->addEntry(platform::PointerEventKind::drag,
                       [this](const platform::PointerEventData& e) { DragEvent(e); });
  dispatcher->addEntry(platform::PointerEventKind::pointerUp,
                       [this](const platform::PointerEventData& e) { ReleaseEvent(e); });
}

// Unsigned, 0..180 degrees from the screen's up direction.
float SteeringWheel::fingerAngle(platform::Vec2 position) const {
  platform::Vec2 offset = position - centerPoint;
  float length = offset.length();
  if (length <= 0) {
    return 0;
  }
  // Rounding can push the quotient just past 1, for which acos gives NaN. An offset of (30, 0)
  // gives cosine 0 and so 90 degrees, as does (-30, 0).
  float cosine = platform::mathf::clamp(offset.y / length, -1.0f, 1.0f);
  return std::acos(cosine) * platform::kRadToDeg;
}

void SteeringWheel::PressEvent(const platform::PointerEventData& eventData) {
  platform::Log::info("Steering Being Pressed");
  isSteeringPressed = true;
  wheelBeingHeld = true;
  // Sets the baseline, so grabbing the wheel at any point does not turn it; only later movement
  // counts.
  wheelPrevAngle = fingerAngle(eventData.position);
  SetAlpha(kHeldAlpha);
}

// The finger's angle is unsigned, so on the left half of the wheel a clockwise movement makes it
// shrink: subtracting there keeps clockwise positive on both halves.
void SteeringWheel::DragEvent(const platform::PointerEventData& eventData) {
  platform::Vec2 position = eventData.position;
  float angle = fingerAngle(position);
  if (platform::Vec2::distance(position, centerPoint) > kDeadZonePixels) {
    if (position.x > centerPoint.x) {
      // On the right, moving from 30 to 50 degrees adds 20; on the left, the same clockwise turn
      // reads 50 to 30, and subtracting -20 also adds 20.
      wheelAngle.get() += angle - wheelPrevAngle;
    } else {
      wheelAngle.get() -= angle - wheelPrevAngle;
    }
  }
  wheelAngle = platform::mathf::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  // Updated inside the dead zone too, so a finger leaving it does not add the whole angle it
  // crossed there.
  wheelPrevAngle = angle;
}

void SteeringWheel::ReleaseEvent(const platform::PointerEventData& eventData) {
  platform::Log::info("Steering is Released");
  isSteeringPressed = false;
  DragEvent(eventData);
  wheelBeingHeld = false;
  SetAlpha(kIdleAlpha);
}

void SteeringWheel::PressEvent() {
  if (const platform::PointerEventData* event = platform::PointerEventData::current()) {
    PressEvent(*event);
  }
}

void SteeringWheel::DragEvent() {
  if (const platform::PointerEventData* event = platform::PointerEventData::current()) {
    DragEvent(*event);
  }
}

void SteeringWheel::ReleaseEvent() {
  if (const platform::PointerEventData* event = platform::PointerEventData::current()) {
    ReleaseEvent(*event);
  }
}

float SteeringWheel::GetClampedValue() const {
  // DragEvent clamps to the same limit, which keeps this within -1..1: 100 of 200 degrees gives
  // 0.5. The maximum must not be zero.
  return wheelAngle / maximumSteeringAngle;
}

void SteeringWheel::update() {
  float& angle = wheelAngle.get();
  if (!wheelBeingHeld && !platform::mathf::approximately(angle, 0)) {
    float step = returnToCenterSpeed * platform::Time::deltaTime();
    // A step larger than what is left would overshoot and swing about zero. At 400 degrees per
    // second and 0.02 s the step is 8, so 20 becomes 12 while 5 becomes 0.
    if (std::fabs(step) > std::fabs(angle)) {
      angle = 0;
    } else if (angle > 0) {
      angle -= step;
    } else {
      angle += step;
    }
  }
  if (rectT) {
    // Negated because a positive turn about z runs counter-clockwise, while wheelAngle is positive
    // clockwise.
    rectT->transform().setLocalEulerAngles({0, 0, -angle});
  }
}

}  // namespace game
