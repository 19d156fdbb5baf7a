/*
 * Caches which cars are unlocked and switches the lock panel and buttons to match a named car. The
 * flags are read from stored progress on awake and again when CheckForBoughtCars is called.
 * CheckIfBought uses only the cached flags, so after a purchase is stored the cache must be
 * refreshed first, as SelectCar does when it unlocks a car.
 */
#include "game/garage/manage_car_bought.h"

#include "game/garage/garage_cars.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/scene/component_registry.h"
#include "platform/store/progress.h"

namespace game {
namespace {

using platform::setActive;

}  // namespace

void ManageCarBought::describeFields(platform::FieldVisitor& fields) {
  fields("LockPanel", LockPanel);
  fields("SelectCarButton", SelectCarButton);
  fields("BuyCarButton", BuyCarButton);
  fields("CarInfo", CarInfo);
}

void ManageCarBought::describeOperations(platform::ComponentTypeBuilder<ManageCarBought>& type) {
  type.operation("CheckForBoughtCars", &ManageCarBought::CheckForBoughtCars);
}

void ManageCarBought::awake() {
  JeepStatus = false;
  MustangStatus = false;
  CheckForBoughtCars();
}

void ManageCarBought::CheckForBoughtCars() {
  // Only the exact value 1 counts as owned.
  JeepStatus = platform::Progress::getInt(CustomPlayerPrefs::JeepBuyPref()) == kOwned;
  MustangStatus = platform::Progress::getInt(CustomPlayerPrefs::MustangBuyPref()) == kOwned;
}

// The select button is put away for every car; browsing shows it again for an owned car that
// is not the chosen one.
void ManageCarBought::CheckIfBought(std::string_view CarName) {
  setActive(CarInfo, false);
  bool owned = false;
  if (CarName == garage_cars::kVantor) {
    owned = true;
  } else if (CarName == garage_cars::kJeep) {
    owned = JeepStatus;
  } else if (CarName == garage_cars::kMustang) {
    owned = MustangStatus;
  } else {
    // For an unknown name the info panel is already hidden, but the lock and both buttons keep
    // their previous state.
    return;
  }
  setActive(LockPanel, !owned);
  setActive(SelectCarButton, false);
  setActive(BuyCarButton, !owned);
}

}  // namespace game
