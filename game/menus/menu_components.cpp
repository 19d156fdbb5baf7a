/*
 * Binds the component type names found in scene files to the classes that implement them.
 */
#include "game/menus/menu_components.h"

#include "game/menus/crash_notice_wording.h"
#include "game/menus/delay_level_buttons.h"
#include "game/menus/delayed_panels.h"
#include "game/menus/level_name_label.h"
#include "game/menus/main_menu.h"
#include "game/menus/panel_toggles.h"
#include "platform/scene/component_registry.h"

namespace game {

// The strings are part of the scene file format, so a class renamed in code has to keep its old
// string here, odd spellings such as "MakeSencInteractable" included. A new component of this
// folder needs a line here before scene files can name it.
void registerMenuComponents(platform::ComponentRegistry& registry) {
  registry.add<MainMenu>("MainMenu");
  registry.add<DelayDismiss>("DelayDismiss");
  registry.add<DelayLaterButton>("DelayLaterButton");
  registry.add<OnGameOver>("OnGameOver");
  registry.add<OnPauseEnable>("OnPauseEnable");
  registry.add<OnPauseDisable>("OnPauseDisable");
  registry.add<DisableItself>("DisableItself");
  registry.add<AutoDisableCrashNotice>("AutoDisableCrashNotice");
  registry.add<CrashNoticeWording>("CrashNoticeWording");
  registry.add<MidTextHandler>("MidTextHandler");
  registry.add<OnQuitEnable>("OnQuitEnable");
  registry.add<MakeSencInteractable>("MakeSencInteractable");
  registry.add<AutoEnablePanel>("AutoEnablePanel");
  registry.add<DelayLevelButtons>("DelayLevelButtons");
  registry.add<LevelNameLabel>("LevelNameLabel");
}

}  // namespace game
