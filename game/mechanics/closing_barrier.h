#pragma once

// A barrier arm that swings about its z axis between its placed (closed) rotation and a raised
// (open) one. It stays closed until the car passes the course's barrier point, starts 3 seconds
// later, then opens and closes on a fixed rhythm for the rest of the level. An arm that closes
// onto the car opens again at once, and lets go of the car for a moment.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"
#include "platform/physics/contact_receiver.h"

namespace game {

class ClosingBarrier final : public platform::Component, public platform::ContactReceiver {
 public:
  static constexpr float kStartDelaySeconds = 3.0f;
  static constexpr float kOpenSeconds = 2.8f;
  static constexpr float kClosedSeconds = 3.0f;
  static constexpr float kColliderPauseSeconds = 0.4f;
  // The open arm's z angle, degrees.
  static constexpr float kOpenAngle = -90.0f;
  static constexpr int kCarLayer = 10;

  // Degrees per second of game time.
  float Speed = 0;

  void describeFields(platform::FieldVisitor& fields) override;

  // The barrier point's handler: answers the first raise only.
  void StartFunctioning();
  platform::Sequence StarTimer();
  platform::Sequence Switch(float TimeDuration);
  platform::Sequence ReEnableCollider();

  void onCollisionEnter(const platform::Collision& collision) override;

  bool opening() const { return Direction; }
  bool waiting() const { return wait; }
  platform::Quat closedRotation() const { return InitialRotation; }
  platform::Quat openRotation() const { return FinalROtation; }

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void open();
  void close();
  void setArmColliderEnabled(bool enabled);

  platform::Quat InitialRotation;
  platform::Quat FinalROtation;
  bool Direction = true;
  bool wait = true;
};

}  // namespace game
