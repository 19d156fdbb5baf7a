/*
 * Swaps two lists of scene panels when the operation registered as "Switch" is invoked. Both lists
 * are exposed as fields under their own names, and empty references are skipped.
 */
#include "game/state/panel_switch.h"

#include "platform/core/fields.h"
#include "platform/scene/component_registry.h"

namespace game {

void PanelSwitch::describeFields(platform::FieldVisitor& fields) {
  fields("show", show);
  fields("hide", hide);
}

void PanelSwitch::describeOperations(platform::ComponentTypeBuilder<PanelSwitch>& type) {
  type.operation("Switch", &PanelSwitch::Switch);
}

void PanelSwitch::Switch() {
  for (const auto& panel : hide) {
    if (panel) {
      panel->setActive(false);
    }
  }
  for (const auto& panel : show) {
    if (panel) {
      panel->setActive(true);
    }
  }
}

}  // namespace game
