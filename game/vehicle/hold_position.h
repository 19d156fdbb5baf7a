#pragma once

// Places a wheel's mesh where its wheel collider says the wheel is: eased along the suspension
// towards the ground contact, spun by the wheel's speed, turned by the steering. It also tilts
// the wheel collider's own object by the camber, which the mesh picks up on the next frame.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {
class WheelCollider;
}

namespace game {

class HoldPosition final : public platform::Component {
 public:
  // How fast the mesh eases along the suspension, per second.
  static constexpr float kCompressionEasing = 50;
  // Degrees per second of rolling for each revolution per minute.
  static constexpr float kDegreesPerSecondPerRpm = 6;

  platform::Ref<platform::Transform> wheelModel;
  float compression = 0;
  float camber = 0;

  void describeFields(platform::FieldVisitor& fields) override;
  void WheelAlign();

  float rollingAngle() const { return wheelRotation; }

 protected:
  void start() override;
  void update() override;

 private:
  float targetCompression() const;

  platform::Ref<platform::WheelCollider> wheelCollider;
  float wheelRotation = 0;
};

}  // namespace game
