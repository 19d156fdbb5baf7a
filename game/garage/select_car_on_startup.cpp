/*
 * Restores the stored car when the garage starts: it activates that car, points the orbit camera
 * at it and puts the other two away. The camera script is looked up on this same object before
 * show() runs, because show() writes its target.
 */
#include "game/garage/select_car_on_startup.h"

#include <string>

#include "game/cameras/rotate_camera_around.h"
#include "game/garage/garage_cars.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/store/progress.h"

namespace game {
namespace {

// Lets an unset car field pass without effect, so a scene may leave one out.
void setActive(const platform::Ref<platform::Transform>& car, bool active) {
  if (car) {
    car->sceneObject().setActive(active);
  }
}

}  // namespace

void SelectCarOnStartup::describeFields(platform::FieldVisitor& fields) {
  fields("Vantor", Vantor);
  fields("Jeep", Jeep);
  fields("Mustang", Mustang);
  fields("MustangcameraPoint", MustangcameraPoint);
  fields("SelectTextobj", SelectTextobj);
}

void SelectCarOnStartup::start() {
  RCA = getComponent<RotateCameraAround>();
  std::string chosen = platform::Progress::getString(CustomPlayerPrefs::CurrectCar(), keys::kNoCar);
  if (chosen == garage_cars::kJeep) {
    show(Jeep, Jeep);
  } else if (chosen == garage_cars::kMustang) {
    show(Mustang, MustangcameraPoint);
  } else {
    show(Vantor, Vantor);
    // Missing or unknown text is replaced, so later readers of the stored choice find a real car
    // name.
    if (chosen != garage_cars::kVantor) {
      platform::Progress::setString(CustomPlayerPrefs::CurrectCar(), garage_cars::kVantor);
    }
  }
  // Runs after show(), when the target already is the chosen car or the Mustang's camera point.
  if (RCA) {
    RCA->Perofrm();
  }
  if (SelectTextobj) {
    SelectTextobj->setActive(true);
  }
}

// The shown car is activated first, so its own enable notification names it to the garage
// before the others are put away.
void SelectCarOnStartup::show(const platform::Ref<platform::Transform>& car,
                              const platform::Ref<platform::Transform>& cameraTarget) {
  setActive(car, true);
  if (RCA) {
    RCA->target = cameraTarget;
  }
  for (const platform::Ref<platform::Transform>* other : {&Vantor, &Jeep, &Mustang}) {
    // Skips the car just activated, which would otherwise be switched off again at once.
    if (*other != car) {
      setActive(*other, false);
    }
  }
}

}  // namespace game
