#pragma once

// The on-screen steering wheel: a round picture grabbed with one finger and turned. The
// finger's movement around the wheel's centre becomes the wheel angle (degrees, clockwise
// positive), which the car reads; released, the wheel springs back to the centre.

#include "platform/core/class_state.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class Graphic;
class Image;
class RectTransform;
struct PointerEventData;
}  // namespace platform

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class SteeringWheel final : public platform::Component {
 public:
  static constexpr float kDefaultMaximumSteeringAngle = 200;
  static constexpr float kDefaultReturnToCenterSpeed = 400;
  static constexpr float kIdleAlpha = 0.35f;
  static constexpr float kHeldAlpha = 1.0f;
  // A finger this close to the centre does not turn the wheel: its angle jumps about there.
  static constexpr float kDeadZonePixels = 20;

  static inline platform::ClassWide<float> wheelAngle{0.0f};

  platform::Ref<platform::Graphic> steeringWheelGraphic;
  float maximumSteeringAngle = kDefaultMaximumSteeringAngle;
  float returnToCenterSpeed = kDefaultReturnToCenterSpeed;
  bool isSteeringPressed = false;

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<SteeringWheel>& type);

  void PressEvent(const platform::PointerEventData& eventData);
  void DragEvent(const platform::PointerEventData& eventData);
  void ReleaseEvent(const platform::PointerEventData& eventData);
  // The same, for pointer events wired in a scene file: they take the event being delivered.
  void PressEvent();
  void DragEvent();
  void ReleaseEvent();

  void SetAlpha(float alpha);
  void UpdateRect();
  void InitEventsSystem();
  float GetClampedValue() const;

  platform::Vec2 centre() const { return centerPoint; }
  bool held() const { return wheelBeingHeld; }

 protected:
  void start() override;
  void update() override;

 private:
  float fingerAngle(platform::Vec2 position) const;

  platform::Ref<platform::Image> steerImage;
  platform::Ref<platform::RectTransform> rectT;
  platform::Vec2 centerPoint;
  float wheelPrevAngle = 0;
  bool wheelBeingHeld = false;
  platform::Color steerColor = platform::Color::white();
};

}  // namespace game
