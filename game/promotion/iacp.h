#pragma once

// The icon button of our other games: every 3 seconds it shows another game's icon, never the
// same one twice in a row, and a tap opens the store page of the icon on show.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class IACP final : public platform::Component {
 public:
  static constexpr float kIconSeconds = 3;
  static constexpr const char* kIconChangedLine = "working";

  platform::Ref<platform::Button> iAPButton;
  std::vector<std::shared_ptr<platform::Sprite>> gameIcons;
  std::vector<std::string> gameLinks;
  int gameIndex = 0;
  int tempIndex = 0;

  void InAppPromotion();
  void UpdateInAppPromtion();

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<IACP>& type);

 protected:
  void start() override;

 private:
  int DrawOtherIcon() const;
};

}  // namespace game
