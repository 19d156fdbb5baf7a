#pragma once

// The car: turns the level controller's pedal and steering flags into wheel forces each physics
// step (motor torque, steering of the front wheels, three levels of braking, a hard speed cap),
// shows brake and reversing lights, beeps in reverse and sets the engine pitch from the speed.
// Its contacts decide how the level ends (car_contact_rules.cpp): obstacles cost stars, the
// parking spot wins, marker triggers start barriers and mark planks and reset points.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "game/mechanics/barrier_point_events.h"
#include "platform/core/class_state.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/physics/contact_receiver.h"

namespace platform {
class AudioSource;
class Light;
class Material;
class MeshRenderer;
class RigidBody;
class WheelCollider;
}  // namespace platform

namespace game {

class CameraControl;
class CollisionEffect;
class ResetCarPosition;
class TopDownCamera;
class WinningCamera;

enum class ControllerType { buttons = 0, steering = 1, tilt = 2 };

class CarController final : public platform::Component, public platform::ContactReceiver {
 public:
  static constexpr float kDefaultCarAcceleration = 1200;

  // Steering: target angles in degrees and how fast the front wheels turn towards them.
  static constexpr float kSteeringWheelTurn = 540;  // wheel degrees for a full front-wheel lock
  static constexpr float kMaxSteerAngle = 40;
  static constexpr float kWheelSteerRate = 150;
  static constexpr float kButtonSteerRate = 80;
  static constexpr float kCentreSteerRate = 150;
  static constexpr float kTiltSteerFactor = 50;
  static constexpr float kTiltSteerRate = 100;

  // Brakes, newton metres.
  static constexpr float kPedalBrakeTorque = 300000;
  static constexpr float kRollingRearBrakeTorque = 300;
  static constexpr float kCoastingBrakeTorque = 5000;
  // Only the Vantor rolls on for a moment after the accelerator is released.
  static constexpr float kVantorCoastingSeconds = 0.7f;
  static constexpr std::string_view kVantorTag = "Vantor";

  static constexpr float kMetresPerSecondToKmh = 3.6f;

  // Contact rules.
  static constexpr float kGraceSeconds = 2.0f;
  static constexpr int kBlinkPasses = 10;
  static constexpr float kBlinkHalfSeconds = 0.25f;
  static constexpr std::string_view kObstaclesTag = "Obstacles";
  static constexpr std::string_view kBlinkingTag = "Blinking";
  static constexpr std::string_view kParkingTag = "Col01";
  static constexpr std::string_view kParkedStopTag = "Col02";
  static constexpr std::string_view kResetPointTag = "ResetPoint";
  static constexpr std::string_view kPlankStartTag = "PlankStart";
  static constexpr std::string_view kPlankLeaveTag = "PlankLeave";
  static constexpr std::string_view kBarrierPointTag = "CBarrierPoint";
  // A counted crash buzzes the device, when the player has vibration on.
  static constexpr int kCrashBuzzMilliseconds = 180;
  static constexpr float kCrashBuzzStrength = 0.8f;

  // --- class-wide ---
  // Reverse gear engaged; every car start clears it, so each level begins in forward gear.
  static inline platform::ClassWide<bool> reverse{false};
  // The car has reached a barrier point: the closing barrier starts.
  static constexpr platform::Event& CloseToBarrierNow = BarrierPointEvents::CloseToBarrierNow;
  // Raised right after CloseToBarrierNow: the barrier clock starts.
  static constexpr platform::Event& ClockStartNow = BarrierPointEvents::ClockStartNow;
  // The renderer of the obstacle of the last counted crash.
  static inline platform::ClassWide<platform::Ref<platform::MeshRenderer>> collisionObject;

  // --- driving model ---
  float CarAcceleration = kDefaultCarAcceleration;
  float VelocityLimit = 0;  // metres per second
  float topspeed = 0;       // km/h that gives the engine pitch 1
  platform::Ref<platform::RigidBody> thisrb;
  platform::Ref<platform::SceneObject> COM;
  platform::Ref<platform::WheelCollider> frontWheel;
  platform::Ref<platform::WheelCollider> frontWheel2;
  platform::Ref<platform::WheelCollider> rearWheel;
  platform::Ref<platform::WheelCollider> rearWheel2;
  ControllerType thisController = ControllerType::buttons;
  platform::Ref<platform::AudioSource> engineSound;
  platform::Ref<platform::AudioSource> reverseBeep;
  platform::Ref<platform::Light> brakeLight01;
  platform::Ref<platform::Light> brakeLight02;
  platform::Ref<platform::Light> revereLight01;
  platform::Ref<platform::Light> reverseLight02;
  platform::Ref<ResetCarPosition> RCP;
  platform::Ref<TopDownCamera> TDC;
  platform::Ref<CameraControl> CC;
  platform::Ref<CollisionEffect> CollisionCameraScript;

  // --- contact rules ---
  platform::Ref<platform::AudioSource> crashSound;
  platform::Ref<platform::AudioSource> VictorySource;
  std::vector<platform::Ref<platform::SceneObject>> StarsList;
  std::vector<platform::Ref<platform::SceneObject>> WhiteStarList;
  platform::Ref<platform::SceneObject> CrashInfoImage;
  std::shared_ptr<platform::Material> otherMaterial;
  bool Invlunerable = false;
  bool AllowedToTouchGround = true;
  platform::Ref<WinningCamera> WinCameraS;

  void describeFields(platform::FieldVisitor& fields) override;

  // The engine-start event's handler: the engine is on from here.
  void TurnOnEngine();
  // Queues one coasting brake: all four wheels get the coasting torque once it falls due.
  void ApplyBrake();

  // Takes one star if there is one; true when none was left and the crash ends the level.
  bool CheckStars();
  platform::Sequence Blink(platform::Ref<platform::MeshRenderer> MR);
  platform::Sequence InvulnerableTimer();

  void onCollisionEnter(const platform::Collision& collision) override;
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

  bool engineOn() const { return EngineOn; }
  bool insideParkingSpot() const { return col01; }
  float speedKmh() const { return currentSpeed; }
  float pitchGiven() const { return engineSoundPitch; }

 protected:
  void start() override;
  void fixedUpdate() override;
  void update() override;
  void lateUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  // Coasting brakes waiting to fall due; enough room for every physics step of the longest
  // wait, so queuing one never allocates.
  static constexpr std::size_t kMaxPendingCoastingBrakes = 64;
  struct PendingBrake {
    double dueAt = 0;      // game time
    long queuedFrame = 0;  // falls due no earlier than the next frame
  };

  std::array<platform::WheelCollider*, 4> wheels() const;
  void capSpeed();
  void driveOrCoast(bool accelerate);
  void steer();
  void steerWheel(platform::WheelCollider& wheel, float target, float rate);
  void brake(bool accelerate, bool brakePedal);
  void setBrakeLights(bool on);
  void applyDueCoastingBrakes();
  void checkParked();
  void showReverseSignals();
  void followSpeedWithEngine();
  void crashInto(platform::SceneObject& obstacle);
  void freezeBody();

  bool EngineOn = false;
  bool engineSilenced_ = false;  // the engine sound was stopped while sounds were off
  bool col01 = false;
  float currentSpeed = 0;
  float engineSoundPitch = 0;
  std::array<PendingBrake, kMaxPendingCoastingBrakes> pendingBrakes_{};
  std::size_t pendingHead_ = 0;
  std::size_t pendingCount_ = 0;
};

}  // namespace game
