#pragma once

// Left on the menu's car display by the scenes; it carries a reference and does nothing with
// it. The reference to the main menu is declared here but read from scene files only once the
// menu component exists.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class MainMenu;

class CameraPointSet final : public platform::Component {
 public:
  platform::Ref<MainMenu> MainMenuScript;

 protected:
  void onEnable() override {}
};

}  // namespace game
