/*
 * Makes the lesson stages and the control locks known to the component registry under fixed names.
 * EnableFirstLevel is registered although it does nothing, because older layouts still name it;
 * its entry must stay while such layouts are loaded.
 */
#include "game/tutorials/tutorial_components.h"

#include "game/tutorials/disable_non_tutorial.h"
#include "game/tutorials/enable_tutorials.h"
#include "platform/scene/component_registry.h"

namespace game {

void registerTutorialComponents(platform::ComponentRegistry& registry) {
  registry.add<EnableFirstTutorial>("EnableFirstTutorial");
  registry.add<EnableSecondTutorial>("EnableSecondTutorial");
  registry.add<EnableThirdTutorial>("EnableThirdTutorial");
  registry.add<EnableFirstLevel>("EnableFirstLevel");
  registry.add<DisableNonTutorial>("DisableNonTutorial");
  registry.add<DisableNonTutorial_Second>("DisableNonTutorial_Second");
  registry.add<DisableNonTutorial_Third>("DisableNonTutorial_Third");
  registry.add<DisableNonTutorial_Fell>("DisableNonTutorial_Fell");
}

}  // namespace game
