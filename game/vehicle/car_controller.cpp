#include "game/vehicle/car_controller.h"

#include "game/settings/player_settings.h"

#include "game/cameras/camera_control.h"
#include "game/cameras/top_down_camera.h"
#include "game/cameras/winning_camera.h"
#include "game/controls/steering_wheel.h"
#include "game/mechanics/collision_effect.h"
#include "game/state/level_controls.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "game/vehicle/play_car_engine_sound.h"
#include "game/vehicle/reset_car_position.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace game {
namespace {

// The level controller's pedal and steering flags; all released without a level controller.
struct Controls {
  bool accelerate = false;
  bool brake = false;
  bool left = false;
  bool right = false;
};

Controls readControls() {
  const LevelControls* level = LevelControls::current.get().get();
  if (!level) {
    return {};
  }
  return {level->Accelerate, level->Brake, level->Left, level->Right};
}

void setLight(const platform::Ref<platform::Light>& light, bool on) {
  if (light) {
    light->setEnabled(on);
  }
}

}  // namespace

void CarController::describeFields(platform::FieldVisitor& fields) {
  fields("CarAcceleration", CarAcceleration);
  fields("VelocityLimit", VelocityLimit);
  fields("topspeed", topspeed);
  fields("thisrb", thisrb);
  fields("COM", COM);
  fields("frontWheel", frontWheel);
  fields("frontWheel2", frontWheel2);
  fields("rearWheel", rearWheel);
  fields("rearWheel2", rearWheel2);
  fields("thisController", thisController, {"buttons", "steering", "tilt"});
  fields("engineSound", engineSound);
  fields("reverseBeep", reverseBeep);
  fields("brakeLight01", brakeLight01);
  fields("brakeLight02", brakeLight02);
  fields("revereLight01", revereLight01);
  fields("reverseLight02", reverseLight02);
  fields("RCP", RCP);
  fields("TDC", TDC);
  fields("CC", CC);
  fields("CollisionCameraScript", CollisionCameraScript);
  fields("crashSound", crashSound);
  fields("VictorySource", VictorySource);
  fields("StarsList", StarsList);
  fields("WhiteStarList", WhiteStarList);
  fields("CrashInfoImage", CrashInfoImage);
  fields("otherMaterial", otherMaterial);
  fields("AllowedToTouchGround", AllowedToTouchGround);
  fields("WinCameraS", WinCameraS);
}

void CarController::start() {
  // The engine's loop follows the player's engine volume.
  if (engineSound) {
    engineSound->setGroup(std::string(PlayerSettings::kEngineSoundGroup));
  }
  EngineOn = true;
  PlayCarEngineSound::StartCarNow.add(this, &CarController::TurnOnEngine);
  GetGroundHitScript::CC = this;
  if (RCP) {
    RCP->CC = this;
  }
  if (thisrb && COM) {
    thisrb->setCenterOfMass(COM->transform().localPosition());
  }
  if (LevelControls* level = LevelControls::current.get().get()) {
    level->thisCarController = this;
  }
  if (TDC) {
    TDC->Target = &transform();
  }
  if (CC) {
    CC->DriveableCar = &transform();
  }
  if (CollisionCameraScript) {
    CollisionCameraScript->Car = &sceneObject();
  }
  Invlunerable = false;
  if (RCP) {
    RCP->CurrentCar = &transform();
    RCP->InitialRotation = transform().rotation();
    RCP->InitialPos = transform().position();
    RCP->RB = thisrb;
  }
  reverse = false;
}

void CarController::TurnOnEngine() {
  PlayCarEngineSound::StartCarNow.remove(this, &CarController::TurnOnEngine);
  EngineOn = true;
  platform::Log::info("Engine has been turned on");
}

void CarController::onDisable() {
  pendingCount_ = 0;
}

void CarController::onDestroy() {
  PlayCarEngineSound::StartCarNow.remove(this, &CarController::TurnOnEngine);
}

std::array<platform::WheelCollider*, 4> CarController::wheels() const {
  return {frontWheel.get(), frontWheel2.get(), rearWheel.get(), rearWheel2.get()};
}

void CarController::fixedUpdate() {
  if (!EngineOn) {
    return;
  }
  Controls controls = readControls();
  capSpeed();
  driveOrCoast(controls.accelerate);
  steer();
  brake(controls.accelerate, controls.brake);
}

void CarController::capSpeed() {
  if (!thisrb) {
    return;
  }
  platform::Vec3 velocity = thisrb->velocity();
  if (velocity.length() > VelocityLimit) {
    thisrb->setVelocity(velocity.normalized() * VelocityLimit);
  }
}

// Releasing the pedal leaves the motor torque where it was until the coasting brake falls due
// (at once for most cars, 0.7 s later for the Vantor); the rear brake slows the car meanwhile.
void CarController::driveOrCoast(bool accelerate) {
  if (!accelerate) {
    ApplyBrake();
    return;
  }
  pendingCount_ = 0;
  float torque = reverse ? -CarAcceleration : CarAcceleration;
  for (platform::WheelCollider* wheel : wheels()) {
    if (wheel) {
      wheel->setMotorTorque(torque);
    }
  }
}

