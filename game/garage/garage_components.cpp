/*
 * Binds the text name of each garage component to its C++ type in one function that takes the
 * registry to fill. The strings are independent of the class identifiers, so renaming a class
 * leaves its registered name unchanged.
 */
#include "game/garage/garage_components.h"

#include "game/garage/change_car.h"
#include "game/garage/garage_labels.h"
#include "game/garage/main_menu_cars.h"
#include "game/garage/manage_car_bought.h"
#include "game/garage/on_buy_enable.h"
#include "game/garage/on_enable_garage_car.h"
#include "game/garage/select_car.h"
#include "game/garage/select_car_on_startup.h"
#include "game/garage/to_home.h"
#include "game/garage/unlock_display.h"
#include "platform/scene/component_registry.h"

namespace game {

// A component added to this folder needs its own line here, and a changed string no longer matches
// scenes that use the old one.
void registerGarageComponents(platform::ComponentRegistry& registry) {
  registry.add<SelectCarOnStartup>("SelectCarOnStartup");
  registry.add<ChangeCar>("ChangeCar");
  registry.add<SelectCar>("SelectCar");
  registry.add<ManageCarBought>("ManageCarBought");
  registry.add<OnEnableGarageCar>("OnEnableGarageCar");
  registry.add<OnBuyEnable>("OnBuyEnable");
  registry.add<UnlockDisplay>("UnlockDisplay");
  registry.add<MainMenuCars>("MainMenuCars");
  registry.add<ToHome>("ToHome");
  registry.add<GarageLabels>("GarageLabels");
}

}  // namespace game
