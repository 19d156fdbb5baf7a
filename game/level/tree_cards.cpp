#include "game/level/tree_cards.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"

namespace game {
namespace {

using platform::Vec3;

constexpr std::size_t kCornersPerCard = 4;
// The cards turn again once the camera has turned this far (the cosine of about half a degree).
constexpr float kTurnedEnough = 0.99996f;
// A camera looking nearly straight up or down keeps the cards as they are.
constexpr float kLevelEnough = 0.1f;
// Lit mostly from above, as a crown is, a little from the side seen: a card turned away from
// the sun does not go dark.
constexpr float kSeenSideLight = 0.4f;
// A flat card has no shade of its own: its foot is darker, as the underside of a crown is.
constexpr float kShadeBelow = 0.6f;

// The camera that draws the screen: enabled, drawing into no texture, showing the trees' layer;
// the last drawn of those.
platform::Camera* screenCamera(const platform::Engine& engine, int layer) {
  platform::Camera* found = nullptr;
  for (platform::SceneObject* root : engine.rootObjects()) {
    for (platform::Camera* camera : root->getComponentsInChildren<platform::Camera>()) {
      int mask = camera->cullingMask();
      bool seesTrees = mask == platform::Camera::kEveryLayer || (mask & (1 << layer)) != 0;
      if (camera->enabled() && !camera->targetTexture() && seesTrees &&
          (!found || camera->depth() >= found->depth())) {
        found = camera;
      }
    }
  }
  return found;
}

// Corners in the order buildMesh lays them: foot left, foot right, top right, top left.
void writeCard(std::span<platform::Vertex> corners, const TreeCard& tree, Vec3 right) {
  Vec3 side = right * (tree.height * TreeCards::kWidthShare * 0.5f);
  Vec3 rise{0, tree.height, 0};
  Vec3 seen = Vec3::cross(Vec3::up(), right);
  Vec3 normal = (Vec3::up() + seen * kSeenSideLight).normalized();
  const Vec3 at[kCornersPerCard] = {tree.foot - side, tree.foot + side, tree.foot + side + rise,
                                    tree.foot - side + rise};
  for (std::size_t c = 0; c < kCornersPerCard; ++c) {
    corners[c].position = at[c];
    corners[c].normal = normal;
  }
}

}  // namespace

std::shared_ptr<platform::Mesh> TreeCards::buildMesh(const std::vector<TreeCard>& trees) {
  platform::MeshBuilder builder;
  const Vec3 right = Vec3::right();
  // The side a camera looking along +z sees; turned cards keep the winding towards the camera.
  const Vec3 seen = Vec3::cross(Vec3::up(), right);
  for (const TreeCard& tree : trees) {
    Vec3 side = right * (tree.height * kWidthShare * 0.5f);
    Vec3 rise{0, tree.height, 0};
    // One statement each: the corners must be laid in this order, as writeCard rewrites them.
    platform::Color below{tree.tint.r * kShadeBelow, tree.tint.g * kShadeBelow,
                          tree.tint.b * kShadeBelow, tree.tint.a};
    std::uint32_t footLeft = builder.vertex(tree.foot - side, seen, {0, 0}, below);
    std::uint32_t footRight = builder.vertex(tree.foot + side, seen, {1, 0}, below);
    std::uint32_t topRight = builder.vertex(tree.foot + side + rise, seen, {1, 1}, tree.tint);
    std::uint32_t topLeft = builder.vertex(tree.foot - side + rise, seen, {0, 1}, tree.tint);
    builder.quad(footLeft, footRight, topRight, topLeft, seen);
  }
  return builder.build();
}

void TreeCards::plant(std::vector<TreeCard> trees, std::shared_ptr<platform::Mesh> mesh) {
  trees_ = std::move(trees);
  mesh_ = std::move(mesh);
  turnTo(facedRight_);
}

void TreeCards::start() {
  camera_ = screenCamera(engine(), sceneObject().layer());
}

void TreeCards::lateUpdate() {
  platform::Camera* camera = camera_.get();
  if (!camera || !mesh_) {
    return;
  }
  Vec3 right = camera->transform().right();
  right.y = 0;
  if (right.length() < kLevelEnough) {
    return;
  }
  right = right.normalized();
  if (Vec3::dot(right, facedRight_) > kTurnedEnough) {
    return;
  }
  turnTo(right);
}

void TreeCards::turnTo(Vec3 right) {
  facedRight_ = right;
  std::span<platform::Vertex> corners = mesh_->editVertices();
  for (std::size_t i = 0; i < trees_.size(); ++i) {
    writeCard(corners.subspan(i * kCornersPerCard, kCornersPerCard), trees_[i], right);
  }
  mesh_->verticesChanged();
}

}  // namespace game
