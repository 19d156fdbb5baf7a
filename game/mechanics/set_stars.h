#pragma once

// The star group of a level button in the level selection: colours as many of its star images
// as the level's best rating. The group's parent is named after the level's number.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class Image;
}

namespace game {

class SetStars final : public platform::Component {
 public:
  static constexpr platform::Color kEarnedColor{1, 235.0f / 255, 4.0f / 255, 1};

 protected:
  void start() override;

 private:
  std::string LevelName;
  std::vector<platform::Ref<platform::Image>> StarsInChild;
};

}  // namespace game
