#pragma once

// Watches one wheel's ground contact. A wheel without ground for 10 seconds of game time in a
// row marks the car as stuck (ChildWheels turns that into game over), and the first touch of
// the floor from a raised section shows the one-time fall hint.

#include <string_view>

#include "platform/core/class_state.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
class WheelCollider;
}

namespace game {

class CarController;

class GetGroundHitScript final : public platform::Component {
 public:
  static constexpr float kStuckSeconds = 10;
  static constexpr std::string_view kFloorTag = "Floor";

  // Some wheel has been off the ground for kStuckSeconds.
  static inline platform::ClassWide<bool> Stuck{false};
  // While set no wheel is watched (fall recovery moving the car).
  static inline platform::ClassWide<bool> Pause{false};
  // The car, which says whether touching the floor counts as a fall.
  static inline platform::ClassWide<platform::Ref<CarController>> CC;

  platform::Ref<platform::SceneObject> FellTutorial;

  void describeFields(platform::FieldVisitor& fields) override;

  // The off-ground watch of this wheel: when it falls due, if the wheel is still in the air the
  // car is stuck. Kept as one deadline per wheel, started with the first frame in the air and
  // dropped by the first frame with contact.
  void CheckNoCollision();

  bool inContact() const { return incontact; }

 protected:
  void start() override;
  void update() override;
  void onDisable() override;

 private:
  void touchedGround(const platform::SceneObject& ground);
  void checkDeadline();

  platform::Ref<platform::WheelCollider> WC;
  bool incontact = true;
  bool watching_ = false;
  double stuckAt_ = 0;
};

}  // namespace game
