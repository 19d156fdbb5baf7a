#include "game/effects/parking_confetti.h"

#include "game/state/level_controls.h"
#include "game/vehicle/car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"

namespace game {
namespace {

// Below the car's body when its wheel does not report the ground.
constexpr float kBodyAboveGround = 0.5f;
// Fallen pieces lie just above the ground, never in it.
constexpr float kLieAbove = 0.02f;

}  // namespace

void ParkingConfetti::start() {
  auto paper = std::make_shared<platform::Material>();
  paper->unlit = true;
  paper->specular = 0;
  pieces_.emplace(engine(), "ParkingConfetti", kPieces, std::move(paper));
  wheel_ = sceneObject().getComponentInChildren<platform::WheelCollider>();
}

void ParkingConfetti::update() {
  const CarController* car = sceneObject().getComponent<CarController>();
  if (!burst_ && car && car->insideParkingSpot() && LevelControls::levelComplete) {
    burst_ = true;
    throwConfetti();
  }
  if (pieces_) {
    pieces_->step(platform::Time::deltaTime(), platform::Quat::identity());
  }
}

void ParkingConfetti::throwConfetti() {
  if (!pieces_) {
    return;
  }
  float ground = groundHeight();
  platform::Vec3 side = transform().right();
  side.y = 0;
  side = side.normalized();
  for (std::size_t i = 0; i < kPieces; ++i) {
    // Half from each side of the car, thrown up and away from it, so the paper comes down
    // round the car and leaves its paint in view.
    float away = i % 2 == 0 ? 1.0f : -1.0f;
    platform::Vec3 out = side * away;
    platform::Vec3 throwDirection =
        (platform::Vec3::up() * kUpwardShare + out + pieces_->upwardDirection() * kScatter)
            .normalized();
    Particle piece;
    piece.position =
        transform().position() + platform::Vec3::up() * kBurstHeight + out * kSideReach;
    piece.velocity = throwDirection * pieces_->between(kLeastThrow, kMostThrow);
    piece.color = kPaper[i % kPaper.size()];
    piece.width = kPieceWidth;
    piece.height = kPieceHeight;
    piece.lifeSeconds = pieces_->between(kLeastLifeSeconds, kMostLifeSeconds);
    piece.tumbles = true;
    piece.spinAxis = pieces_->upwardDirection();
    piece.spinDegreesPerSecond = pieces_->between(-900, 900);
    piece.gravityScale = kFlutterGravity;
    piece.drag = kFlutterDrag;
    piece.floorHeight = ground;
    pieces_->emit(piece);
  }
}

float ParkingConfetti::groundHeight() const {
  platform::WheelHit hit;
  if (wheel_ && wheel_->getGroundHit(hit)) {
    return hit.point.y + kLieAbove;
  }
  return transform().position().y - kBodyAboveGround;
}

}  // namespace game
