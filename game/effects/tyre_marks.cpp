/*
 * Lays strips of dark quads behind the wheels that skid. start() collects the wheels and builds
 * one mesh with its quads folded away; each update() passes every wheel to follow(), which asks
 * skidding() and, once the contact has moved far enough, has lay() write a quad. All the wheels
 * share laid_ as one ring index, so they draw on the same stock of segments. changed_ gathers
 * their writes into a single mesh update a frame.
 */
#include "game/effects/tyre_marks.h"

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace game {
namespace {

constexpr std::size_t kCorners = 4;
// Both windings: a mark on a slope or a ramp shows from either side.
constexpr std::uint32_t kCornerOrder[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};

std::shared_ptr<platform::Material> markMaterial() {
  auto material = std::make_shared<platform::Material>();
  material->unlit = true;
  material->transparent = true;
  material->specular = 0;
  return material;
}

}  // namespace

void TyreMarks::start() {
  for (platform::WheelCollider* wheel :
       sceneObject().getComponentsInChildren<platform::WheelCollider>()) {
    if (wheelCount_ < kMaxWheels) {
      tracks_[wheelCount_++].wheel = wheel;
    }
  }
  std::vector<platform::Vertex> vertices(kSegments * kCorners);
  for (platform::Vertex& vertex : vertices) {
    // Unused quads are a single point in clear colour, so they draw nothing until lay() fills
    // them.
    vertex.position = transform().position();
    vertex.normal = platform::Vec3::up();
    vertex.color = platform::Color::clear();
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(kSegments * std::size(kCornerOrder));
  for (std::size_t segment = 0; segment < kSegments; ++segment) {
    for (std::uint32_t corner : kCornerOrder) {
      indices.push_back(static_cast<std::uint32_t>(segment * kCorners) + corner);
    }
  }
  mesh_ = std::make_shared<platform::Mesh>();
  mesh_->setGeometry(std::move(vertices), std::move(indices));
  platform::SceneObject& object = engine().createObject(kObjectName);
  auto& renderer = object.addComponent<platform::MeshRenderer>(mesh_, markMaterial());
  renderer.setCastShadows(false);
  renderer.setReceiveShadows(false);
  // Nothing to draw until the first mark.
  renderer.setEnabled(false);
  renderer_ = &renderer;
}

// Fills hit for the caller, who may use it only when the result is true. Forward slip counts only
// when positive, sideways slip in either direction.
bool TyreMarks::skidding(const platform::WheelCollider& wheel, platform::WheelHit& hit) const {
  const platform::RigidBody* body = wheel.attachedRigidbody();
  if (!body || !wheel.isGrounded() || !wheel.getGroundHit(hit)) {
    return false;
  }
  if (body->velocity().length() < kMarkingSpeed) {
    return false;
  }
  return hit.forwardSlip > kSkiddingSlip || std::fabs(hit.sidewaysSlip) > kSlidingAngle;
}

void TyreMarks::update() {
  for (std::size_t i = 0; i < wheelCount_; ++i) {
    follow(tracks_[i]);
  }
  if (changed_) {
    changed_ = false;
    mesh_->verticesChanged();
    if (renderer_) {
      renderer_->setEnabled(true);
    }
  }
}

void TyreMarks::follow(Track& track) {
  platform::WheelHit hit;
  if (!track.wheel || !skidding(*track.wheel, hit)) {
    // Ending the strip here makes the next skid start a new one instead of bridging the gap.
    track.marking = false;
    return;
  }
  platform::Vec3 at = hit.point + hit.normal * kLift;
  platform::Vec3 half = hit.sidewaysDir * (kMarkWidth * 0.5f);
  // The first skidding frame only records where the strip starts; there is no second edge yet to
  // make a quad from.
  if (!track.marking) {
    track.marking = true;
    track.last = at;
    track.lastLeft = at - half;
    track.lastRight = at + half;
    return;
  }
  // track.last stays put on a short move, so small steps add up: at 0.08 m a frame the third
  // frame, at 0.24 m, lays a segment.
  if (platform::Vec3::distance(at, track.last) < kSegmentLength) {
    return;
  }
  lay(track, at - half, at + half);
  track.last = at;
}

void TyreMarks::lay(Track& track, platform::Vec3 left, platform::Vec3 right) {
  // The index wraps round: with 805 segments laid, the next goes to segment 5, vertices 20 to 23.
  std::span<platform::Vertex> corners =
      mesh_->editVertices().subspan((laid_ % kSegments) * kCorners, kCorners);
  // Each quad begins at the edge where the last one ended, so a strip has no gaps even when it
  // bends.
  const platform::Vec3 at[kCorners] = {track.lastLeft, left, right, track.lastRight};
  for (std::size_t corner = 0; corner < kCorners; ++corner) {
    corners[corner].position = at[corner];
    corners[corner].color = kMarkColor;
  }
  track.lastLeft = left;
  track.lastRight = right;
  ++laid_;
  changed_ = true;
}

}  // namespace game
