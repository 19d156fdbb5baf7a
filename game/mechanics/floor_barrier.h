#pragma once

// A block that rises out of the floor and sinks back on a fixed rhythm from the start of the
// level. While raised or moving it is on the layer the reverse sensors see; resting down it is
// not. A block rising into the car sinks again at once and lets go of it for a moment.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"
#include "platform/physics/contact_receiver.h"

namespace game {

class FloorBarrier final : public platform::Component, public platform::ContactReceiver {
 public:
  static constexpr float kDefaultSpeed = 0.4f;
  static constexpr float kDefaultHeight = 1.5f;
  static constexpr float kStageSeconds = 3.0f;
  static constexpr float kColliderPauseSeconds = 0.1f;
  static constexpr int kCarLayer = 10;
  static constexpr int kRaisedLayer = 12;
  static constexpr int kRestingLayer = 0;

  // Units per second of game time.
  float Speed = kDefaultSpeed;
  float Height = kDefaultHeight;

  void describeFields(platform::FieldVisitor& fields) override;

  platform::Sequence Switch();
  platform::Sequence ReEnableCollider();

  void onCollisionEnter(const platform::Collision& collision) override;

  bool rising() const { return Direction; }
  bool waiting() const { return wait; }
  platform::Vec3 loweredPosition() const { return InitialPosition; }
  platform::Vec3 raisedPosition() const { return FinalPosition; }

 protected:
  void awake() override;
  void update() override;

 private:
  void setBoxColliderEnabled(bool enabled);

  platform::Vec3 InitialPosition;
  platform::Vec3 FinalPosition;
  bool Direction = true;
  bool wait = false;
};

}  // namespace game
