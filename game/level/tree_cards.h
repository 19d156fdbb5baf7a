#pragma once

// The trees round a course, each an upright picture turned to the camera that draws the screen,
// so every tree shows its whole crown from wherever it is seen and never the thin edge of a
// card. The cards turn with the camera about the vertical alone: trunks stay upright. Turning
// them rewrites the vertices in place and only when the camera has turned.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class Camera;
class Mesh;
}  // namespace platform

namespace game {

struct TreeCard {
  platform::Vec3 foot;
  float height = 0;
  platform::Color tint = platform::Color::white();
};

class TreeCards final : public platform::Component {
 public:
  // A card is this share of its tree's height wide.
  static constexpr float kWidthShare = 0.55f;

  // One card for each tree, facing a camera that looks along +z until a camera is found.
  static std::shared_ptr<platform::Mesh> buildMesh(const std::vector<TreeCard>& trees);

  // `mesh` holds the cards of `trees` in their order (buildMesh's).
  void plant(std::vector<TreeCard> trees, std::shared_ptr<platform::Mesh> mesh);

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  void turnTo(platform::Vec3 right);

  std::vector<TreeCard> trees_;
  std::shared_ptr<platform::Mesh> mesh_;
  platform::Ref<platform::Camera> camera_;
  // The camera's right, level, as the cards were last turned to.
  platform::Vec3 facedRight_ = platform::Vec3::right();
};

}  // namespace game
