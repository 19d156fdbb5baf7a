/*
 * Holds a whole garage for one test: the stored progress is set through setStars() and
 * setChosen(), build() makes and wires the objects, and the test then works on the components
 * through the pointers kept here. build() goes from the panels to the controller, the cars and the
 * camera, because later pieces are given pointers to earlier ones. shownCar() and activeCars()
 * read the outcome from the scene itself, one from the camera's target and the other from the
 * cars' active flags.
 */
#pragma once

// A garage built in code on a fresh engine and an empty store: the orbit camera with the
// start-up display, the three cars (inactive, each telling the garage when it is shown), the
// Mustang's camera point, and plain objects for the lock, the buttons, the labels and panels.
// Tests write the store first and then build, since ownership is read when the garage is made.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/cameras/rotate_camera_around.h"
#include "game/garage/change_car.h"
#include "game/garage/manage_car_bought.h"
#include "game/garage/on_buy_enable.h"
#include "game/garage/on_enable_garage_car.h"
#include "game/garage/select_car.h"
#include "game/garage/select_car_on_startup.h"
#include "game/state/custom_player_prefs.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/progress.h"
#include "platform/ui/text.h"

namespace game {

inline constexpr float kFrame = 1.0f / 60.0f;

// The raw pointers are borrowed from the engine, which creates the objects, and they stay null
// until build() has run. Call build() once per test: a second call would add another set of
// objects and move the pointers to it.
class GarageFixture : public ::testing::Test {
 protected:
  platform::Engine engine;
  platform::SceneObject* vantor = nullptr;
  platform::SceneObject* jeep = nullptr;
  platform::SceneObject* mustang = nullptr;
  platform::SceneObject* mustangPoint = nullptr;
  platform::SceneObject* lockPanel = nullptr;
  platform::SceneObject* selectButton = nullptr;
  platform::SceneObject* buyButton = nullptr;
  platform::SceneObject* carInfo = nullptr;
  platform::SceneObject* selectedLabel = nullptr;
  platform::SceneObject* gui = nullptr;
  platform::SceneObject* unlockFire = nullptr;
  platform::Text* infoText = nullptr;
  platform::Animator* standAnimator = nullptr;
  platform::AudioSource* spinSource = nullptr;
  std::shared_ptr<platform::AudioClip> spinClip;
  RotateCameraAround* orbit = nullptr;
  SelectCarOnStartup* startup = nullptr;
  ManageCarBought* bought = nullptr;
  SelectCar* select = nullptr;
  ChangeCar* change = nullptr;

  GarageFixture() {
    // The store and the log are reached through static calls and outlast a fixture, so what an
    // earlier test left is cleared before the test body writes its own values.
    platform::Progress::reset();
    platform::Log::clear();
    platform::AssetLibrary::setRoot(TIGHT_SPOT_SOURCE_DIR "/assets");
  }

  void setStars(int total) {
    platform::Progress::setInt(CustomPlayerPrefs::PlayerStarAmount(), total);
  }
  void setChosen(const std::string& car) {
    platform::Progress::setString(CustomPlayerPrefs::CurrectCar(), car);
  }
  // Gives kNoCar when no choice has been stored.
  std::string chosen() const {
    return platform::Progress::getString(CustomPlayerPrefs::CurrectCar(), keys::kNoCar);
  }

  platform::SceneObject& make(const char* name, bool active, const char* tag = nullptr) {
    platform::SceneObject& object = engine.createObject(name);
    if (tag) {
      object.setTag(tag);
    }
    object.setActive(active);
    return object;
  }

