/*
 * Picks one of three car models from the stored choice and activates it once, on awake. A stored
 * text that names no car falls back to the Vantor for display only; nothing is written back.
 */
#include "game/garage/main_menu_cars.h"

#include <string>

#include "game/garage/garage_cars.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/store/progress.h"

namespace game {

void MainMenuCars::describeFields(platform::FieldVisitor& fields) {
  fields("Vantor", Vantor);
  fields("Jeep", Jeep);
  fields("Mustang", Mustang);
}

// The models are authored inactive, so only the chosen one shows.
void MainMenuCars::awake() {
  std::string chosen = platform::Progress::getString(CustomPlayerPrefs::CurrectCar(), keys::kNoCar);
  ManageCars(garage_cars::isCar(chosen) ? std::string_view{chosen} : garage_cars::kVantor);
}

// An unknown name or an unset model field leaves the pointer or its reference empty, and then
// nothing is activated.
void MainMenuCars::ManageCars(std::string_view car) {
  platform::Ref<platform::SceneObject>* model = nullptr;
  if (car == garage_cars::kVantor) {
    model = &Vantor;
  } else if (car == garage_cars::kJeep) {
    model = &Jeep;
  } else if (car == garage_cars::kMustang) {
    model = &Mustang;
  }
  if (model && *model) {
    (*model)->setActive(true);
  }
}

}  // namespace game
