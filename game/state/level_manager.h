#pragma once

// Activates the layout of the level being played; the gameplay scene holds all of them,
// inactive.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

class LevelManager final : public platform::Component {
 public:
  // Entry i is the layout of the level with index i, named "Level" + (i + 1).
  std::vector<platform::Ref<platform::SceneObject>> levels;
  // When set, levelIndex picks the layout instead of the stored level.
  bool customLevel = false;
  int levelIndex = 0;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void start() override;
};

}  // namespace game
