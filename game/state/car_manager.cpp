#include "game/state/car_manager.h"

#include <string>

#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/store/progress.h"

namespace game {
namespace {

using platform::setActive;

}  // namespace

void CarManager::describeFields(platform::FieldVisitor& fields) {
  fields("Jeep", Jeep);
  fields("Vantor", Vantor);
  fields("Mustang", Mustang);
}

// An unknown choice drives the Vantor and leaves the Mustang as the scene authored it, which is
// why the scene keeps the Mustang inactive.
void CarManager::awake() {
  std::string chosen = platform::Progress::getString(CustomPlayerPrefs::CurrectCar(), keys::kNoCar);
  if (chosen == kJeep) {
    setActive(Vantor, false);
    setActive(Jeep, true);
    setActive(Mustang, false);
  } else if (chosen == kMustang) {
    setActive(Vantor, false);
    setActive(Jeep, false);
    setActive(Mustang, true);
  } else {
    setActive(Vantor, true);
    setActive(Jeep, false);
    if (chosen == kVantor) {
      setActive(Mustang, false);
    }
  }
}

}  // namespace game
