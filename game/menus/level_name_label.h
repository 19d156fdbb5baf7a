#pragma once

// The label that names the level being played ("Level 7", or "Level 7 Complete" with its suffix),
// on the driving view and the complete panel, written once when it first runs. A level entered
// without the menu has no number, and the label then stays as the scene has it.

#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace game {

class LevelNameLabel final : public platform::Component {
 public:
  static constexpr std::string_view kPrefix = "Level ";

  // Written after the level's number.
  std::string suffix;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void start() override;
};

}  // namespace game
