#pragma once

// Puts a set of star images back to their own untinted artwork whenever it is enabled.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Image;
}

namespace game {

class MakeStarsBlack final : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Image>> starimages;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;
};

}  // namespace game
