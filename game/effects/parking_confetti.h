#pragma once

// A burst of confetti the moment the car is parked: paper pieces in bright colours thrown up
// from both sides of the car, fluttering down and lying on the ground for a while. Once a level;
// it watches the car's parked state and never changes it.

#include <array>
#include <optional>

#include "game/effects/particle_pool.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class WheelCollider;
}

namespace game {

class ParkingConfetti final : public platform::Component {
 public:
  static constexpr std::size_t kPieces = 160;
  // Thrown from this high over the car and this far out to each side of it, metres.
  static constexpr float kBurstHeight = 1.0f;
  static constexpr float kSideReach = 1.2f;
  // How much of a throw goes up against out from the car, and how widely throws scatter.
  static constexpr float kUpwardShare = 1.5f;
  static constexpr float kScatter = 0.7f;
  static constexpr float kLeastThrow = 3.0f;
  static constexpr float kMostThrow = 6.5f;
  static constexpr float kLeastLifeSeconds = 3.5f;
  static constexpr float kMostLifeSeconds = 5.0f;
  // Paper falls slowly: little of gravity, much of the air.
  static constexpr float kFlutterGravity = 0.35f;
  static constexpr float kFlutterDrag = 1.6f;
  static constexpr float kPieceWidth = 0.14f;
  static constexpr float kPieceHeight = 0.08f;
  // No red: the car's paint stays the reddest thing in the victory shot.
  static constexpr std::array<platform::Color, 6> kPaper{{{1.0f, 0.85f, 0.1f},
                                                          {0.15f, 0.8f, 1.0f},
                                                          {1.0f, 0.35f, 0.75f},
                                                          {0.3f, 0.9f, 0.35f},
                                                          {0.35f, 0.45f, 1.0f},
                                                          {1.0f, 1.0f, 1.0f}}};

  bool burst() const { return burst_; }
  std::size_t piecesFlying() const { return pieces_ ? pieces_->live() : 0; }

 protected:
  void start() override;
  void update() override;

 private:
  void throwConfetti();
  float groundHeight() const;

  std::optional<ParticlePool> pieces_;
  platform::Ref<platform::WheelCollider> wheel_;
  bool burst_ = false;
};

}  // namespace game