void CarController::steer() {
  Controls controls = readControls();
  for (platform::WheelCollider* wheel : {frontWheel.get(), frontWheel2.get()}) {
    if (!wheel) {
      continue;
    }
    switch (thisController) {
      case ControllerType::steering:
        steerWheel(*wheel, SteeringWheel::wheelAngle / kSteeringWheelTurn * kMaxSteerAngle,
                   kWheelSteerRate);
        break;
      case ControllerType::buttons:
        if (controls.right) {
          steerWheel(*wheel, kMaxSteerAngle, kButtonSteerRate);
        } else if (controls.left) {
          steerWheel(*wheel, -kMaxSteerAngle, kButtonSteerRate);
        } else {
          steerWheel(*wheel, 0, kCentreSteerRate);
        }
        break;
      default:
        steerWheel(*wheel, platform::Input::acceleration().x * kTiltSteerFactor, kTiltSteerRate);
        break;
    }
  }
}

void CarController::steerWheel(platform::WheelCollider& wheel, float target, float rate) {
  wheel.setSteerAngle(platform::mathf::moveTowards(wheel.steerAngle(), target,
                                                   rate * platform::Time::fixedDeltaTime()));
}

void CarController::brake(bool accelerate, bool brakePedal) {
  if (brakePedal) {
    for (platform::WheelCollider* wheel : wheels()) {
      if (wheel) {
        wheel->setBrakeTorque(kPedalBrakeTorque);
      }
    }
    setBrakeLights(true);
  } else if (accelerate) {
    for (platform::WheelCollider* wheel : wheels()) {
      if (wheel) {
        wheel->setBrakeTorque(0);
      }
    }
    setBrakeLights(false);
  } else {
    for (platform::WheelCollider* wheel : {rearWheel.get(), rearWheel2.get()}) {
      if (wheel) {
        wheel->setBrakeTorque(kRollingRearBrakeTorque);
      }
    }
    setBrakeLights(false);
  }
}

void CarController::setBrakeLights(bool on) {
  setLight(brakeLight01, on);
  setLight(brakeLight02, on);
}

// Every physics step without the accelerator queues one; each falls due after the car's
// coasting time (the next frame for every car but the Vantor) and they are all dropped when the
// accelerator is held again.
void CarController::ApplyBrake() {
  if (pendingCount_ == kMaxPendingCoastingBrakes) {
    return;  // the earlier ones fall due first and do the same
  }
  const platform::TimeState& time = engine().time();
  float wait = sceneObject().compareTag(kVantorTag) ? kVantorCoastingSeconds : 0.0f;
  std::size_t slot = (pendingHead_ + pendingCount_) % kMaxPendingCoastingBrakes;
  pendingBrakes_[slot] = {time.time + wait, time.frameCount};
  ++pendingCount_;
}

// Runs after the frame's updates and resumed sequences, where a waiting sequence would have
// applied the brake.
void CarController::applyDueCoastingBrakes() {
  const platform::TimeState& time = engine().time();
  constexpr double kClockTolerance = 1e-9;
  bool due = false;
  while (pendingCount_ > 0) {
    const PendingBrake& next = pendingBrakes_[pendingHead_];
    if (time.frameCount <= next.queuedFrame || time.time + kClockTolerance < next.dueAt) {
      break;
    }
    due = true;
    pendingHead_ = (pendingHead_ + 1) % kMaxPendingCoastingBrakes;
    --pendingCount_;
  }
  if (!due) {
    return;
  }
  // The coasting brake also ends the drive the released pedal left on: against the full motor
  // torque on the rear wheels the car would otherwise roll on at its speed cap.
  for (platform::WheelCollider* wheel : wheels()) {
    if (wheel) {
      wheel->setBrakeTorque(kCoastingBrakeTorque);
      wheel->setMotorTorque(0);
    }
  }
}

void CarController::update() {
  if (!EngineOn) {
    return;
  }
  checkParked();
  showReverseSignals();
  currentSpeed = thisrb ? thisrb->velocity().length() * kMetresPerSecondToKmh : 0.0f;
  followSpeedWithEngine();
}

void CarController::lateUpdate() {
  applyDueCoastingBrakes();
}

void CarController::showReverseSignals() {
  if (reverse) {
    if (reverseBeep) {
      if (LevelControls::soundsOff) {
        reverseBeep->stop();
      } else if (!reverseBeep->isPlaying()) {
        reverseBeep->play();
      }
    }
    setLight(revereLight01, true);
    setLight(reverseLight02, true);
  } else {
    if (reverseBeep && reverseBeep->isPlaying()) {
      reverseBeep->stop();
    }
    setLight(revereLight01, false);
    setLight(reverseLight02, false);
  }
}

// The engine sound is started once, by the engine start. A pause silences it; on resume it
// comes back, since the engine kept running (otherwise the rest of the level would be silent).
void CarController::followSpeedWithEngine() {
  if (LevelControls::soundsOff) {
    if (engineSound && engineSound->isPlaying()) {
      engineSound->stop();
      engineSilenced_ = true;
    }
    return;
  }
  if (engineSilenced_) {
    engineSilenced_ = false;
    if (engineSound) {
      engineSound->play();
    }
  }
  engineSoundPitch = topspeed > 0 ? currentSpeed / topspeed : 0.0f;
  if (engineSound) {
    engineSound->setPitch(engineSoundPitch);
  }
}

}  // namespace game
