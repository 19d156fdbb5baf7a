#pragma once

// What a crash looks like: at the point of the hit a spray of sparks and a puff of dust, and
// the picture shakes for a moment, harder the faster the hit. It listens to the car's own
// contacts with obstacles and only draws: the crash counts, costs stars and ends levels in
// the car's contact rules as it always did.

#include <memory>
#include <optional>

#include "game/effects/particle_pool.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/contact_receiver.h"

namespace platform {
class Camera;
}

namespace game {

class CrashBurst final : public platform::Component, public platform::ContactReceiver {
 public:
  // Slower touches than this, metres a second, are nudges, not crashes.
  static constexpr float kLeastImpactSpeed = 0.5f;
  // The hit speed that gives the fullest burst and shake.
  static constexpr float kFullImpactSpeed = 6.0f;
  static constexpr std::size_t kSparkPool = 96;
  static constexpr std::size_t kDustPool = 32;
  static constexpr int kMostSparks = 40;
  static constexpr int kFewestSparks = 10;
  static constexpr int kDustPuffs = 10;
  static constexpr float kShakeSeconds = 0.4f;
  // A car scraping along an obstacle touches it again and again: one burst for the lot.
  static constexpr float kQuietSeconds = 0.6f;
  static constexpr float kShakeMetres = 0.12f;
  static constexpr float kShakeHz = 23.0f;
  static constexpr platform::Color kSparkColor{1.0f, 0.78f, 0.35f, 1.0f};
  static constexpr platform::Color kDustColor{0.62f, 0.58f, 0.52f, 0.45f};

  void onCollisionEnter(const platform::Collision& collision) override;

  // Pieces flying now, and how far the picture is shaken this frame.
  std::size_t sparksFlying() const { return sparks_ ? sparks_->live() : 0; }
  std::size_t dustFlying() const { return dust_ ? dust_->live() : 0; }
  float shakeLeft() const { return shakeLeft_; }

 protected:
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  platform::Camera* camera() const;
  void burst(platform::Vec3 at, float strength);
  void settleCamera();

  std::optional<ParticlePool> sparks_;
  std::optional<ParticlePool> dust_;
  float shakeLeft_ = 0;
  double lastBurstAt_ = -1e9;
  float shakeStrength_ = 0;
  float shakeClock_ = 0;
  platform::Ref<platform::Camera> shaken_;
};

}  // namespace game
