/*
 * Turns a hard enough contact with an obstacle into particles and a camera shake. The collision
 * handler filters contacts and scales the hit speed to a strength of 0..1, from which burst fills
 * the two pools made in start and restarts the shake timer. From then on update steps the
 * particles, turned to the camera's rotation, and lateUpdate runs the shake down and clears the
 * offset at its end.
 */
#include "game/effects/crash_burst.h"

#include <algorithm>
#include <cmath>

#include "game/cameras/camera_control.h"
#include "game/state/level_controls.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"

namespace game {
namespace {

std::shared_ptr<platform::Material> effectMaterial(bool transparent) {
  auto material = std::make_shared<platform::Material>();
  material->unlit = true;
  material->transparent = transparent;
  material->specular = 0;
  return material;
}

}  // namespace

void CrashBurst::start() {
  sparks_.emplace(engine(), "CrashSparks", kSparkPool, effectMaterial(false));
  dust_.emplace(engine(), "CrashDust", kDustPool, effectMaterial(true));
}

// The camera the player watches the car through.
platform::Camera* CrashBurst::camera() const {
  const CarController* car = sceneObject().getComponent<CarController>();
  if (!car || !car->CC) {
    return nullptr;
  }
  return car->CC->sceneObject().getComponent<platform::Camera>();
}

void CrashBurst::onCollisionEnter(const platform::Collision& collision) {
  platform::SceneObject& other = collision.gameObject();
  if (!other.compareTag(CarController::kObstaclesTag) &&
      !other.compareTag(CarController::kBlinkingTag)) {
    return;
  }
  if (LevelControls::levelComplete) {
    return;
  }
  float speed = collision.relativeVelocity.length();
  double now = platform::Time::time();
  // Ignored touches do not move lastBurstAt_, so a long scrape can burst again once 0.6 s have
  // passed since the last burst.
  if (speed < kLeastImpactSpeed || now - lastBurstAt_ < kQuietSeconds) {
    return;
  }
  lastBurstAt_ = now;
  platform::Vec3 at =
      collision.contactCount > 0 ? collision.contacts[0].point : transform().position();
  burst(at, platform::mathf::clamp01(speed / kFullImpactSpeed));
}

void CrashBurst::burst(platform::Vec3 at, float strength) {
  if (!sparks_ || !dust_) {
    return;
  }
  // A hit at 3 metres a second has strength 0.5 and gives 10 + 15 = 25 sparks.
  int sparks = kFewestSparks + static_cast<int>(strength * (kMostSparks - kFewestSparks));
  for (int i = 0; i < sparks; ++i) {
    Particle spark;
    spark.position = at;
    spark.velocity = sparks_->upwardDirection() * sparks_->between(3.0f, 7.0f);
    spark.color = kSparkColor;
    spark.width = 0.05f;
    spark.height = sparks_->between(0.15f, 0.3f);
    spark.lifeSeconds = sparks_->between(0.35f, 0.7f);
    spark.drag = 1.0f;
    spark.floorHeight = at.y - 1.0f;
    sparks_->emit(spark);
  }
  for (int i = 0; i < kDustPuffs; ++i) {
    Particle puff;
    platform::Vec3 out = dust_->upwardDirection();
    puff.position = at + out * 0.2f;
    puff.velocity = out * dust_->between(0.4f, 1.2f);
    puff.color = kDustColor;
    puff.width = puff.height = dust_->between(0.35f, 0.7f);
    puff.lifeSeconds = dust_->between(0.8f, 1.4f);
    puff.gravityScale = -0.03f;
    puff.drag = 2.0f;
    puff.fades = true;
    dust_->emit(puff);
  }
  // A new burst restarts the shake instead of adding to one still running.
  shakeLeft_ = kShakeSeconds;
  shakeStrength_ = 0.4f + 0.6f * strength;
  shakeClock_ = 0;
}

void CrashBurst::update() {
  platform::Camera* view = camera();
  platform::Quat facing = view ? view->transform().rotation() : platform::Quat::identity();
  float seconds = platform::Time::deltaTime();
  if (sparks_) {
    sparks_->step(seconds, facing);
  }
  if (dust_) {
    dust_->step(seconds, facing);
  }
}

// After the camera rigs have placed the camera: the shake moves only its picture.
void CrashBurst::lateUpdate() {
  if (shakeLeft_ <= 0) {
    return;
  }
  float seconds = platform::Time::deltaTime();
  shakeLeft_ = std::max(0.0f, shakeLeft_ - seconds);
  shakeClock_ += seconds;
  platform::Camera* view = camera();
  if (!view) {
    return;
  }
  // Remembered so that settleCamera can clear the offset on the camera that received it, without
  // looking it up through the car again.
  shaken_ = view;
  if (shakeLeft_ <= 0) {
    settleCamera();
    return;
  }
  float fade = shakeLeft_ / kShakeSeconds;
  // The squared fade makes the shake die away quickly: halfway through, at strength 0.7, the size
  // is 0.12 * 0.7 * 0.25 = 0.021.
  float size = kShakeMetres * shakeStrength_ * fade * fade;
  float phase = shakeClock_ * kShakeHz * 2 * platform::kPi;
  // Each axis runs at its own multiple of the phase, so the picture wanders instead of sliding
  // back and forth along one line.
  view->setShakeOffset({std::sin(phase) * size, std::sin(phase * 1.3f + 1.7f) * size,
                        std::sin(phase * 0.7f + 0.4f) * size * 0.5f});
}

void CrashBurst::onDisable() {
  // Once disabled, lateUpdate no longer runs the shake down, so the timer and the camera's offset
  // are cleared here; otherwise the picture would stay displaced.
  shakeLeft_ = 0;
  settleCamera();
}

void CrashBurst::settleCamera() {
  if (shaken_) {
    shaken_->setShakeOffset(platform::Vec3::zero());
  }
}

}  // namespace game
