#pragma once

// A control that opens one panel over another: the pause panel's quit button shows the quit
// confirmation in its place.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class PanelSwitch final : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> show;
  std::vector<platform::Ref<platform::SceneObject>> hide;

  // Hides first, so a panel named in both lists ends up shown.
  void Switch();

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<PanelSwitch>& type);
};

}  // namespace game
