/*
 * Simulates a fixed ring of pieces and rewrites their quads in one shared mesh on each step. The
 * constructor lays out all the quads up front, so later work touches vertices but never indices.
 * emit() fills the slot at next_ and turns the renderer on; step() moves each live slot through
 * advance(), writes its corners through writeQuad(), then reports the changed vertices and turns
 * the renderer off once nothing is left. live_ must equal the number of true entries in alive_, as
 * emit() and step() both take zero to mean an empty pool.
 */
#include "game/effects/particle_pool.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace game {
namespace {

constexpr std::size_t kCornersPerPiece = 4;
// Both sides of each quad, so a tumbling piece shows whichever way it turns.
constexpr std::uint32_t kCornerOrder[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};

}  // namespace

ParticlePool::ParticlePool(platform::Engine& engine, const char* name, std::size_t capacity,
                           std::shared_ptr<platform::Material> material)
    : pieces_(capacity), alive_(capacity, false) {
  std::vector<platform::Vertex> vertices(capacity * kCornersPerPiece);
  std::vector<std::uint32_t> indices;
  indices.reserve(capacity * std::size(kCornerOrder));
  for (std::size_t piece = 0; piece < capacity; ++piece) {
    for (std::uint32_t corner : kCornerOrder) {
      // Slot n owns vertices 4n to 4n + 3: piece 2 draws corners 8 to 11.
      indices.push_back(static_cast<std::uint32_t>(piece * kCornersPerPiece) + corner);
    }
  }
  for (std::size_t corner = 0; corner < vertices.size(); ++corner) {
    vertices[corner].normal = platform::Vec3::up();
    vertices[corner].color = platform::Color::clear();
  }
  mesh_ = std::make_shared<platform::Mesh>();
  mesh_->setGeometry(std::move(vertices), std::move(indices));
  platform::SceneObject& object = engine.createObject(name);
  auto& renderer = object.addComponent<platform::MeshRenderer>(mesh_, std::move(material));
  renderer.setCastShadows(false);
  renderer.setReceiveShadows(false);
  renderer.setEnabled(false);
  renderer_ = &renderer;
}

float ParticlePool::chance() {
  // xorshift32: small, fast and the pool's own.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Only the top 24 bits are kept, as many as a float holds exactly. The largest result is
  // 16777215 / 16777216, still below 1; all 32 bits could round up to 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

// An even height with an even turn covers the half sphere evenly by area. The root brings the
// length to 1: a rise of 0.6 gives 0.8 across.
platform::Vec3 ParticlePool::upwardDirection() {
  float turn = between(0, 360) * platform::kDegToRad;
  float rise = chance();
  float across = std::sqrt(std::max(0.0f, 1 - rise * rise));
  return {across * std::cos(turn), rise, across * std::sin(turn)};
}

void ParticlePool::emit(const Particle& particle) {
  if (pieces_.empty()) {
    return;
  }
  if (live_ == 0) {
    collapseAt(particle.position);
  }
  // Overwriting a live slot leaves the count alone: in a full pool of 160, one more piece keeps
  // live_ at 160.
  if (!alive_[next_]) {
    ++live_;
  }
  // Age starts at 0 with a random turn. The quad is not written here, so the piece first shows
  // after the next step().
  pieces_[next_] = {particle, 0, between(0, 360), false};
  alive_[next_] = true;
  next_ = (next_ + 1) % pieces_.size();
  if (renderer_) {
    renderer_->setEnabled(true);
  }
}

void ParticlePool::advance(Live& piece, float seconds) const {
  Particle& p = piece.particle;
  piece.age += seconds;
  if (piece.resting) {
    return;
  }
  p.velocity.y -= kGravity * p.gravityScale * seconds;
  // The clamp stops a long step from reversing the motion: a drag of 1.6 over 0.1 s leaves 0.84 of
  // the speed, but over 1 s the factor would be -0.6.
  p.velocity *= std::max(0.0f, 1 - p.drag * seconds);
  p.position += p.velocity * seconds;
  piece.spinDegrees += p.spinDegreesPerSecond * seconds;
  if (p.position.y < p.floorHeight) {
    p.position.y = p.floorHeight;
    piece.resting = true;
  }
}

void ParticlePool::step(float seconds, platform::Quat facing) {
  if (live_ == 0) {
    return;
  }
  for (std::size_t slot = 0; slot < pieces_.size(); ++slot) {
    if (!alive_[slot]) {
      continue;
    }
    Live& piece = pieces_[slot];
    advance(piece, seconds);
    // Testing the age before drawing keeps age / lifeSeconds below 1 in writeQuad(), and a piece
    // with a life of 0 never reaches that division.
    if (piece.age >= piece.particle.lifeSeconds) {
      alive_[slot] = false;
      --live_;
      writeQuad(slot, nullptr, facing);
      continue;
    }
    writeQuad(slot, &piece, facing);
  }
  mesh_->verticesChanged();
  if (live_ == 0 && renderer_) {
    renderer_->setEnabled(false);
  }
}

// Every piece of an empty pool folds to the point a burst starts from, so the drawing's bounds
// hold the burst alone.
void ParticlePool::collapseAt(platform::Vec3 point) {
  for (platform::Vertex& corner : mesh_->editVertices()) {
    corner.position = point;
    corner.color = platform::Color::clear();
  }
}

// A dead piece folds to a point, drawing nothing.
void ParticlePool::writeQuad(std::size_t slot, const Live* piece, platform::Quat facing) {
  std::span<platform::Vertex> corners =
      mesh_->editVertices().subspan(slot * kCornersPerPiece, kCornersPerPiece);
  if (!piece) {
    for (platform::Vertex& corner : corners) {
      corner.position = corners[0].position;
      corner.color = platform::Color::clear();
    }
    return;
  }
  const Particle& p = piece->particle;
  float life = piece->age / p.lifeSeconds;
  float size = 1;
  platform::Color color = p.color;
  if (p.fades) {
    color.a *= 1 - life;
  } else if (life > 1 - kShrinkingShare) {
    // Full size until 0.7 of the life, then straight down to nothing: at 0.85 the size is 0.15 /
    // 0.3, or half.
    size = (1 - life) / kShrinkingShare;
  }
  platform::Quat turn =
      p.tumbles ? platform::Quat::angleAxis(piece->spinDegrees, p.spinAxis)
                : facing * platform::Quat::angleAxis(piece->spinDegrees, platform::Vec3::forward());
  platform::Vec3 across = turn * platform::Vec3::right() * (p.width * 0.5f * size);
  platform::Vec3 up = turn * platform::Vec3::up() * (p.height * 0.5f * size);
  // The corners run round the edge of the quad, the order kCornerOrder needs to split it into two
  // triangles along the 0-2 diagonal.
  const platform::Vec3 at[4] = {p.position - across - up, p.position - across + up,
                                p.position + across + up, p.position + across - up};
  for (std::size_t corner = 0; corner < kCornersPerPiece; ++corner) {
    corners[corner].position = at[corner];
    corners[corner].color = color;
  }
}

}  // namespace game
