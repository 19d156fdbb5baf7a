/*
 * Steps the garage round a ring of three cars and points the rotating camera at the one shown.
 * NextCar() and PreviousCar() both lead to browse(), which keeps no index: it reads the current
 * car from the tag of the camera's target, hides that car and calls the method for its neighbour.
 * Those methods end in show(), which activates the car and sets the new target, so each press
 * depends on the target the last one left.
 */
#include "game/garage/change_car.h"

#include "game/cameras/rotate_camera_around.h"
#include "game/garage/garage_cars.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/store/progress.h"

namespace game {
namespace {

using platform::setActive;

// An unset car is skipped, so browsing still moves on to its neighbour.
void putAway(const platform::Ref<platform::Transform>& car) {
  if (car) {
    car->sceneObject().setActive(false);
  }
}

}  // namespace

void ChangeCar::describeFields(platform::FieldVisitor& fields) {
  fields("RotateCamScript", RotateCamScript);
  fields("Vantor", Vantor);
  fields("Jeep", Jeep);
  fields("Mustang", Mustang);
  fields("UnlockEffect", UnlockEffect);
  fields("Anim", Anim);
  fields("MustangcameraPoint", MustangcameraPoint);
  fields("SelectTextobj", SelectTextobj);
  fields("SelectCarButton", SelectCarButton);
}

void ChangeCar::describeOperations(platform::ComponentTypeBuilder<ChangeCar>& type) {
  type.operation("NextCar", &ChangeCar::NextCar)
      .operation("PreviousCar", &ChangeCar::PreviousCar)
      .operation("ChangeToVantor", &ChangeCar::ChangeToVantor)
      .operation("ChangeToJeep", &ChangeCar::ChangeToJeep)
      .operation("ChangetoMustang", &ChangeCar::ChangetoMustang);
}

void ChangeCar::NextCar() {
  browse(Direction::next);
}

void ChangeCar::PreviousCar() {
  browse(Direction::previous);
}

// A target whose tag names no car changes no car, which is why the Mustang's camera point must
// carry the Mustang's tag; the camera is snapped either way.
void ChangeCar::browse(Direction direction) {
  if (Anim) {
    Anim->setEnabled(false);
  }
  setActive(UnlockEffect, false);
  std::string shown;
  if (RotateCamScript && RotateCamScript->target) {
    shown = RotateCamScript->target->sceneObject().tag();
  }
  // The stored choice is only read here and handed on for show() to compare; browsing past a car
  // does not store it as chosen.
  std::string chosen = platform::Progress::getString(CustomPlayerPrefs::CurrectCar(), keys::kNoCar);
  bool next = direction == Direction::next;
  // Next runs Vantor, Jeep, Mustang and back to Vantor; previous runs the other way. Each branch
  // hides the old car before the new one is activated.
  if (shown == garage_cars::kVantor) {
    putAway(Vantor);
    next ? ChangeToJeep(chosen) : ChangetoMustang(chosen);
  } else if (shown == garage_cars::kJeep) {
    putAway(Jeep);
    next ? ChangetoMustang(chosen) : ChangeToVantor(chosen);
  } else if (shown == garage_cars::kMustang) {
    platform::Log::info(kDisablingMustangLine);
    putAway(Mustang);
    next ? ChangeToVantor(chosen) : ChangeToJeep(chosen);
  }
  // This comes last so that it works with the target show() has just set.
  if (RotateCamScript) {
    RotateCamScript->Perofrm();
  }
}

void ChangeCar::ChangeToVantor(std::string PlayerPrefCar) {
  show(Vantor, Vantor, garage_cars::kVantor, PlayerPrefCar);
}

void ChangeCar::ChangeToJeep(std::string PlayerPrefCar) {
  show(Jeep, Jeep, garage_cars::kJeep, PlayerPrefCar);
}

// The other two cars serve as their own camera target; this one has a separate point, so show()
// takes the car and the target apart.
void ChangeCar::ChangetoMustang(std::string PlayerPrefCar) {
  show(Mustang, MustangcameraPoint, garage_cars::kMustang, PlayerPrefCar);
}

// Activating the car runs its own enable notification first, which sets the lock and buttons
// for it; the chosen label and select button are set after that.
void ChangeCar::show(const platform::Ref<platform::Transform>& car,
                     const platform::Ref<platform::Transform>& cameraTarget, std::string_view name,
                     std::string_view playerPrefCar) {
  if (car) {
    car->sceneObject().setActive(true);
  }
  if (RotateCamScript) {
    RotateCamScript->target = cameraTarget;
  }
  // For the chosen car only the label is switched on, and the select button keeps the state it
  // already had. For another car both are set.
  if (playerPrefCar == name) {
    setActive(SelectTextobj, true);
  } else {
    setActive(SelectTextobj, false);
    setActive(SelectCarButton, true);
  }
}

}  // namespace game
