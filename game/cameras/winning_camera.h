#pragma once

// The victory shot, enabled on the gameplay camera when the car parks: the camera rises
// straight up by a set height while keeping the car in view, then circles the car.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace game {

class WinningCamera final : public platform::Component {
 public:
  // The rise eases in and never quite arrives; this close in height counts as risen.
  static constexpr float kRiseEndTolerance = 0.7f;

  // The car's camera point, looked at and circled.
  platform::Ref<platform::Transform> Target;
  // Rate of the rise, per second.
  float Speed = 0;
  // Circling speed, degrees per second; negative circles the other way.
  float RotateSpeed = 0;
  // How far the camera rises, world units.
  float HeightToMove = 0;

  void describeFields(platform::FieldVisitor& fields) override;

  bool rising() const { return MoveUp; }

 protected:
  void onEnable() override;
  void lateUpdate() override;

 private:
  bool MoveUp = false;
  float Y_PointoMove = 0;
};

}  // namespace game
