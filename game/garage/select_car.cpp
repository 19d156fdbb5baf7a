#include "game/garage/select_car.h"

#include "game/cameras/rotate_camera_around.h"
#include "game/garage/garage_cars.h"
#include "game/garage/manage_car_bought.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/scene/component_registry.h"
#include "platform/store/progress.h"

namespace game {
namespace {

using platform::setActive;

std::string_view ownershipKey(std::string_view car) {
  return car == garage_cars::kJeep ? CustomPlayerPrefs::JeepBuyPref()
                                   : CustomPlayerPrefs::MustangBuyPref();
}

}  // namespace

void SelectCar::describeFields(platform::FieldVisitor& fields) {
  fields("RotateCam", RotateCam);
  fields("MCB", MCB);
  fields("SelectTextobj", SelectTextobj);
  fields("CurrentCar", CurrentCar);
  fields("CarInfoPanel", CarInfoPanel);
  fields("InfoText", InfoText);
  fields("GUI", GUI);
  fields("LockPanelAnimator", LockPanelAnimator);
  fields("UnlockFire", UnlockFire);
  fields("SpinSource", SpinSource);
  fields("SpinClip", SpinClip);
}

void SelectCar::describeOperations(platform::ComponentTypeBuilder<SelectCar>& type) {
  type.operation("SelectCurrentCar", &SelectCar::SelectCurrentCar)
      .operation("CheckLockedCarInfo", &SelectCar::CheckLockedCarInfo);
}

// The camera's target names the car on show: the Mustang is circled through a point that
// carries the Mustang's tag.
void SelectCar::SelectCurrentCar() {
  if (RotateCam && RotateCam->target) {
    platform::Progress::setString(CustomPlayerPrefs::CurrectCar(),
                                  RotateCam->target->sceneObject().tag());
  }
  setActive(SelectTextobj, true);
}

// Reached only through the unlock button, which is shown only for a car not yet owned.
void SelectCar::CheckLockedCarInfo() {
  if (CurrentCar != garage_cars::kJeep && CurrentCar != garage_cars::kMustang) {
    return;
  }
  int missing = CalculateNeededStars(CurrentCar);
  if (missing <= 0) {
    unlock(CurrentCar);
  } else {
    tellMissingStars(missing);
  }
}

int SelectCar::CalculateNeededStars(std::string_view Car) const {
  int total = platform::Progress::getInt(CustomPlayerPrefs::PlayerStarAmount());
  if (Car == garage_cars::kJeep) {
    return kJeepStars - total;
  }
  if (Car == garage_cars::kMustang) {
    return kMustangStars - total;
  }
  return kNotForUnlock;
}

// The car name is copied first: the steps below show and hide objects, and a car put on show
// rewrites CurrentCar.
void SelectCar::unlock(std::string_view shown) {
  std::string car{shown};
  if (SpinSource) {
    SpinSource->setClip(SpinClip);
    SpinSource->play();
  }
  setActive(GUI, false);
  if (LockPanelAnimator) {
    LockPanelAnimator->setEnabled(true);
    LockPanelAnimator->play(kUnlockState, kDefaultLayer, 0);
  }
  setActive(UnlockFire, true);
  platform::Progress::setInt(ownershipKey(car), ManageCarBought::kOwned);
  if (MCB) {
    MCB->CheckForBoughtCars();
    MCB->CheckIfBought(car);
  }
  SelectCurrentCar();
}

void SelectCar::tellMissingStars(int missing) {
  setActive(CarInfoPanel, true);
  if (InfoText) {
    InfoText->setText(std::string{kMissingStarsPrefix} + std::to_string(missing) +
                      std::string{kMissingStarsSuffix});
  }
}

}  // namespace game