  // The garage as the scene lays it out, then its first frame: the start-up display runs.
  void build() {
    lockPanel = &make("LockPanel", false);
    selectButton = &make("SelectButton", false);
    buyButton = &make("BuyButton", false);
    // Needs selectButton, so that button has to be made first.
    buyButton->addComponent<OnBuyEnable>().SelectButton = selectButton;
    carInfo = &make("CarInfoPanel", false);
    infoText =
        &engine.createObject("InfoText", &carInfo->transform()).addComponent<platform::Text>();
    selectedLabel = &make("SelectedLabel", false);
    gui = &make("GUI", true);
    unlockFire = &make("UnlockFire", false);

    platform::SceneObject& stand = make("Cars", true);
    standAnimator = &stand.addComponent<platform::Animator>();
    standAnimator->setController(
        platform::AssetLibrary::load<platform::AnimatorController>("garage_unlock"));
    // Starts disabled, so the stand does not animate during the first frame.
    standAnimator->setEnabled(false);
    spinSource = &make("UnlockSound", true).addComponent<platform::AudioSource>();
    // Silent samples made in memory, so no sound file has to be loaded.
    spinClip = std::make_shared<platform::AudioClip>(1, 8000, std::vector<float>(8000, 0.0f));

    platform::SceneObject& controller = make("Garage", true);
    bought = &controller.addComponent<ManageCarBought>();
    bought->LockPanel = lockPanel;
    bought->SelectCarButton = selectButton;
    bought->BuyCarButton = buyButton;
    bought->CarInfo = carInfo;
    select = &controller.addComponent<SelectCar>();
    change = &controller.addComponent<ChangeCar>();

    // The cars come after the controller because makeCar() copies bought and select, which would
    // still be null any earlier.
    vantor = &makeCar("Vantor");
    jeep = &makeCar("Jeep");
    mustang = &makeCar("Mustang");
    // Shares the Mustang's tag, so shownCar() answers "Mustang" when the camera circles this point
    // instead of the car.
    mustangPoint = &make("MustangCameraPoint", true, "Mustang");
    mustangPoint->transform().setPosition({0, 0, 0.1f});

    platform::SceneObject& camera = make("Main Camera", true);
    camera.transform().setPosition({-2, 2, 4});
    camera.transform().setEulerAngles({15, 150, 0});
    orbit = &camera.addComponent<RotateCameraAround>();
    orbit->target = &vantor->transform();
    startup = &camera.addComponent<SelectCarOnStartup>();
    startup->Vantor = &vantor->transform();
    startup->Jeep = &jeep->transform();
    startup->Mustang = &mustang->transform();
    startup->MustangcameraPoint = &mustangPoint->transform();
    startup->SelectTextobj = selectedLabel;

    select->RotateCam = orbit;
    select->MCB = bought;
    select->SelectTextobj = selectedLabel;
    select->CarInfoPanel = carInfo;
    select->InfoText = infoText;
    select->GUI = gui;
    // The stand's one animator goes to both SelectCar and ChangeCar, under different field names.
    // The unlock fire is shared in the same way, so a change made through one component is seen by
    // the other.
    select->LockPanelAnimator = standAnimator;
    select->UnlockFire = unlockFire;
    select->SpinSource = spinSource;
    select->SpinClip = spinClip;

    change->RotateCamScript = orbit;
    change->Vantor = &vantor->transform();
    change->Jeep = &jeep->transform();
    change->Mustang = &mustang->transform();
    change->UnlockEffect = unlockFire;
    change->Anim = standAnimator;
    change->MustangcameraPoint = &mustangPoint->transform();
    change->SelectTextobj = selectedLabel;
    change->SelectCarButton = selectButton;

    // Runs last because the start-up display works in this frame and needs every reference above
    // to be set.
    engine.runFrame(kFrame);
  }

  platform::SceneObject& makeCar(const char* name) {
    // Made inactive, so MBA and SC are filled in before the car is first shown and reports to
    // them.
    platform::SceneObject& car = make(name, false, name);
    auto& shown = car.addComponent<OnEnableGarageCar>();
    shown.MBA = bought;
    shown.SC = select;
    return car;
  }

  // The tag of what the camera circles: the car on show.
  std::string shownCar() const {
    // Empty when the camera has no target.
    return orbit->target ? orbit->target->sceneObject().tag() : std::string{};
  }
  std::vector<std::string> activeCars() const {
    std::vector<std::string> names;
    // The order is fixed, whatever order the cars were shown in, so a test can compare the whole
    // list. Two names mean that the previous car was not hidden.
    for (platform::SceneObject* car : {vantor, jeep, mustang}) {
      if (car->activeSelf()) {
        names.push_back(car->name());
      }
    }
    return names;
  }
};

}  // namespace game
